#pragma once
// The web-map view box: the box of the Mercator plane that ties the OpenGL camera to what the
// web map page shows.
//
// One plane unit is half a degree of longitude, so at a zoom where 180 degrees of longitude are
// D pixels wide the page shows D / 360 pixels per plane unit, on both axes. The box is centred
// on the point the page shows at the middle of the view; its height is the view's height at
// that scale (360 H / D units) and its width 180 W / D units, half the plane width shown. Handed
// to the host's zoom-and-pan, which fits a box inside the viewport keeping its aspect, the
// height decides the scale in every window shape, so the drawing lies exactly over the map.
// The height is not read from the latitudes at the page's corners: when the world is shorter
// than the view they crowd towards the poles, lose precision and, in a tall enough window at a
// low zoom, reach 90 degrees, whose ordinate is infinite.

#include <utility>

#include "orvel/ogl/BoundingBox.h"

namespace orv {

class GoogleMaps;

// The box for a view of width by height pixels, given the pixel width of 180 degrees of
// longitude and the position (latitude, longitude in degrees) under the pixel
// (width / 2, height / 2), halves truncated. Invalid when pixelsPer180Degrees is not a positive
// number (a page without a map) or the view is empty.
BoundingBox webMapViewBox(double pixelsPer180Degrees, const std::pair<double, double>& centre, int width, int height);

// The box that the page currently shows in a view of width by height pixels, read from the
// page's projection (three calls into the page).
BoundingBox webMapViewBox(GoogleMaps* page, int width, int height);

}  // namespace orv
