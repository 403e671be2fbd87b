#include "geoview/edges/greatCircle.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr double degree = M_PI / 180.0;
// Arcs longer than this are always halved: the midpoint test alone could miss the turn of a
// long arc whose midpoint happens to lie near its chord.
const double longestUntested = std::cos(30.0 * degree);
// Halvings below the first untested arc: at most 2^14 segments per 30 degrees of arc.
constexpr int deepest = 14;
// The plane ordinate of the poles, which lie infinitely far up and down the plane.
constexpr double poleOrdinate = 5e5;

struct Vec3 {
  double x, y, z;
};

// A point of a path: x its longitude, unwrapped along the path (it may leave [-180, 180]); y its
// Mercator ordinate atanh(sin(latitude)) in degrees; sinLat the sine of its latitude; place the
// index of the given place it is, or -1 for a point found on the way.
struct PathPoint {
  double x, y, sinLat;
  int place;
};

double wrapLongitude(double lng) {
  if (lng >= -180.0 && lng <= 180.0) return lng;
  double w = std::fmod(lng + 180.0, 360.0);
  if (w < 0) w += 360.0;
  return w - 180.0;
}

// The difference b - a of two longitudes, brought into [-180, 180).
double longitudeStep(double a, double b) {
  double d = b - a;
  // Steps along a path are short: a turn or two at most, without the cost of fmod.
  if (std::fabs(d) > 1080.0) d = std::fmod(d, 360.0);
  while (d >= 180.0) d -= 360.0;
  while (d < -180.0) d += 360.0;
  return d;
}


double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

double ordinate(double sinLat) {
  if (sinLat >= 1.0) return poleOrdinate;
  if (sinLat <= -1.0) return -poleOrdinate;
  return std::clamp(std::atanh(sinLat) / degree, -poleOrdinate, poleOrdinate);
}

// atanh(sin 85.0511...) is pi: beyond the web map's square nothing is seen, so deviations are
// measured within it.
double seen(double y) { return std::clamp(y, -180.0, 180.0); }

PathPoint pathPoint(const Vec3& v, double nearX) {
  const double lng = std::atan2(v.y, v.x) / degree;
  return {nearX + longitudeStep(nearX, lng), ordinate(v.z), v.z, -1};
}


// The square of the distance from p to the segment from a to b, as seen on the map.
double deviation2(const PathPoint& p, const PathPoint& a, const PathPoint& b) {
  const double ay = seen(a.y), by = seen(b.y), py = seen(p.y);
  const double dx = b.x - a.x, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (py - ay) * dy) / len2 : 0.0;
  t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
  const double ex = p.x - (a.x + t * dx), ey = py - (ay + t * dy);
  return ex * ex + ey * ey;
}

Vec3 midpoint(const Vec3& a, const Vec3& b) {
  const Vec3 s{a.x + b.x, a.y + b.y, a.z + b.z};
  const double n = std::sqrt(dot(s, s));
  return {s.x / n, s.y / n, s.z / n};
}

// Whether the box of the three points, grown by margin, meets the region (or one of its copies
// every 360 degrees of longitude).
bool meets(const DetailRegion& r, const PathPoint& a, const PathPoint& b, const PathPoint& c, double margin) {
  const double south = std::min({seen(a.y), seen(b.y), seen(c.y)}) - margin;
  const double north = std::max({seen(a.y), seen(b.y), seen(c.y)}) + margin;
  if (north < r.south || south > r.north) return false;
  if (r.east - r.west >= 360.0) return true;
  const double west = std::min({a.x, b.x, c.x}) - margin, east = std::max({a.x, b.x, c.x}) + margin;
  // The copy of the region nearest the box's west side, then the next one east.
  const double shift = 360.0 * std::floor((west - r.west) / 360.0);
  for (double k : {shift, shift + 360.0})
    if (east >= r.west + k && west <= r.east + k) return true;
  return false;
}

struct Tolerance {
  double inside;
  const DetailRegion* region;
  double inside2 = inside * inside;
  double outside2 = region ? region->outsideDeviation * region->outsideDeviation : 0.0;
};

