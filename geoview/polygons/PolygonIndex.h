#pragma once
// Answers "which polygons of a map contain this plane point" for the "Map to polygon" command,
// fast on maps of hundreds of thousands of points and with exactly the answers of the plain rule.
//
// The rule, per polygon in the order given (the map's name order):
//  - the polygon is a candidate when its bounding box contains the point (borders included);
//  - each of its contours with at least two points is an open chain: segments join point k and
//    point k + 1, none joins the last point back to the first (a contour whose last point repeats
//    its first is tested whole);
//  - a segment (a, b) takes part when b.y < p.y <= a.y or a.y < p.y <= b.y, and p.x >= b.x or
//    p.x >= a.x; it then flips the contour's flag when
//    p.x > b.x + (p.y - b.y) / (a.y - b.y) * (a.x - b.x) (single precision);
//  - a polygon without hole rings contains the point when some contour ends with its flag set:
//    each contour counts alone, so overlapping rings do not cancel out;
//  - a polygon with at least one hole ring (a .poly "!" section) contains the point when an odd
//    number of its contours, holes and outer rings alike, end with their flags set: a point in a
//    hole is outside, a point in an island inside a hole is inside again.
// A point can lie in several polygons. contourContainsPlain() and polygonsContainingPlain()
// apply the rule directly and serve as the reference. The index gives the same answers with a
// grid of contours and, per contour, bands of segments by y: a contour whose first and last
// points have the same y flips its flag an even number of times for a point to the right of all
// its segments, so only contours near the point and contours left open need testing.
//
// polygonMapping.h's mapNodesToPolygons() runs "Map to polygon" with it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geoview/polygons/polygonData.h"
#include "orvel/ogl/BoundingBox.h"

namespace orv {

// The even-odd rule above for one contour; false for fewer than two points.
bool contourContainsPlain(const Contour& contour, const Coord& p);

// One polygon as the index sees it: its contours, its bounding box, and whether it has a hole
// ring (then it contains a point by parity over all its contours).
struct IndexedPolygon {
  const Contours* contours = nullptr;  // must outlive the index
  BoundingBox box;
  bool hasHoles = false;
};

// The box of every point of every contour, as a polygon entity computes its own.
BoundingBox contoursBoundingBox(const Contours& contours);

// The plain rule: the indices of the polygons containing p, ascending.
std::vector<std::size_t> polygonsContainingPlain(const std::vector<IndexedPolygon>& polygons, const Coord& p);

class PolygonIndex {
 public:
  // The contours are copied into the index; the polygons' order is the matching order.
  explicit PolygonIndex(const std::vector<IndexedPolygon>& polygons);

  std::size_t size() const { return polygons.size(); }

  // The indices of the polygons containing p, ascending.
  std::vector<std::size_t> containing(const Coord& p) const;
  void containing(const Coord& p, std::vector<std::size_t>& out) const;

  // The centre of the bounding box of polygon i's first contour (of its box when it has no
  // contour), where a matched node is moved.
  Coord firstContourCenter(std::size_t i) const { return polygons[i].firstCenter; }

 private:
  struct Chain {
    std::uint32_t polygon;
    std::uint32_t firstPoint, pointCount;
    float minX, maxX, minY, maxY;
    // Beyond this x (to the right of every segment, with room for rounding) each segment that
    // takes part surely flips the flag.
    double rightOfAll;
    bool open;                           // first.y != last.y: odd crossings can remain on its right
    std::uint32_t bandCount, firstBand;  // bandCount 0: no segment can take part
    double scale;                        // bands per plane unit of y
  };
  struct Poly {
    BoundingBox box;
    Coord firstCenter;
    bool parity;  // has a hole ring: contains by parity over its chains
  };

  void addChain(std::uint32_t polygon, const Contour& contour);
  bool chainContains(const Chain& c, float px, float py) const;
  int gridCell(double v, int axis) const;
  void buildGrid();

  std::vector<Poly> polygons;
  std::vector<Chain> chains;  // grouped by polygon, in polygon order
  std::vector<float> xs, ys;
  std::vector<std::uint32_t> bandStarts;  // per chain, bandCount + 1 offsets into bandSegments
  std::vector<std::uint32_t> bandSegments;

  // A grid over the union of the boxes. Each cell lists, in chain order, the chains that can
  // flip their flag for a point of the cell: a closed chain where its box (widened to the right
  // by the rounding room) touches the cell, an open one wherever it may lie left of the point
  // inside its polygon's box. A chain left out of a cell ends with its flag clear for every point
  // of the cell inside its polygon's box, so parity over the listed chains is parity over all.
  BoundingBox all;
  int gridSize = 0;
  double gridScale[2] = {0, 0};
  std::vector<std::uint32_t> cellStarts, cellChains;
};

}  // namespace orv
