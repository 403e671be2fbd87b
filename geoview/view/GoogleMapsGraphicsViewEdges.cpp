// GoogleMapsGraphicsView::followEdgePaths: the edge paths follow the view type, the zoom and
// the copies of the world on the web map.

#include "geoview/edges/EdgePaths.h"
#include "geoview/mappage/GoogleMaps.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlScene.h"

namespace orv {

void GoogleMapsGraphicsView::followEdgePaths() {
  GlGraphComposite* composite = getGlGraphComposite();
  GlLayer* layer = glMainWidget ? glMainWidget->getScene()->getLayer("Main") : nullptr;
  if (!composite || !layer || !view) return;
  GlGraphInputData* input = composite->getInputData();
  const bool globe = view->getViewType() == Globe;
  if (globe != edgePaths->onGlobe()) edgePaths->setMode(edgePaths->mode(), globe, input);
  edgePaths->follow(input, *layer->getCamera(), googleMaps->isVisible());
}

}  // namespace orv