// Appends the points after p0 up to p1 (excluded) of the arc from p0 to p1 (less than half a
// circle), halving it until each chord is within the tolerance of the arc's midpoint.
void densify(const Vec3& p0, const PathPoint& q0, const Vec3& p1, const PathPoint& q1, int depth, const Tolerance& tolerance,
             std::vector<PathPoint>& out) {
  const bool untested = dot(p0, p1) < longestUntested;
  if (!untested && depth >= deepest) return;
  const Vec3 m = midpoint(p0, p1);
  const PathPoint qm = pathPoint(m, q0.x);
  if (!untested) {
    const double d2 = deviation2(qm, q0, q1);
    if (d2 <= tolerance.inside2) return;
    const DetailRegion* r = tolerance.region;
    if (r && d2 <= tolerance.outside2 && !meets(*r, q0, q1, qm, 2 * r->outsideDeviation)) return;
  }
  const int next = untested ? 0 : depth + 1;
  densify(p0, q0, m, qm, next, tolerance, out);
  out.push_back(qm);
  densify(m, qm, p1, q1, next, tolerance, out);
}

bool finitePlace(const LatLng& p) { return std::isfinite(p.first) && std::isfinite(p.second); }

LatLng normalised(const LatLng& p) { return {std::clamp(p.first, -90.0, 90.0), wrapLongitude(p.second)}; }

bool antipodalVectors(const Vec3& a, const Vec3& b) {
  const Vec3 s{a.x + b.x, a.y + b.y, a.z + b.z};
  return dot(s, s) < 1e-18;
}

// A place of a path as the tracing needs it: longitude in [-180, 180], the sine of the latitude
// and the Mercator ordinate in degrees.
struct Stop {
  double lng, sinLat, y;
  bool operator!=(const Stop& o) const { return lng != o.lng || sinLat != o.sinLat; }
};

Stop stopOf(const LatLng& p) {
  const double s = std::sin(std::clamp(p.first, -90.0, 90.0) * degree);
  return {wrapLongitude(p.second), s, ordinate(s)};
}

// A point of the view's plane: twice the longitude, twice the Mercator ordinate.
Stop stopOf(const Coord& c) {
  const double y = std::clamp(double(c[1]) / 2.0, -poleOrdinate, poleOrdinate);
  return {wrapLongitude(double(c[0]) / 2.0), std::tanh(y * degree), y};
}

Vec3 unitVector(const Stop& p) {
  const double c = std::sqrt(std::max(0.0, 1.0 - p.sinLat * p.sinLat));
  return {c * std::cos(p.lng * degree), c * std::sin(p.lng * degree), p.sinLat};
}

// The points of a path through the stops, great circles from stop to stop (straight lines
// with greatCircles false, and where two stops have no unique circle), x unwrapped along it.
bool tracePath(const std::vector<Stop>& stops, bool greatCircles, const Tolerance& tolerance, std::vector<PathPoint>& out) {
  out.clear();
  if (stops.size() < 2 || (greatCircles && !(tolerance.inside > 0))) return false;
  out.push_back({stops[0].lng, stops[0].y, stops[0].sinLat, 0});
  Vec3 v0 = unitVector(stops[0]);
  for (std::size_t i = 1; i < stops.size(); ++i) {
    const PathPoint q0 = out.back();
    const PathPoint q1{q0.x + longitudeStep(q0.x, stops[i].lng), stops[i].y, stops[i].sinLat, int(i)};
    const Vec3 v1 = greatCircles ? unitVector(stops[i]) : v0;
    if (greatCircles && stops[i] != stops[i - 1] && !antipodalVectors(v0, v1)) densify(v0, q0, v1, q1, 0, tolerance, out);
    out.push_back(q1);
    v0 = v1;
  }
  return true;
}

// The stops of the given places, and the places brought into range; false for a place that is
// not finite.
bool stopsOf(const std::vector<LatLng>& given, std::vector<Stop>& stops, std::vector<LatLng>& places) {
  stops.clear();
  places.clear();
  for (const LatLng& p : given) {
    if (!finitePlace(p)) return false;
    places.push_back(normalised(p));
    stops.push_back(stopOf(places.back()));
  }
  return true;
}

bool stopsOf(const std::vector<Coord>& given, std::vector<Stop>& stops) {
  stops.clear();
  for (const Coord& c : given) {
    if (!std::isfinite(c[0]) || !std::isfinite(c[1])) return false;
    stops.push_back(stopOf(c));
  }
  return true;
}

