#pragma once
// Edge paths over the flat world map: great circles densified for the drawing, and straight
// Mercator lines taking the shorter way across the 180th meridian.
//
// Places are (latitude, longitude) in degrees. A path comes back as pieces: a path that crosses
// +-180 degrees of longitude leaves the map on one side and re-enters on the other, so it is cut
// there into pieces whose longitudes all lie within [-180, 180] (the cut point ends one piece at
// +-180 and starts the next one at the opposite side, at the same latitude). A path that does not
// cross comes back as a single piece.
//
// Deviations are measured in the Mercator plane in degrees of longitude: x is the longitude,
// y = atanh(sin(latitude)) in degrees, clamped to the web map's square (+-180). At web map zoom z
// one screen pixel spans 360 / (256 * 2^z) such degrees (see deviationForZoom).

#include <vector>

#include "geoview/projection/places.h"
#include "orvel/core/Vector.h"

namespace orv {

using LatLngPiece = std::vector<LatLng>;

// The great circle from a to b (the shorter arc), as points of the circle such that no straight
// segment between consecutive points strays more than maxDeviationDegrees from the circle in the
// Mercator plane. The ends are a and b as given (longitudes brought into [-180, 180]). Equal
// places give one piece of the two places. Antipodal places (no unique great circle, within
// about 1e-9 radians) fall back to shortestStraightPath. A non-finite place, or a tolerance
// that is not positive, gives no piece.
std::vector<LatLngPiece> greatCirclePath(const LatLng& a, const LatLng& b, double maxDeviationDegrees);

// The same through a list of places (an edge's source, its bends, its target): great circles
// from place to place, joined into as few pieces as the crossings of +-180 allow. Fewer than
// two places give no piece.
std::vector<LatLngPiece> greatCirclePath(const std::vector<LatLng>& places, double maxDeviationDegrees);

// The straight Mercator line from a to b the shorter way: through +-180 when the longitudes are
// more than 180 degrees apart, as two pieces cut at the meridian (the cut's latitude on the
// straight Mercator line), else one piece of the two places.
std::vector<LatLngPiece> shortestStraightPath(const LatLng& a, const LatLng& b);

// The same through a list of places, segment by segment.
std::vector<LatLngPiece> shortestStraightPath(const std::vector<LatLng>& places);

// The same paths in the plane of the geographic view, for drawing: x = 2 * longitude,
// y = latitudeToMercator(2 * latitude) (the poles held at +-1e6), z = 0; a piece cut at +-180
// ends at x = +-360. pieces is resized to the count of pieces and each is refilled, so that a
// caller drawing many edges reuses its storage. False, pieces emptied, where the functions
// above give no piece.
//
// A detail region, when given, asks for maxDeviationDegrees only where the path passes through
// it (a box of the Mercator plane in the degrees of the deviation, west to east in longitude,
// repeated every 360 degrees, south to north in ordinate) and for outsideDeviation elsewhere:
// a view zoomed in on a small part of the world needs its fine detail there only.
struct DetailRegion {
  double west, south, east, north;
  double outsideDeviation;
};
bool greatCirclePlanePath(const std::vector<LatLng>& places, double maxDeviationDegrees,
                          std::vector<std::vector<Coord>>& pieces, const DetailRegion* region = nullptr);
bool shortestStraightPlanePath(const std::vector<LatLng>& places, std::vector<std::vector<Coord>>& pieces);
// The same from points of that plane (an edge's ends and bends in the view's layout), x and y as
// above; a point whose x lies beyond +-360 is taken at its place in [-360, 360].
bool greatCirclePlanePath(const std::vector<Coord>& planePoints, double maxDeviationDegrees,
                          std::vector<std::vector<Coord>>& pieces, const DetailRegion* region = nullptr);
bool shortestStraightPlanePath(const std::vector<Coord>& planePoints, std::vector<std::vector<Coord>>& pieces);

// Half a screen pixel at web map zoom z, in the degrees of the deviation above.
double deviationForZoom(double zoom);

// True when a and b are opposite places on the Earth (within about 1e-9 radians).
bool antipodal(const LatLng& a, const LatLng& b);

}  // namespace orv
