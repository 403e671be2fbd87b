#pragma once
// The style of one geographic view: colours and sizes by a property, the labelling property,
// the legend, and the Style panel that chooses them.
//
// Colours and sizes are written where the view draws them from: sizes into the view's size
// property (the graph's shared "viewSize", or the view's own one when the options panel's "size"
// box is cleared); colours into the graph's shared "viewColor" under the same box, else into a
// colour property of the view's own, which starts with the colours drawn so far. A choice of the
// user's (the panel) is one undo step: undo brings back the previous colours and sizes and the
// previous choices. A saved state's choices are applied as the view opens, without a step.
//
// While a style is in force it follows its property: when values change, nodes or edges come or
// go, the style is written again (once for a burst of changes, from the event loop). The legend
// shows a section per style ("nodeColor", "edgeColor", "nodeSize").
//
// A property named by a state that the graph lacks, or that cannot style (sizes need numbers),
// is told to the user (a message box, or standard error in a headless run); that style is then
// left out.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <vector>
#include <memory>
#include <string>

#include "geoview/style/StyleState.h"
#include "orvel/core/Observable.h"

namespace orv {

class ColorProperty;
class DataSet;
class Graph;
class GoogleMapsGraphicsView;
class GoogleMapsView;
class Legend;
class PropertyInterface;
class StylePanel;

class ViewStyle : public QObject, public Observer {
  Q_OBJECT
 public:
  // After the view's setupUi: makes the panel and the legend over the view's scene view.
  explicit ViewStyle(GoogleMapsView* view);
  ~ViewStyle() override;

  StylePanel* panel() const { return stylePanel; }
  Legend* legend() const { return legendItem; }
  const StyleState& current() const { return state; }
  // The property labelling the nodes; empty: none.
  const std::string& labelBy() const { return labelProperty; }
  // The colour property the view draws with now: the graph's shared one, or the view's own.
  ColorProperty* drawnColors() const;

  // The state's keys of StyleState, with the view's "labelBy".
  void save(DataSet& saved) const;
  // Labels the nodes with the property the state names ("labelBy"), else with the graph's usual
  // label property (see defaultLabelProperty), then applies the state's styles.
  void setState(const DataSet& saved);

  // The user's choice of styles: one undo step (none when nothing changes).
  void choose(const StyleState& chosen);
  // The user's choice of the labelling property: only the drawing changes, no undo step.
  void chooseLabel(const std::string& name);
  // After the options panel's settings were applied: a style in force is written again when the
  // pixels of a node of size 1 or the sharing of the properties changed.
  void settingsApplied();

  void treatEvent(const Event& e) override;

 private:
  // Writes the colours and sizes the state asks for and shows the legend; with warn, tells the
  // user of properties that cannot style.
  void apply(bool warn);
  // The legend, the panel and the properties followed, after the state changed.
  void showState();
  void follow();
  void unfollow();
  ColorProperty* colorTarget();
  void dropOwnColors();
  void labelWith(const std::string& name, bool warn);
  void offerChoices();

  GoogleMapsView* view;
  QPointer<GoogleMapsGraphicsView> scene;  // the host may destroy it before the view
  QPointer<StylePanel> stylePanel;  // ours, unless a host that holds it deleted it first
  QPointer<Legend> legendItem;
  StyleState state;
  std::string labelProperty;
  Graph* graph = nullptr;               // the graph styled
  ColorProperty* ownColors = nullptr;   // the view's own colours, when drawn
  std::vector<PropertyInterface*> followed;
  QTimer reapply;
  double drawnScale = 0;  // pixels of a node of size 1 when the sizes were written
};

}  // namespace orv
