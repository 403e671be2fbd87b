#include "geoview/projection/webMapViewBox.h"

#include <cmath>

#include "geoview/mappage/GoogleMaps.h"
#include "geoview/projection/mercator.h"

namespace orv {

BoundingBox webMapViewBox(double pixelsPer180Degrees, const std::pair<double, double>& centre, int width, int height) {
  const double d = pixelsPer180Degrees;
  if (!(d > 0) || !std::isfinite(d) || width <= 0 || height <= 0) return BoundingBox();
  const double pixelsPerUnit = d / 360.0;
  // The centre was asked for at the truncated middle pixel; the view's middle lies half a pixel
  // further right and down when a size is odd.
  const double cx = 2.0 * centre.second + (width / 2.0 - width / 2) / pixelsPerUnit;
  const double cy = latitudeToMercator(2.0 * centre.first) - (height / 2.0 - height / 2) / pixelsPerUnit;
  const double halfWidth = double(width) / d * 180.0 * 0.5;
  const double halfHeight = height * 0.5 / pixelsPerUnit;
  if (!std::isfinite(cx) || !std::isfinite(cy)) return BoundingBox();
  return BoundingBox(Coord(float(cx - halfWidth), float(cy - halfHeight), 0.f),
                     Coord(float(cx + halfWidth), float(cy + halfHeight), 0.f));
}

BoundingBox webMapViewBox(GoogleMaps* page, int width, int height) {
  if (!page) return BoundingBox();
  const double d = double(page->getPixelPosOnScreenForLatLng(180, 180)[0]) - page->getPixelPosOnScreenForLatLng(0, 0)[0];
  return webMapViewBox(d, page->getLatLngForPixelPosOnScreen(width / 2, height / 2), width, height);
}

}  // namespace orv
