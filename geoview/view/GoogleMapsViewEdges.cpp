// GoogleMapsView::chooseEdgeMode and applyEdgeMode: the edge mode of the view's state, shown in
// the options panel and given to the scene view's edge paths.

#include <QComboBox>

#include "geoview/edges/EdgeMode.h"
#include "geoview/edges/EdgePaths.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlScene.h"

namespace orv {

namespace {

// The panel's items are in the order of EdgeMode.
EdgeMode modeOfItem(int index) {
  switch (index) {
    case 1:
      return EdgeMode::GreatCircle;
    case 2:
      return EdgeMode::ShortestStraight;
    default:
      return EdgeMode::Straight;
  }
}

}  // namespace

void GoogleMapsView::chooseEdgeMode(const DataSet& saved) {
  if (!googleMapsViewConfigWidget) return;
  EdgeMode mode = modeOfItem(googleMapsViewConfigWidget->edgeModeCB->currentIndex());
  std::string name;
  if (saved.get("edgeMode", name)) {
    // A name of no mode (a hand-edited project) keeps the mode shown.
    edgeModeFromName(QString::fromStdString(name), mode);
  } else if (saved.exist("configurationWidget")) {
    mode = EdgeMode::Straight;
  }
  googleMapsViewConfigWidget->edgeModeCB->setCurrentIndex(int(mode));
}

void GoogleMapsView::applyEdgeMode() {
  if (!googleMapsGraphicsView || !googleMapsViewConfigWidget) return;
  EdgePaths& paths = googleMapsGraphicsView->getEdgePaths();
  const EdgeMode mode = modeOfItem(googleMapsViewConfigWidget->edgeModeCB->currentIndex());
  if (mode == paths.mode()) return;
  GlGraphComposite* composite = googleMapsGraphicsView->getGlGraphComposite();
  paths.setMode(mode, paths.onGlobe(), composite ? composite->getInputData() : nullptr);
  draw(nullptr);
}

}  // namespace orv
