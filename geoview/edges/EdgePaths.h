#pragma once
// The paths the geographic view draws its edges along, given to the graph's renderer as its
// edge path function; and the copies of the world the web map shows, given as its world copies.
//
// In the Mercator plane (the map types and Polygon; one unit is half a degree of longitude,
// the world spans x from -360 to 360) a "great-circle" edge follows the great circle from end
// to bend to end, densified to half a screen pixel at the zoom level of the camera, and cut at
// the 180th meridian; a "shortest" edge is straight the shorter way across it. On the globe a
// "great-circle" edge is a globeArc. Everything else is left to the renderer's own drawing,
// which is "straight". The layout is only read.
//
// The densification follows the zoom by whole levels (powers of two of the camera's pixels per
// unit): follow() asks the renderer for new paths only when the level changes, not every frame.
// Past coarseLevel the fine detail is kept to a region around the view, twice its size each
// way, and the rest of each path to the detail of coarseLevel; a pan that leaves the region
// asks for new paths too (so the work of a zoom change stays about the same at every zoom).

#include <vector>

#include "geoview/edges/EdgeMode.h"
#include "geoview/edges/greatCircle.h"
#include "orvel/core/Elements.h"
#include "orvel/core/Vector.h"

namespace orv {

class Camera;
class GlGraphInputData;

class EdgePaths {
 public:
  // The finest level followed: web map zoom 14, where the single precision of the drawn plane
  // points is itself about half a pixel. Deeper zooms keep the paths of zoom 14.
  static constexpr int finestLevel = 14;
  // The deepest level densified over the whole world.
  static constexpr int coarseLevel = 3;

  EdgeMode mode() const { return edgeMode; }
  bool onGlobe() const { return globe; }
  // The deviation the plane paths are densified to, in degrees (see greatCircle.h).
  double deviation() const;

  // Draws input's edges in this mode on the plane or the globe from now on (installs the path
  // function when input has none; this object must then outlive input's drawing). input may be
  // null: only the setting is kept.
  void setMode(EdgeMode mode, bool onGlobe, GlGraphInputData* input);

  // Follows the camera's zoom level and, over a map that repeats the world (the web map), the
  // x range of the plane the camera shows: the copies of the world in view become input's
  // world copies (none when the copy at 0 is the only one in view).
  void follow(GlGraphInputData* input, const Camera& camera, bool repeatedWorld);

  // The edge path function (see GlGraphInputData::EdgePath).
  bool path(const Coord& source, const std::vector<Coord>& bends, const Coord& target,
            std::vector<std::vector<Coord>>& pieces) const;

  // The plane offsets (multiples of 720) of the copies of the world that overlap the x range
  // from x0 to x1.
  static std::vector<float> copiesInView(double x0, double x1);
  // The zoom level of pixelsPerUnit pixels per plane unit: the web map zoom of that scale,
  // rounded up, within 0 to finestLevel.
  static int levelOf(double pixelsPerUnit);

 private:
  EdgeMode edgeMode = EdgeMode::Straight;
  bool globe = false;
  int level = 0;
  bool detailed = false;  // whether the fine detail is kept to the region
  DetailRegion region{};
};

}  // namespace orv
