#pragma once
// The navigation component of the geographic view, an event filter of the view's GlMainWidget.
//
// It looks at the view's current type for every event:
// - web map types (RoadMap, Satellite, Terrain, Hybrid): every mouse and wheel event is also
//   sent to the map page widget, which pans and zooms the web map; a wheel turn zooms about the
//   pointer (the place under it stays there, within half a pixel); nothing is consumed;
// - Polygon and Globe: a left drag turns the camera of the graph's layer about the scene origin
//   (0.005 radian per pixel), the arrow keys by 0.05 radian, any other key only re-centres it on
//   the origin; the vertical wheel zooms about the widget's centre by delta / 120 steps. Those
//   events are consumed, after a repaint of the view; others go on.
// The turn moves the camera's centre to the origin, keeps the eye's distance, and never lets the
// eye or the tip of the up vector reach a pole.

#include "orvel/core/Vector.h"
#include "orvel/gui/MouseNKeysNavigator.h"

class GoogleMapViewNavigator : public orv::MouseNKeysNavigator {
  Q_OBJECT
 public:
  GoogleMapViewNavigator() = default;
  ~GoogleMapViewNavigator() override;

  // Replaces the host navigator's handling entirely; true when the event is consumed.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void viewChanged(orv::View* view) override;
  // Ends a drag in progress (the interactor is uninstalled or an undo was done).
  void clear() override;

  bool isDragging() const { return dragging; }

 private:
  int lastX = 0;  // pointer at the last handled press or move, widget pixels
  int lastY = 0;
  bool dragging = false;
};

// Turns eye and upTip about the origin in spherical coordinates, z being the pole: the polar
// angles by dTheta and the shared azimuth (taken from upTip) by dPhi, in radians, in single
// precision. A polar step that would bring either vector to 0.001 radian or less from the +z
// pole, or to pi or more, is dropped while the azimuth step still applies. Both lengths are kept.
// A zero-length vector has no direction: both are then left as they are.
void trans(orv::Coord& eye, orv::Coord& upTip, float dTheta, float dPhi);
