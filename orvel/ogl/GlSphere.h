#pragma once
// A lit sphere, plain or wrapped in an equirectangular texture.
//
// Texture mapping: s runs from longitude -180 to 180 degrees, t from the south pole (0) to the
// north pole (1); the sphere's own north pole is its local +z and the texture's prime meridian
// (s = 0.5) faces its local -y. The sphere is turned by rotX, then rotY, then rotZ degrees
// about the world axes: with rotZ = 90 the prime meridian faces +x and longitude 90 east faces
// +y, the usual globe orientation.

#include <string>

#include "orvel/core/Color.h"
#include "orvel/ogl/GlSimpleEntity.h"

namespace orv {

class GlSphere : public GlSimpleEntity {
 public:
  GlSphere(const Coord& center, float radius, const std::string& textureName = std::string(), int alpha = 255,
           float rotX = 0.f, float rotY = 0.f, float rotZ = 0.f);
  // A plain sphere of one colour.
  GlSphere(const Coord& center, float radius, const Color& color, float rotX = 0.f, float rotY = 0.f, float rotZ = 0.f);

  const Coord& getCenter() const { return center; }
  float getRadius() const { return radius; }
  const std::string& getTexture() const { return textureName; }
  void setTexture(const std::string& name) { textureName = name; }
  const Color& getColor() const { return color; }
  void setColor(const Color& c) { color = c; }

  void draw(float lod, Camera* camera) override;
  bool pick(float x, float y, const Camera& camera, float& depth) override;
  bool occludes() const override { return color.a == 255; }

 private:
  void updateBox();
  Coord center;
  float radius;
  std::string textureName;
  Color color;
  Coord rotation;
};

}  // namespace orv
