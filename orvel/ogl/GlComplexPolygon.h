#pragma once
// A filled polygon made of several rings (contours): outer rings, holes, islands in holes.
//
// The fill follows the even-odd rule over all rings, whatever their orientation; each ring's
// outline is drawn closed. Rings of one or two points add no area (a point or a segment of
// outline).
//
// The fill is tessellated once for each set of contours, on a worker thread, from the moment the
// polygon is made or its contours change: until the triangles are ready, draw() shows the rings'
// outline alone (in the outline colour, or in the fill colour when no outline is drawn), and once
// they are, the scenes holding the polygon are asked for a redraw. The polygon belongs to the
// application object's thread; destroying or changing it while its tessellation runs is safe
// (the stale result is dropped).

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "orvel/core/Color.h"
#include "orvel/ogl/GlSimpleEntity.h"

namespace orv {

namespace detail {
class PolygonTessellation;
}

class GlComplexPolygon : public GlSimpleEntity {
 public:
  // polygonEdgesType 0 joins the points by straight segments (the only kind drawn; other values
  // are kept and drawn straight too). textureName, when not empty, is mapped over the box.
  GlComplexPolygon(const std::vector<std::vector<Coord>>& contours, const Color& fillColor, const Color& outlineColor,
                   int polygonEdgesType = 0, const std::string& textureName = std::string());
  // The same, taking the contours over without a copy.
  GlComplexPolygon(std::vector<std::vector<Coord>>&& contours, const Color& fillColor, const Color& outlineColor,
                   int polygonEdgesType = 0, const std::string& textureName = std::string());
  ~GlComplexPolygon() override;

  // The contours as given (the polygon's list of rings).
  const std::vector<std::vector<Coord>>& getPolygonSides() const { return *contours; }
  // New contours start a new tessellation; the same contours again change nothing.
  void setPolygonSides(const std::vector<std::vector<Coord>>& rings);
  void setPolygonSides(std::vector<std::vector<Coord>>&& rings);

  const Color& getFillColor() const { return fillColor; }
  void setFillColor(const Color& c) { fillColor = c; }
  const Color& getOutlineColor() const { return outlineColor; }
  void setOutlineColor(const Color& c) { outlineColor = c; }
  const std::string& getTextureName() const { return textureName; }
  void setTextureName(const std::string& name) { textureName = name; }
  int getPolygonEdgesType() const { return edgesType; }
  bool getFillMode() const { return filled; }
  void setFillMode(bool f) { filled = f; }
  bool getOutlineMode() const { return outlined; }
  void setOutlineMode(bool o) { outlined = o; }
  float getOutlineSize() const { return outlineSize; }
  void setOutlineSize(float pixels) { outlineSize = pixels; }

  // The fill triangles, three points each; waits for the tessellation when it is not over.
  const std::vector<float>& getTriangles();
  // Whether the fill triangles of the current contours are ready (draw() then fills).
  bool isTessellated() const;
  // Blocks until every polygon's tessellation queued or running is over; the next draw() of each
  // polygon then fills it.
  static void waitForTessellations();
  // How many tessellations have run since the program started.
  static std::size_t tessellationCount();

  void draw(float lod, Camera* camera) override;
  // Hit by the filled area: inside an odd number of rings of three points or more.
  bool pick(float x, float y, const Camera& camera, float& depth) override;

 private:
  void takeSides(std::shared_ptr<const std::vector<std::vector<Coord>>> rings);
  void buildOutline();
  void takeTessellation();
  void tessellationFinished();
  void releaseBuffers();

  // Shared with the running tessellation, which may outlive the polygon.
  std::shared_ptr<const std::vector<std::vector<Coord>>> contours;
  Color fillColor, outlineColor;
  int edgesType;
  std::string textureName;
  bool filled = true, outlined = true;
  float outlineSize = 1.f;

  std::shared_ptr<detail::PolygonTessellation> pending;  // null once the triangles are taken
  std::vector<float> triangles;  // x, y, z per vertex
  std::vector<float> outline;    // segment end points, x, y, z each
  std::vector<float> dots;       // single-point rings
  bool fillUploaded = false, outlineUploaded = false;
  unsigned fillVbo = 0, outlineVbo = 0;
};

}  // namespace orv
