/*
 * Carries out the style choices of a view: writes colours and sizes through NodeStyler, fills the
 * legend, points the drawing at the label property and keeps the panel in step. State comes in
 * through setState for a loaded view and through choose for a user's pick, and both end in apply
 * and then showState. apply clears a name that styles nothing, so the panel and the followed
 * properties must be brought up to date after it. Changes in the graph or in a followed property
 * reach treatEvent, which starts a short timer that styles again. Colours go to the graph's
 * "viewColor" or to a private copy, as colorTarget decides.
 */
#include "geoview/style/ViewStyle.h"

#include <algorithm>

#include "geoview/style/Legend.h"
#include "geoview/style/NodeStyler.h"
#include "geoview/style/StylePanel.h"
#include "geoview/style/labelProperty.h"
#include "geoview/view/GoogleMapsView.h"
#include "geoview/view/ViewEditStep.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/core/StringProperty.h"
#include "orvel/gui/GraphUndoStack.h"
#include "orvel/gui/userMessages.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlGraphInputData.h"

namespace orv {

namespace {

// A burst of value changes (a whole column set one value at a time) is styled once.
constexpr int reapplyDelayMs = 30;

// Each key names one legend section, which apply replaces or removes on its own.
const QString nodeColorKey = QStringLiteral("nodeColor");
const QString edgeColorKey = QStringLiteral("edgeColor");
const QString nodeSizeKey = QStringLiteral("nodeSize");

// Gives null when there is no scene or no composite; callers test for it.
GlGraphInputData* inputOf(GoogleMapsGraphicsView* scene) {
  GlGraphComposite* composite = scene ? scene->getGlGraphComposite() : nullptr;
  return composite ? composite->getInputData() : nullptr;
}

// The box says "The graph has ...: they ...", standard error "the graph has ...; they ...".
void warn(const QString& title, const QString& problem, const QString& consequence) {
  // Dropping four characters removes the leading "the ", so problem must start with it: "the graph
  // has" becomes "The graph has".
  showUserMessage(MessageLevel::Warning, title, QStringLiteral("The ") + problem.mid(4) + ": " + consequence + '.',
                  QString(), problem + "; " + consequence);
}

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Creates the panel without a parent, so the destructor deletes it. The panel's own signals come
// only from the user, which lets the handlers below call showChoices without starting a loop.
ViewStyle::ViewStyle(GoogleMapsView* v)
    : view(v), scene(v->getGoogleMapsGraphicsView()), stylePanel(new StylePanel()) {
  if (scene) legendItem = new Legend(scene);
  reapply.setSingleShot(true);
  reapply.setInterval(reapplyDelayMs);
  connect(&reapply, &QTimer::timeout, this, [this] {
    // No warning here, since the user asked for nothing. The choices are shown again afterwards
    // because apply may have cleared the name of a property that is gone.
    if (state.isStyled()) apply(false);
    offerChoices();
    if (stylePanel) stylePanel->showChoices(state, labelProperty);
  });
  connect(stylePanel.data(), &StylePanel::styleChosen, this, [this] { choose(stylePanel->chosen(state)); });
  connect(stylePanel.data(), &StylePanel::labelChosen, this, [this] { chooseLabel(stylePanel->chosenLabel()); });
  // Showing or hiding the legend changes no element, so it goes past choose: nothing is styled
  // again and no undo step is made.
  connect(stylePanel.data(), &StylePanel::legendChosen, this, [this](bool visible) {
    state.legendVisible = visible;
    if (legendItem) legendItem->setUserVisible(visible);
  });
  if (legendItem) {
    connect(legendItem, &Legend::userVisibilityChanged, this, [this](bool visible) {
      state.legendVisible = visible;
      if (stylePanel) stylePanel->showChoices(state, labelProperty);
    });
    connect(legendItem, &Legend::moved, this, [this] { state.legendPlace = legendItem->chosenPlace(); });
  }
}

// Observers are removed and the drawing is taken off the private colours before those are deleted.
ViewStyle::~ViewStyle() {
  unfollow();
  dropOwnColors();
  if (graph) graph->removeObserver(this);
  delete stylePanel.data();
}

// The property the drawing uses now, be it the graph's or the private one; null without a drawing.
ColorProperty* ViewStyle::drawnColors() const {
  GlGraphInputData* input = inputOf(scene);
  return input ? input->getElementColor() : nullptr;
}

void ViewStyle::save(DataSet& saved) const {
  saved.set("labelBy", labelProperty);
  state.save(saved);
}

// Loads a saved state, possibly for another graph. The old graph's properties and the private
// colours are let go while graph still points to the old one, as dropOwnColors compares it with
// the graph of the drawing.
void ViewStyle::setState(const DataSet& saved) {
  unfollow();
  if (view->graph() != graph) {
    // A new graph comes with a new drawing, drawn with the graph's own colours.
    dropOwnColors();
    if (graph) graph->removeObserver(this);
    graph = view->graph();
    // Watched as long as the view shows it: its elements and properties come and go, and its end.
    if (graph) graph->addObserver(this);
  }
  // Stays empty when the key is absent, and labelWith then takes the default without a warning.
  std::string asked;
  saved.get("labelBy", asked);
  labelWith(asked, true);
  state = StyleState::fromState(saved);
  drawnScale = 0;
  if (legendItem) {
    legendItem->setChosenPlace(state.legendPlace);
    legendItem->setUserVisible(state.legendVisible);
  }
  // Warns, because a saved name may have no usable property in this graph. showState has to
  // follow, so that the panel shows the names that were kept.
  apply(true);
  showState();
}

// Finds the property for the labels, falling back to the default one when the name is empty or
// unknown. labelProperty ends up with the name really in use, or empty when there is none, and
// that is what save writes.
void ViewStyle::labelWith(const std::string& asked, bool warnUser) {
  labelProperty.clear();
  GlGraphInputData* input = inputOf(scene);
  if (!graph || !input) return;
  StringProperty* chosen = nullptr;
  if (!asked.empty()) {
    chosen = namedLabelProperty(*graph, asked);
    if (!chosen && warnUser)
      showUserMessage(MessageLevel::Warning, QStringLiteral("Labels"),
                      QStringLiteral("The graph has no text property named \"%1\" to label the nodes with: they are "
                                     "labelled as usual.")
                          .arg(q(asked)),
                      QString(),
                      QStringLiteral("no text property named \"%1\" to label the nodes with; they are labelled as usual")
                          .arg(q(asked)));
  }
  if (!chosen) chosen = defaultLabelProperty(*graph);
  if (!chosen) return;
  input->setProperty("viewLabel", chosen);
  labelProperty = chosen->getName();
  view->draw(nullptr);
}

// Picking the label in use does nothing. Labels are not part of StyleState, so this makes no undo
// step.
void ViewStyle::chooseLabel(const std::string& name) {
  if (name == labelProperty || !graph) return;
  labelWith(name, false);
  view->registerTriggers();
}

// Returns the property to write colours into and switches the drawing to it if needed. Colours are
// shared when the options say so, when there are no options, or when the graph has no "viewColor"
// to share. Can return null, which apply treats as a property that styles nothing.
ColorProperty* ViewStyle::colorTarget() {
  GlGraphInputData* input = inputOf(scene);
  GoogleMapsViewConfigWidget* options = view->getGoogleMapsViewConfigWidget();
  if (!graph || !input) return nullptr;
  const bool shared = !options || options->useSharedSize();
  ColorProperty* graphColors = graph->getLocalProperty<ColorProperty>("viewColor");
  if (shared || !graphColors) {
    if (graphColors && ownColors) {
      // Back to the shared colours, which take the view's own ones (as the shared layout does).
      *graphColors = *ownColors;
      // The drawing must point at the graph's colours before dropOwnColors deletes the private
      // ones.
      input->setProperty("viewColor", graphColors);
      dropOwnColors();
      view->registerTriggers();
    }
    return graphColors ? graphColors : ownColors;
  }
  // The private property starts as a copy of the colours on screen, so elements that no rule
  // colours keep their look. This object owns it until dropOwnColors or the end of the graph.
  if (!ownColors) {
    ownColors = new ColorProperty(graph);
    *ownColors = *input->getElementColor();
    input->setProperty("viewColor", ownColors);
    view->registerTriggers();
  }
  return ownColors;
}

void ViewStyle::dropOwnColors() {
  if (!ownColors) return;
  // The drawing goes back to the graph's colours before the view's own ones go.
  GlGraphInputData* input = inputOf(scene);
  // The drawing is switched back only if it still uses the private colours and still draws this
  // graph; one already showing another graph must not get this graph's property.
  if (input && input->getElementColor() == ownColors && graph && graph == input->getGraph())
    if (ColorProperty* shared = graph->getLocalProperty<ColorProperty>("viewColor"))
      input->setProperty("viewColor", shared);
  delete ownColors;
  ownColors = nullptr;
}

// Puts the state into effect; warnUser is true for a loaded state or a user's choice, false for
// automatic refreshes. Names that style nothing are cleared in state itself.
void ViewStyle::apply(bool warnUser) {
  // Without a graph or drawing the legend loses its sections but the names stay in state.
  if (!graph || !scene || !inputOf(scene)) {
    if (legendItem)
      for (const QString& key : {nodeColorKey, edgeColorKey, nodeSizeKey}) legendItem->removeSection(key);
    return;
  }
  // Holds notifications while many values are written. Each path from here must reach
  // unholdObservers; the returns below leave only the lambda.
  Observable::holdObservers();
  // Takes name by reference into state, so clearing it reaches the panel and the saved state.
  auto colour = [&](std::string& name, bool quantiles, StyledElements which, const QString& key, const QString& title) {
    // "None" only removes the legend section; colours written earlier stay as they are.
    if (name.empty()) {
      if (legendItem) legendItem->removeSection(key);
      return;
    }
    // Nodes and edges get the same target. Each call writes only its own kind of element, so the
    // second does not undo the first.
    ColorProperty* target = colorTarget();
    const NodeStyler::ColorResult r =
        target ? NodeStyler::colorBy(*graph, name, which,
                                     quantiles ? NumericColorScale::Mode::Quantile : NumericColorScale::Mode::Linear,
                                     *target)
               : NodeStyler::ColorResult();
    if (r.kind == ValueKind::None) {
      if (warnUser)
        warn(QStringLiteral("Style"),
             QStringLiteral("the graph has no %1 property named \"%2\" to colour the %1s by")
                 .arg(which == StyledElements::Nodes ? QStringLiteral("node") : QStringLiteral("edge"), q(name)),
             QStringLiteral("they keep their colours"));
      name.clear();
      if (legendItem) legendItem->removeSection(key);
      return;
    }
    if (!legendItem) return;
    // The kind is not None here, so one of the two scales is set and the else branch can read
    // categorical.
    if (r.numeric) legendItem->showColorScale(key, title.arg(q(name)), *r.numeric);
    else legendItem->showCategories(key, title.arg(q(name)), *r.categorical);
  };
  colour(state.nodeColorBy, state.nodeColorQuantiles, StyledElements::Nodes, nodeColorKey, QStringLiteral("%1"));
  colour(state.edgeColorBy, state.edgeColorQuantiles, StyledElements::Edges, edgeColorKey,
         QStringLiteral("Edges: %1"));

  if (!state.sizeBy.empty()) {
    GoogleMapsViewConfigWidget* options = view->getGoogleMapsViewConfigWidget();
    // Remembered so that settingsApplied can tell whether the sizes were written for another
    // scale.
    drawnScale = options ? options->nodePixels() : 8;
    SizeProperty* sizes = scene->getGeoSizes();
    const NodeStyler::SizeResult r =
        sizes ? NodeStyler::sizeBy(*graph, state.sizeBy, state.sizeMinPixels, state.sizeMaxPixels, drawnScale, *sizes)
              : NodeStyler::SizeResult();
    if (!r.styled) {
      if (warnUser)
        warn(QStringLiteral("Style"),
             QStringLiteral("the graph has no node property named \"%1\" holding numbers to size the nodes by")
                 .arg(q(state.sizeBy)),
             QStringLiteral("they keep their sizes"));
      state.sizeBy.clear();
      if (legendItem) legendItem->removeSection(nodeSizeKey);
    } else if (legendItem) {
      legendItem->showSizes(nodeSizeKey, QStringLiteral("Size: %1").arg(q(state.sizeBy)), r.marks);
    }
  } else if (legendItem) {
    legendItem->removeSection(nodeSizeKey);
  }
  Observable::unholdObservers();
  view->draw(nullptr);
}

// Carries out a user's pick as one undoable step. Followed properties are let go first, so that
// they do not report back during the change; showState follows the new ones at the end.
void ViewStyle::choose(const StyleState& chosen) {
  if (chosen == state || !graph || !scene) return;
  unfollow();
  const bool colours = !chosen.nodeColorBy.empty() || !chosen.edgeColorBy.empty();
  // The view's own colours and sizes are not the graph's: the undo stack follows them by name.
  GraphUndoStack* stack = GraphUndoStack::of(graph);
  if (colours) stack->watchProperty(colorTarget());
  if (SizeProperty* sizes = scene->getGeoSizes()) stack->watchProperty(sizes);
  // Copied before state changes, as the undo action needs the choices in force until now.
  const StyleState before = state;
  {
    // The inner block ends the step before the panel is refreshed.
    ViewEditStep step(scene);
    state = chosen;
    apply(true);
    // The undo stack may keep the actions longer than this object lives; the guarded pointer then
    // makes them do nothing.
    QPointer<ViewStyle> self(this);
    // Taken after apply, which may have cleared names, so redo brings back what was really in
    // force.
    const StyleState after = state;
    auto restore = [self](const StyleState& s) {
      if (!self) return;
      // The values come back with the step; only the choices and the legend follow here.
      self->unfollow();
      // Goes through apply and not choose, so that undoing does not record a step of its own.
      self->state = s;
      self->apply(false);
      self->showState();
    };
    stack->addStepActions([restore, before] { restore(before); }, [restore, after] { restore(after); });
  }
  showState();
}

void ViewStyle::settingsApplied() {
  GoogleMapsViewConfigWidget* options = view->getGoogleMapsViewConfigWidget();
  if (!options || !graph || !state.isStyled()) return;
  // Sizes are stored as pixels divided by this scale: a 14 pixel disc is 1.75 at 8 pixels per unit
  // but 0.875 at 16, so a new scale means writing them again.
  const bool rescaled = !state.sizeBy.empty() && options->nodePixels() != drawnScale;
  const bool coloured = !state.nodeColorBy.empty() || !state.edgeColorBy.empty();
  // True when the colours are in the wrong place: a private copy exists though sharing is on, or
  // none exists though it is off.
  const bool reshared = coloured && (ownColors != nullptr) == options->useSharedSize();
  if (rescaled || reshared) apply(false);
}

// The order counts: boxes must hold the names before one can be selected, and follow reads the
// names apply has kept.
void ViewStyle::showState() {
  offerChoices();
  if (stylePanel) stylePanel->showChoices(state, labelProperty);
  follow();
}

void ViewStyle::offerChoices() {
  if (!stylePanel) return;
  if (!graph) {
    stylePanel->setChoices({}, {}, {}, {});
    return;
  }
  std::vector<std::string> labels;
  // Offers just the names that namedLabelProperty accepts, the same test labelWith makes on the
  // pick.
  for (const std::string& name : graph->propertyNames())
    if (namedLabelProperty(*graph, name)) labels.push_back(name);
  stylePanel->setChoices(NodeStyler::styleableProperties(*graph, StyledElements::Nodes, false),
                         NodeStyler::styleableProperties(*graph, StyledElements::Edges, false),
                         NodeStyler::styleableProperties(*graph, StyledElements::Nodes, true), labels);
}

// Observes the properties behind the current choices, starting afresh each time. A name without a
// property, such as the computed degree, adds nothing; the graph itself is observed separately.
void ViewStyle::follow() {
  unfollow();
  if (!graph || !state.isStyled()) return;
  auto add = [this](Observable* o) {
    auto* p = static_cast<PropertyInterface*>(o);
    // One property may serve several choices, say colour and size; it is observed and listed once.
    if (!p || std::find(followed.begin(), followed.end(), p) != followed.end()) return;
    p->addObserver(this);
    followed.push_back(p);
  };
  for (const std::string* name : {&state.nodeColorBy, &state.edgeColorBy, &state.sizeBy})
    if (!name->empty())
      if (PropertyInterface* p = graph->getProperty(*name)) add(p);
}

// Calls into each listed property, so the list must hold only living ones; treatEvent takes out
// those being deleted.
void ViewStyle::unfollow() {
  for (PropertyInterface* p : followed) p->removeObserver(this);
  followed.clear();
}

// Does no styling itself: it drops what is being deleted and starts the timer. An active timer is
// not restarted, so a long run of changes is styled at intervals instead of being put off until it
// ends.
void ViewStyle::treatEvent(const Event& e) {
  if (e.type == Event::Deleted) {
    if (e.sender == static_cast<Observable*>(graph)) {
      for (PropertyInterface* p : followed) p->removeObserver(this);
      followed.clear();
      // From here on apply, choose and follow find no graph and do no styling.
      graph = nullptr;
      // The view's own colours outlive their graph only as an empty shell.
      delete ownColors;
      ownColors = nullptr;
      // A pending restyle has nothing left to work on.
      reapply.stop();
      return;
    }
    // Only forgotten, as it is already going. The timer still starts, and apply then clears the
    // name if it no longer styles anything.
    followed.erase(std::remove(followed.begin(), followed.end(), e.sender), followed.end());
  }
  // Elements or properties of the graph come or go, or a followed property changes: styled and
  // offered again soon.
  if (!reapply.isActive()) reapply.start();
}

}  // namespace orv
