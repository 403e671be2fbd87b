/*
 * Shows the drawing settings of a GlMainWidget as form controls and writes changes back at once.
 * Data runs two ways: resetChanges reads the scene into the controls, and applySettings copies the
 * controls to the scene, redraws and emits settingsApplied. The reading flag keeps the first from
 * setting off the second. Without a widget the controls are disabled and neither direction touches
 * a scene.
 */
#include "orvel/gui/SceneConfigWidget.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>

#include "orvel/gui/ColorButton.h"
#include "orvel/gui/MetaTypes.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlMainWidget.h"

namespace orv {

SceneConfigWidget::SceneConfigWidget(QWidget* parent) : QWidget(parent) {
  setWindowTitle(tr("Scene"));
  auto* layout = new QVBoxLayout(this);
  auto* graphBox = new QGroupBox(tr("Graph"), this);
  auto* graphForm = new QFormLayout(graphBox);
  nodes = new QCheckBox(tr("Show nodes"), graphBox);
  nodes->setObjectName("showNodes");
  edges = new QCheckBox(tr("Show edges"), graphBox);
  edges->setObjectName("showEdges");
  labels = new QCheckBox(tr("Show labels"), graphBox);
  labels->setObjectName("showLabels");
  labelCount = new QSpinBox(graphBox);
  labelCount->setObjectName("maxLabels");
  labelCount->setRange(0, 1000000);
  graphForm->addRow(nodes);
  graphForm->addRow(edges);
  graphForm->addRow(labels);
  graphForm->addRow(tr("Labels at most"), labelCount);
  auto* sceneBox = new QGroupBox(tr("Drawing"), this);
  auto* sceneForm = new QFormLayout(sceneBox);
  background = new ColorButton(sceneBox);
  background->setObjectName("backgroundColor");
  smooth = new QCheckBox(tr("Antialiasing"), sceneBox);
  smooth->setObjectName("antialiasing");
  smooth->setEnabled(false);
  sceneForm->addRow(tr("Background colour"), background);
  sceneForm->addRow(smooth);
  layout->addWidget(graphBox);
  layout->addWidget(sceneBox);
  layout->addStretch(1);
  // One slot serves all the controls, so a change to one of them writes the whole set.
  for (QCheckBox* box : {nodes, edges, labels, smooth}) connect(box, &QCheckBox::toggled, this, &SceneConfigWidget::applySettings);
  connect(labelCount, QOverload<int>::of(&QSpinBox::valueChanged), this, &SceneConfigWidget::applySettings);
  connect(background, &ColorButton::colorChanged, this, &SceneConfigWidget::applySettings);
  // Starts with no view, which disables the controls until one is given.
  setGlMainWidget(nullptr);
}

GlMainWidget* SceneConfigWidget::glMainWidget() const { return widget; }

void SceneConfigWidget::setGlMainWidget(GlMainWidget* w) {
  widget = w;
  resetChanges();
}

// Call this again when the scene was changed from elsewhere, as the controls do not follow it by
// themselves. With no widget they are disabled but keep their last values; a scene without a graph
// composite leaves the background and antialiasing usable.
void SceneConfigWidget::resetChanges() {
  GlGraphComposite* composite = widget ? widget->getScene()->getGlGraphComposite() : nullptr;
  for (QWidget* control : std::initializer_list<QWidget*>{nodes, edges, labels, labelCount})
    control->setEnabled(composite != nullptr);
  background->setEnabled(widget != nullptr);
  // Without multisampling in the GL the box would change nothing: it stays off and says why.
  const bool offered = widget && GlMainWidget::antialiasingSamples() > 0;
  smooth->setEnabled(offered);
  smooth->setToolTip(offered || !widget ? QString() : tr("The renderer does not offer antialiasing"));
  if (!widget) return;
  // Setting a control emits its change signal, which runs applySettings. Unguarded, a change to
  // the nodes box would write the edges and labels boxes, still holding their old state, over the
  // scene before they were read.
  reading = true;
  if (composite) {
    const GlGraphRenderingParameters& p = composite->getRenderingParameters();
    nodes->setChecked(p.isDisplayNodes());
    edges->setChecked(p.isDisplayEdges());
    labels->setChecked(p.isViewNodeLabel());
    labelCount->setValue(p.getMaxLabels());
  }
  background->setColor(toQColor(widget->getScene()->getBackgroundColor()));
  smooth->setChecked(offered && widget->isAntialiased());
  reading = false;
}

void SceneConfigWidget::applySettings() {
  // Ignores signals raised by resetChanges itself, and changes made while no widget is set.
  if (reading || !widget) return;
  if (GlGraphComposite* composite = widget->getScene()->getGlGraphComposite()) {
    // A reference to the composite's own parameters, so the setters take effect directly.
    GlGraphRenderingParameters& p = composite->renderingParameters();
    p.setDisplayNodes(nodes->isChecked());
    p.setDisplayEdges(edges->isChecked());
    p.setViewNodeLabel(labels->isChecked());
    p.setMaxLabels(labelCount->value());
  }
  widget->getScene()->setBackgroundColor(toColor(background->color()));
  // resetChanges enables this box only where multisampling is offered. Otherwise its unchecked
  // state is not the user's choice and is not passed on.
  if (smooth->isEnabled()) widget->setAntialiasing(smooth->isChecked());
  widget->draw(false);
  emit settingsApplied();
}

}  // namespace orv
