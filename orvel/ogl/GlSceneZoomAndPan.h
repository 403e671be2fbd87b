#pragma once
// Moves a layer's camera from what it shows to a box, in a number of steps.
//
// The camera shows a box when the box's centre is at the centre of the viewport and the box,
// seen along the camera's view direction, just fits: the box dimension that is larger relative
// to the viewport's aspect ratio fills the viewport, the other is centred. With a viewport of
// the box's aspect ratio, the box's corners land on the viewport's corners. View direction, up
// vector, eye distance and scene radius are kept; only centre, eyes and zoom factor move.
//
// With optimalPath the way follows the smooth zoom-and-pan path of van Wijk and Nuij (2003),
// which zooms out and in as it pans so that the motion looks uniform; velocity is the path's
// shape parameter rho (the trade-off between zooming and panning; sqrt(2) is their default, a
// smaller value zooms out less). Without it, the centre moves linearly and the zoom
// geometrically. Step i of n shows the point i/n along the way; step n shows the box exactly.

#include <string>

#include "orvel/ogl/BoundingBox.h"

namespace orv {

class Camera;
class GlScene;

class GlSceneZoomAndPan {
 public:
  GlSceneZoomAndPan(GlScene* scene, const BoundingBox& box, const std::string& layerName = "Main",
                    int nbAnimationSteps = 50, bool optimalPath = true, double velocity = 1.1);
  virtual ~GlSceneZoomAndPan() = default;

  int getNbAnimationsStep() const { return steps; }
  void setNbAnimationSteps(int n) { steps = n > 0 ? n : 1; }

  // Sets the camera for step i (clamped to 0..n); nothing when the layer or the box is missing.
  void zoomAndPanAnimationStep(int animationStep);

 private:
  Camera* camera = nullptr;
  int steps;
  bool optimal;
  double rho;
  Coord startCenter, endCenter;
  double w0 = 1, w1 = 1;  // half the visible extent (scene radius / zoom) at both ends
  double u1 = 0;          // distance between the centres
  double r0 = 0, pathLength = 0;
};

}  // namespace orv