Vec3 vectorOf(const PathPoint& p) {
  const double c = std::sqrt(std::max(0.0, 1.0 - p.sinLat * p.sinLat));
  return {c * std::cos(p.x * degree), c * std::sin(p.x * degree), p.sinLat};
}

// The point at longitude x (between theirs) of the step from a to b: on the great circle through
// them (the chord lies in the circle's plane, so its point at that longitude, pushed out to the
// sphere, is the circle's), or on the straight plane segment.
PathPoint cutPoint(const PathPoint& a, const PathPoint& b, double x, bool greatCircle) {
  if (x == a.x) return {x, a.y, a.sinLat, -1};
  if (x == b.x) return {x, b.y, b.sinLat, -1};
  if (greatCircle) {
    const Vec3 va = vectorOf(a), vb = vectorOf(b);
    // The meridian's half-plane: y = 0 with x < 0 in space.
    if ((va.y > 0) != (vb.y > 0)) {
      const double t = va.y / (va.y - vb.y);
      const Vec3 c{va.x + t * (vb.x - va.x), 0.0, va.z + t * (vb.z - va.z)};
      const double n = std::hypot(c.x, c.z);
      if (c.x < 0 && n > 0) return {x, ordinate(c.z / n), c.z / n, -1};
    }
  }
  const double t = (x - a.x) / (b.x - a.x);
  const double y = a.y + t * (b.y - a.y);
  return {x, y, std::tanh(y * degree), -1};
}

// Cuts the path where it crosses +-180: calls emit(piece, point, x) for each point, x brought
// into [-180, 180] for the piece it belongs to, pieces numbered from 0. Returns the count of
// pieces.
template <typename Emit>
void cutAtAntimeridian(const std::vector<PathPoint>& points, bool greatCircles, Emit&& emit) {
  int piece = 0;
  double offset = 0.0;  // the current piece shows x minus this
  auto add = [&](const PathPoint& p, double x) { emit(piece, p, x); };
  add(points.front(), points.front().x);
  for (std::size_t i = 1; i < points.size(); ++i) {
    const PathPoint& a = points[i - 1];
    PathPoint b = points[i];
    // A point on the meridian stays on it, not a rounding error beyond it.
    for (double side : {-1.0, 1.0})
      if (std::fabs(b.x - (offset + 180.0 * side)) < 1e-9) b.x = offset + 180.0 * side;
    while (b.x - offset > 180.0 || b.x - offset < -180.0) {
      const double side = b.x - offset > 180.0 ? 1.0 : -1.0;
      const PathPoint cut = cutPoint(a, b, offset + 180.0 * side, greatCircles);
      // The previous point already on the meridian ends its piece there.
      if (cut.x != a.x) add(cut, 180.0 * side);
      ++piece;
      add(cut, -180.0 * side);
      offset += 360.0 * side;
    }
    add(b, b.x - offset);
  }
}

// Lays the path out as pieces of T made by make(point, x), dropping pieces of fewer than two
// points (a path starting or ending on the meridian).
template <typename T, typename Make>
bool layOut(const std::vector<PathPoint>& points, bool greatCircles, std::vector<std::vector<T>>& pieces, Make&& make) {
  std::size_t used = 0;
  int current = -1;
  std::vector<T>* target = nullptr;
  cutAtAntimeridian(points, greatCircles, [&](int piece, const PathPoint& p, double x) {
    if (piece != current) {
      // A piece left with one point gives its place to the next.
      if (target && target->size() < 2) --used;
      current = piece;
      if (pieces.size() <= used) pieces.emplace_back();
      target = &pieces[used++];
      target->clear();
    }
    target->push_back(make(p, x));
  });
  if (target && target->size() < 2) --used;
  if (used == 0) {
    // Equal places: one piece of the two places, not nothing.
    if (pieces.empty()) pieces.emplace_back();
    pieces[0].clear();
    pieces[0].push_back(make(points.front(), points.front().x));
    pieces[0].push_back(make(points.back(), points.front().x));
    used = 1;
  }
  pieces.resize(used);
  return true;
}

