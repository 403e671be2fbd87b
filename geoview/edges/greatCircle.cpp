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

struct Vec3 {
  double x, y, z;
};

// A point of the Mercator plane in the degrees of the header: x the longitude (unwrapped by the
// caller), y the clamped Mercator ordinate.
struct PlanePoint {
  double x, y;
};

double wrapLongitude(double lng) {
  if (lng >= -180.0 && lng <= 180.0) return lng;
  double w = std::fmod(lng + 180.0, 360.0);
  if (w < 0) w += 360.0;
  return w - 180.0;
}

// The difference b - a of two longitudes, brought into [-180, 180).
double longitudeStep(double a, double b) {
  double d = std::fmod(b - a, 360.0);
  if (d >= 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return d;
}

Vec3 unitVector(const LatLng& p) {
  const double lat = p.first * degree, lng = p.second * degree;
  const double c = std::cos(lat);
  return {c * std::cos(lng), c * std::sin(lng), std::sin(lat)};
}

LatLng place(const Vec3& v) {
  return {std::atan2(v.z, std::hypot(v.x, v.y)) / degree, std::atan2(v.y, v.x) / degree};
}

double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

double mercatorDegrees(double sinLatitude) {
  const double s = std::clamp(sinLatitude, -1.0, 1.0);
  // atanh(sin 85.0511...) is pi: beyond the web map's square nothing is seen.
  if (s >= 1.0) return 180.0;
  if (s <= -1.0) return -180.0;
  return std::clamp(std::atanh(s) / degree, -180.0, 180.0);
}

double latitudeOfMercator(double y) { return std::atan(std::sinh(y * degree)) / degree; }

PlanePoint planePoint(const Vec3& v, double nearX) {
  const double lng = std::atan2(v.y, v.x) / degree;
  return {nearX + longitudeStep(nearX, lng), mercatorDegrees(v.z)};
}

double distanceToSegment(const PlanePoint& p, const PlanePoint& a, const PlanePoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

Vec3 midpoint(const Vec3& a, const Vec3& b) {
  const Vec3 s{a.x + b.x, a.y + b.y, a.z + b.z};
  const double n = std::sqrt(dot(s, s));
  return {s.x / n, s.y / n, s.z / n};
}

// Appends the points after p0 up to p1 (included) of the arc from p0 to p1 (less than half a
// circle), halving it until each chord is within the tolerance of the arc's midpoint.
void densify(const Vec3& p0, const PlanePoint& q0, const Vec3& p1, const PlanePoint& q1, int depth, double tolerance,
             std::vector<Vec3>& out) {
  const bool untested = dot(p0, p1) < longestUntested;
  if (!untested) {
    if (depth >= deepest) {
      out.push_back(p1);
      return;
    }
  }
  const Vec3 m = midpoint(p0, p1);
  const PlanePoint qm = planePoint(m, q0.x);
  if (!untested && distanceToSegment(qm, q0, q1) <= tolerance) {
    out.push_back(p1);
    return;
  }
  const int next = untested ? 0 : depth + 1;
  densify(p0, q0, m, qm, next, tolerance, out);
  densify(m, qm, p1, q1, next, tolerance, out);
}

bool finitePlace(const LatLng& p) { return std::isfinite(p.first) && std::isfinite(p.second); }

LatLng normalised(const LatLng& p) { return {std::clamp(p.first, -90.0, 90.0), wrapLongitude(p.second)}; }

// Cuts a path whose longitudes lie within [-180, 180] where it crosses +-180, following each step
// the shorter way round; the cut's latitude is taken on the straight Mercator line of the step.
std::vector<LatLngPiece> cutAtAntimeridian(const std::vector<LatLng>& points) {
  std::vector<LatLngPiece> pieces;
  if (points.size() < 2) return pieces;
  LatLngPiece current{points.front()};
  double offset = 0.0;  // the current piece shows unwrapped longitudes minus this
  double u0 = points.front().second;
  double y0 = mercatorDegrees(std::sin(points.front().first * degree));
  for (size_t i = 1; i < points.size(); ++i) {
    double u1 = u0 + longitudeStep(points[i - 1].second, points[i].second);
    // A place on the meridian stays on it, not a rounding error beyond it.
    for (double side : {-1.0, 1.0})
      if (std::fabs(u1 - (offset + 180.0 * side)) < 1e-9) u1 = offset + 180.0 * side;
    const double y1 = mercatorDegrees(std::sin(points[i].first * degree));
    while (u1 - offset > 180.0 || u1 - offset < -180.0) {
      const double side = u1 - offset > 180.0 ? 1.0 : -1.0;
      const double boundary = offset + 180.0 * side;
      const double t = (boundary - u0) / (u1 - u0);
      const double lat = t <= 0.0 ? points[i - 1].first : latitudeOfMercator(y0 + t * (y1 - y0));
      const LatLng out{lat, 180.0 * side}, in{lat, -180.0 * side};
      if (current.back() != out) current.push_back(out);
      if (current.size() >= 2) pieces.push_back(std::move(current));
      current = LatLngPiece{in};
      offset += 360.0 * side;
    }
    // The place's own longitude where it is the same (it differs only by the side of +-180).
    const double lng = std::fabs(points[i].second - (u1 - offset)) < 1e-6 ? points[i].second : u1 - offset;
    LatLng p{points[i].first, lng};
    if (i + 1 == points.size() || p != current.back()) current.push_back(p);
    u0 = u1;
    y0 = y1;
  }
  if (current.size() >= 2) pieces.push_back(std::move(current));
  return pieces;
}

// Where the chord from p to q crosses the half-plane of longitude 180, appends the point of the
// circle there (the chord lies in the circle's plane, so the point is exactly on the circle), at
// +180 or -180 on p's side. The cut at the meridian then falls on the circle, not on a chord.
void addMeridianCrossing(const Vec3& p, const Vec3& q, std::vector<LatLng>& out) {
  // An end on the meridian itself (within rounding) is its own cut.
  const double onMeridian = 1e-12;
  if (!((p.y > onMeridian && q.y < -onMeridian) || (p.y < -onMeridian && q.y > onMeridian))) return;
  const double t = p.y / (p.y - q.y);
  const double x = p.x + t * (q.x - p.x), z = p.z + t * (q.z - p.z);
  if (x >= 0) return;  // crossing longitude 0
  out.push_back({std::atan2(z, -x) / degree, p.y > 0 ? 180.0 : -180.0});
}

// The points of the great circle from a to b, ends included, or the two ends when there is no
// unique circle (equal or antipodal places).
void greatCirclePoints(const LatLng& a, const LatLng& b, double tolerance, std::vector<LatLng>& out) {
  const Vec3 va = unitVector(a), vb = unitVector(b);
  if (out.empty() || out.back() != a) out.push_back(a);
  if (a == b || antipodal(a, b)) {
    out.push_back(b);
    return;
  }
  std::vector<Vec3> arc;
  const PlanePoint qa = planePoint(va, a.second);
  densify(va, qa, vb, planePoint(vb, qa.x), 0, tolerance, arc);
  arc.pop_back();  // b itself, written exactly below
  Vec3 previous = va;
  for (const Vec3& v : arc) {
    addMeridianCrossing(previous, v, out);
    out.push_back(place(v));
    previous = v;
  }
  addMeridianCrossing(previous, vb, out);
  out.push_back(b);
}

}  // namespace

bool antipodal(const LatLng& a, const LatLng& b) {
  const Vec3 va = unitVector(a), vb = unitVector(b);
  const Vec3 s{va.x + vb.x, va.y + vb.y, va.z + vb.z};
  return dot(s, s) < 1e-18;
}

double deviationForZoom(double zoom) { return 180.0 / (256.0 * std::pow(2.0, zoom)); }

std::vector<LatLngPiece> greatCirclePath(const LatLng& a, const LatLng& b, double maxDeviationDegrees) {
  return greatCirclePath(std::vector<LatLng>{a, b}, maxDeviationDegrees);
}

std::vector<LatLngPiece> greatCirclePath(const std::vector<LatLng>& places, double maxDeviationDegrees) {
  if (places.size() < 2 || !(maxDeviationDegrees > 0)) return {};
  for (const LatLng& p : places)
    if (!finitePlace(p)) return {};
  std::vector<LatLng> points;
  for (size_t i = 1; i < places.size(); ++i) {
    const LatLng a = normalised(places[i - 1]), b = normalised(places[i]);
    greatCirclePoints(a, b, maxDeviationDegrees, points);
  }
  if (points.size() == 1) points.push_back(points.front());
  auto pieces = cutAtAntimeridian(points);
  // Equal places: one piece of the two places, not nothing.
  if (pieces.empty()) pieces.push_back(LatLngPiece{points.front(), points.back()});
  return pieces;
}

std::vector<LatLngPiece> shortestStraightPath(const LatLng& a, const LatLng& b) {
  return shortestStraightPath(std::vector<LatLng>{a, b});
}

std::vector<LatLngPiece> shortestStraightPath(const std::vector<LatLng>& places) {
  if (places.size() < 2) return {};
  std::vector<LatLng> points;
  for (const LatLng& p : places) {
    if (!finitePlace(p)) return {};
    points.push_back(normalised(p));
  }
  auto pieces = cutAtAntimeridian(points);
  if (pieces.empty()) pieces.push_back(LatLngPiece{points.front(), points.back()});
  return pieces;
}

}  // namespace orv
