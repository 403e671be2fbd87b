#pragma once
// A filled polygon made of several rings (contours): outer rings, holes, islands in holes.
//
// The fill follows the even-odd rule over all rings, whatever their orientation; each ring's
// outline is drawn closed. Rings of one or two points add no area (a point or a segment of
// outline). The fill is tessellated once, when first drawn after the contours change.

#include <string>
#include <vector>

#include "orvel/core/Color.h"
#include "orvel/ogl/GlSimpleEntity.h"

namespace orv {

class GlComplexPolygon : public GlSimpleEntity {
 public:
  // polygonEdgesType 0 joins the points by straight segments (the only kind drawn; other values
  // are kept and drawn straight too). textureName, when not empty, is mapped over the box.
  GlComplexPolygon(const std::vector<std::vector<Coord>>& contours, const Color& fillColor, const Color& outlineColor,
                   int polygonEdgesType = 0, const std::string& textureName = std::string());
  ~GlComplexPolygon() override;

  // The contours as given (the polygon's list of rings).
  const std::vector<std::vector<Coord>>& getPolygonSides() const { return contours; }
  void setPolygonSides(const std::vector<std::vector<Coord>>& rings);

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

  // The fill triangles, three points each (tessellates when needed).
  const std::vector<float>& getTriangles();

  void draw(float lod, Camera* camera) override;
  // Hit by the filled area: inside an odd number of rings of three points or more.
  bool pick(float x, float y, const Camera& camera, float& depth) override;

 private:
  void tessellate();
  void releaseBuffers();

  std::vector<std::vector<Coord>> contours;
  Color fillColor, outlineColor;
  int edgesType;
  std::string textureName;
  bool filled = true, outlined = true;
  float outlineSize = 1.f;

  bool tessellated = false;
  std::vector<float> triangles;  // x, y, z per vertex
  std::vector<float> outline;    // segment end points, x, y, z each
  std::vector<float> dots;       // single-point rings
  bool uploaded = false;
  unsigned fillVbo = 0, outlineVbo = 0;
};

}  // namespace orv