std::vector<LatLngPiece> latLngPieces(const std::vector<LatLng>& given, bool greatCircles, double tolerance) {
  std::vector<LatLng> places;
  std::vector<Stop> stops;
  std::vector<PathPoint> points;
  std::vector<LatLngPiece> pieces;
  if (!stopsOf(given, stops, places) || !tracePath(stops, greatCircles, Tolerance{tolerance, nullptr}, points)) return pieces;
  layOut(points, greatCircles, pieces, [&](const PathPoint& p, double x) {
    // Given places come back as given, on the side of +-180 of their piece.
    if (p.place >= 0) {
      const LatLng& own = places[std::size_t(p.place)];
      return LatLng{own.first, std::fabs(own.second - x) < 1e-6 ? own.second : x};
    }
    return LatLng{std::asin(std::clamp(p.sinLat, -1.0, 1.0)) / degree, x};
  });
  return pieces;
}

bool planePieces(const std::vector<Stop>& stops, bool greatCircles, const Tolerance& tolerance,
                 std::vector<std::vector<Coord>>& pieces) {
  thread_local std::vector<PathPoint> points;
  if (!tracePath(stops, greatCircles, tolerance, points)) {
    pieces.clear();
    return false;
  }
  return layOut(points, greatCircles, pieces, [](const PathPoint& p, double x) { return Coord(float(2.0 * x), float(2.0 * p.y), 0.f); });
}

bool planePieces(const std::vector<LatLng>& given, bool greatCircles, const Tolerance& tolerance,
                 std::vector<std::vector<Coord>>& pieces) {
  thread_local std::vector<LatLng> places;
  thread_local std::vector<Stop> stops;
  if (!stopsOf(given, stops, places)) {
    pieces.clear();
    return false;
  }
  return planePieces(stops, greatCircles, tolerance, pieces);
}

bool planePieces(const std::vector<Coord>& given, bool greatCircles, const Tolerance& tolerance,
                 std::vector<std::vector<Coord>>& pieces) {
  thread_local std::vector<Stop> stops;
  if (!stopsOf(given, stops)) {
    pieces.clear();
    return false;
  }
  return planePieces(stops, greatCircles, tolerance, pieces);
}

}  // namespace

bool antipodal(const LatLng& a, const LatLng& b) {
  return antipodalVectors(unitVector(stopOf(normalised(a))), unitVector(stopOf(normalised(b))));
}

double deviationForZoom(double zoom) { return 180.0 / (256.0 * std::pow(2.0, zoom)); }

std::vector<LatLngPiece> greatCirclePath(const LatLng& a, const LatLng& b, double maxDeviationDegrees) {
  return latLngPieces({a, b}, true, maxDeviationDegrees);
}

std::vector<LatLngPiece> greatCirclePath(const std::vector<LatLng>& places, double maxDeviationDegrees) {
  return latLngPieces(places, true, maxDeviationDegrees);
}

std::vector<LatLngPiece> shortestStraightPath(const LatLng& a, const LatLng& b) { return latLngPieces({a, b}, false, 1.0); }

std::vector<LatLngPiece> shortestStraightPath(const std::vector<LatLng>& places) { return latLngPieces(places, false, 1.0); }

bool greatCirclePlanePath(const std::vector<LatLng>& places, double maxDeviationDegrees,
                          std::vector<std::vector<Coord>>& pieces, const DetailRegion* region) {
  return planePieces(places, true, Tolerance{maxDeviationDegrees, region}, pieces);
}

bool shortestStraightPlanePath(const std::vector<LatLng>& places, std::vector<std::vector<Coord>>& pieces) {
  return planePieces(places, false, Tolerance{1.0, nullptr}, pieces);
}

bool greatCirclePlanePath(const std::vector<Coord>& planePoints, double maxDeviationDegrees,
                          std::vector<std::vector<Coord>>& pieces, const DetailRegion* region) {
  return planePieces(planePoints, true, Tolerance{maxDeviationDegrees, region}, pieces);
}

bool shortestStraightPlanePath(const std::vector<Coord>& planePoints, std::vector<std::vector<Coord>>& pieces) {
  return planePieces(planePoints, false, Tolerance{1.0, nullptr}, pieces);
}

}  // namespace orv
