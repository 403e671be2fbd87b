/*
 * Draws a sphere by scaling, turning and moving one unit mesh that all spheres share, and picks it
 * with an exact ray test. The mesh is built in a vertex buffer at the first draw, so drawing needs
 * a current OpenGL context. Drawing brackets its lighting and matrix changes with pushes and pops,
 * while picking needs only the camera.
 */
#include "orvel/ogl/GlSphere.h"

#include <cmath>
#include <vector>

#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlFunctions.h"
#include "orvel/ogl/GlTextureManager.h"

namespace orv {

namespace {

// One unit sphere shared by every GlSphere: position (= normal) and texture coordinates.
struct UnitSphere {
  unsigned vbo = 0;
  int count = 0;
};

// Builds the mesh on the first call and returns the same one afterwards; a nonzero vbo marks it as
// built.
UnitSphere& unitSphere(QOpenGLFunctions* f) {
  static UnitSphere s;
  if (s.vbo) return s;
  const int stacks = 64, slices = 128;
  std::vector<float> data;  // x, y, z, s, t per vertex, as triangle strips joined into triangles
  auto vertex = [&](int i, int j) {
    const double t = double(i) / stacks, sCoord = double(j) / slices;
    const double lat = (t - 0.5) * M_PI;
    const double az = (-M_PI + 2 * M_PI * sCoord) - M_PI / 2;  // texture longitude minus 90 degrees
    data.insert(data.end(), {float(std::cos(lat) * std::cos(az)), float(std::cos(lat) * std::sin(az)), float(std::sin(lat)),
                             float(sCoord), float(t)});
  };
  for (int i = 0; i < stacks; ++i)
    for (int j = 0; j < slices; ++j) {
      // Two triangles per cell, counter-clockwise seen from outside, because draw() culls back
      // faces. The 64 by 128 cells give 49152 vertices. In the rows at the poles one triangle of
      // each cell collapses to no area.
      vertex(i, j);
      vertex(i, j + 1);
      vertex(i + 1, j + 1);
      vertex(i, j);
      vertex(i + 1, j + 1);
      vertex(i + 1, j);
    }
  f->glGenBuffers(1, &s.vbo);
  f->glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
  f->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  f->glBindBuffer(GL_ARRAY_BUFFER, 0);
  // Five floats make one vertex, matching the stride given to the pointers in draw().
  s.count = int(data.size() / 5);
  return s;
}

}  // namespace

GlSphere::GlSphere(const Coord& c, float r, const std::string& texture, int alpha, float rx, float ry, float rz)
    : center(c), radius(r), textureName(texture), color(255, 255, 255, alpha), rotation(rx, ry, rz) {
  updateBox();
}

GlSphere::GlSphere(const Coord& c, float r, const Color& col, float rx, float ry, float rz)
    : center(c), radius(r), color(col), rotation(rx, ry, rz) {
  updateBox();
}

void GlSphere::updateBox() {
  const Coord h(radius, radius, radius);
  // The box needs only centre and radius, since turning a sphere does not change its extent.
  boundingBox = BoundingBox(center - h, center + h);
}

void GlSphere::draw(float, Camera*) {
  QOpenGLFunctions* f = detail::glf();
  if (!f || radius <= 0) return;
  const UnitSphere& s = unitSphere(f);
  glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT);
  // A light from above the viewer's left shoulder, fixed to the eye.
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // OpenGL transforms a light position by the modelview matrix current at the call, so the
  // identity keeps the light fixed to the eye. Its fourth component of 0 makes it a direction
  // rather than a point.
  glLoadIdentity();
  const GLfloat lightPos[4] = {-0.3f, 0.4f, 1.f, 0.f}, diffuse[4] = {0.75f, 0.75f, 0.75f, 1.f}, ambient[4] = {0.35f, 0.35f, 0.35f, 1.f};
  glLightfv(GL_LIGHT0, GL_POSITION, lightPos);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glPopMatrix();
  glPushMatrix();
  // The rightmost factor acts first: scale, then the turns about x, y and z, then the move to the
  // centre.
  const Mat4 model = Mat4::translation(center[0], center[1], center[2]) * Mat4::rotation(rotation[2], 0, 0, 1) *
                     Mat4::rotation(rotation[1], 0, 1, 0) * Mat4::rotation(rotation[0], 1, 0, 0) *
                     Mat4::scale(radius, radius, radius);
  glMultMatrixd(model.m.data());
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  // The scale by the radius also changes the length of the normals; without this the brightness
  // would depend on the radius.
  glEnable(GL_NORMALIZE);
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  // A texture that cannot be activated leaves the sphere drawn in its plain colour.
  const bool textured = !textureName.empty() && GlTextureManager::getInst().activateTexture(textureName);
  glColor4ub(color.r, color.g, color.b, color.a);
  f->glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(3, GL_FLOAT, 5 * sizeof(float), nullptr);
  // On a unit sphere centred at the origin the position is also the normal, so both pointers read
  // the same three floats.
  glNormalPointer(GL_FLOAT, 5 * sizeof(float), nullptr);
  if (textured) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 5 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  }
  glDrawArrays(GL_TRIANGLES, 0, s.count);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  f->glBindBuffer(GL_ARRAY_BUFFER, 0);
  if (textured) GlTextureManager::getInst().deactivateTexture();
  glPopMatrix();
  glPopAttrib();
}

bool GlSphere::pick(float x, float y, const Camera& camera, float& depth) {
  // The ray runs from the pixel's point at screen depth 0 to the one at depth 1.
  const Coord a = camera.screenTo3DWorld(Coord(x, y, 0.f)), b = camera.screenTo3DWorld(Coord(x, y, 1.f));
  const Coord d = (b - a).normalized(), oc = a - center;
  const double bq = oc.dotProduct(d), cq = oc.dotProduct(oc) - double(radius) * radius;
  const double disc = bq * bq - cq;
  if (disc < 0) return false;
  // With d of length 1 the hits solve t² + 2·bq·t + cq = 0. Starting 5 units before the centre of
  // a sphere of radius 1 and aiming at it, bq = -5, cq = 24 and disc = 1, so the near hit is at t
  // = 4. A negative near hit means the ray starts past it, and the far one is tried.
  double t = -bq - std::sqrt(disc);
  if (t < 0) t = -bq + std::sqrt(disc);
  if (t < 0) return false;
  depth = camera.worldTo2DScreen(a + d * float(t))[2];
  return true;
}

}  // namespace orv
