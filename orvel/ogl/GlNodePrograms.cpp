#include "orvel/ogl/GlNodePrograms.h"

#include <QOpenGLShaderProgram>

#include <map>
#include <memory>

#include "orvel/ogl/GlyphManager.h"

namespace orv {

namespace {

constexpr int GlyphCount = GlyphManager::Count;

// Both stages are compiled after a header that configures them:
//   ONE_SHAPE  the only glyph id drawn, or -1 when several are (the id then comes per vertex);
//   BORDER     1 when a border can show; QUAD 1 for quads, 0 for point sprites;
//   USE_<GLYPH> true when that glyph is drawn, so the compiler drops the code of the others.
// Both also start with the varyings: vInfo holds the glyph extent on x and y (the larger is 1),
// half its smaller side in pixels and the border width in pixels.
const char* glyphVaryings = R"(
#if QUAD
varying vec2 vCoord;
#endif
#if BORDER
varying vec4 vBorder;
#endif
#if ONE_SHAPE < 0
varying float vShape;
#endif
varying vec4 vColor;
varying vec4 vInfo;
)";

const char* glyphVertexShader = R"(
attribute vec3 aPos;
attribute vec2 aSize;
attribute vec4 aColor;
#if BORDER
attribute vec4 aBorder;
#endif
#if BORDER || ONE_SHAPE < 0
attribute vec2 aMisc;
#endif
#if QUAD
attribute vec2 aCorner;
#endif
uniform float uScale;
uniform float uPerspective;
uniform float uMaxPoint;
uniform float uQuadScale;
uniform vec4 uRestOn;
void main() {
  float m = max(aSize.x, aSize.y);
  vec4 eye = gl_ModelViewMatrix * vec4(aPos, 1.0);
  float scale = uPerspective > 0.5 ? uScale / max(-eye.z, 1e-6) : uScale;
  if (uRestOn.w > 0.0) {
    // A glyph faces the eye: brought towards it along the line of sight (so that it is drawn at
    // the same place and size), it clears the tangent plane of the surface under it once
    // its radius times the tangent of the angle between the surface and the line of sight.
    vec3 outward = aPos - uRestOn.xyz;
    float l = length(outward);
    if (l > 0.0 && abs(l - uRestOn.w) < 0.01 * uRestOn.w) {
      vec3 normal = normalize(gl_NormalMatrix * outward);
      vec3 toEye = normalize(-eye.xyz);
      float c = dot(normal, toEye);
      if (c > 0.0) eye.xyz += toEye * (0.5 * m * uQuadScale * min(sqrt(max(1.0 - c * c, 0.0)) / c, 8.0));
    }
  }
  float px = m * scale;
  float size = max(px, 1.0);
  vec2 extent = m > 0.0 ? aSize / m : vec2(1.0);
  vColor = aColor;
  vInfo = vec4(extent, 0.5 * size * min(extent.x, extent.y), 0.0);
#if BORDER
  vBorder = aBorder;
  vInfo.w = aMisc.y;
#endif
#if ONE_SHAPE < 0
  vShape = aMisc.x;
#endif
#if QUAD
  vCoord = aCorner;
  eye.xy += aCorner * 0.5 * aSize * uQuadScale;
  gl_Position = gl_ProjectionMatrix * eye;
  gl_PointSize = 1.0;
#else
  gl_Position = (m <= 0.0 || px > uMaxPoint) ? vec4(2.0, 2.0, 2.0, 1.0) : gl_ProjectionMatrix * eye;
  gl_PointSize = size;
#endif
}
)";

const char* glyphFragmentShader = R"(
uniform float uOpacity;
void main() {
#if QUAD
  vec2 q = vCoord;
#else
  vec2 q = (vec2(gl_PointCoord.x, 1.0 - gl_PointCoord.y) * 2.0 - 1.0) / vInfo.xy;
#endif
#if ONE_SHAPE >= 0
  const int shape = ONE_SHAPE;
#else
  int shape = int(vShape + 0.5);
#endif
  float sd;
  if ((USE_SQUARE || USE_CUBE) && (shape == 1 || shape == 5)) sd = max(abs(q.x), abs(q.y)) - 1.0;
  else if (USE_TRIANGLE && shape == 2) sd = max(-q.y - 1.0, (2.0 * abs(q.x) + q.y - 1.0) / 2.2360679);
  else if (USE_DIAMOND && shape == 3) sd = (abs(q.x) + abs(q.y) - 1.0) * 0.70710678;
  else sd = length(q) - 1.0;
  float hpx = vInfo.z;
  float dpx = sd * max(hpx, 0.5);
  float alpha = clamp(0.5 - dpx, 0.0, 1.0);
  if (alpha <= 0.0) discard;
  vec4 c = vColor;
  if (USE_SPHERE && shape == 4) {
    vec3 n = vec3(q, sqrt(max(0.0, 1.0 - dot(q, q))));
    vec3 l = normalize(vec3(-0.4, 0.5, 0.8));
    float diffuse = max(dot(n, l), 0.0);
    float spec = pow(max(dot(n, normalize(l + vec3(0.0, 0.0, 1.0))), 0.0), 24.0);
    c.rgb = min(c.rgb * (0.3 + 0.7 * diffuse) + vec3(0.35 * spec), vec3(1.0));
  } else if (USE_CUBE && shape == 5) {
    float bx = 1.0 - abs(q.x), by = 1.0 - abs(q.y);
    float f = 0.9;
    if (min(bx, by) < 0.22) f = by < bx ? (q.y > 0.0 ? 1.2 : 0.55) : (q.x < 0.0 ? 1.05 : 0.7);
    c.rgb = min(c.rgb * f, vec3(1.0));
  }
#if BORDER
  if (shape != 4 && vInfo.w > 0.0 && hpx > 2.0 * vInfo.w + 1.0) {
    float inner = clamp(-dpx - vInfo.w + 0.5, 0.0, 1.0);
    c = mix(vBorder, c, inner);
  }
#endif
  gl_FragColor = vec4(c.rgb, c.a * alpha * uOpacity);
}
)";

const char* dotVertexShader = R"(
#version 120
attribute vec3 aPos;
attribute vec2 aSize;
attribute vec4 aColor;
uniform float uScale;
uniform float uOpacity;
varying vec4 vColor;
void main() {
  float m = max(aSize.x, aSize.y);
  vColor = vec4(aColor.rgb, aColor.a * uOpacity);
  gl_Position = m <= 0.0 ? vec4(2.0, 2.0, 2.0, 1.0) : gl_ModelViewProjectionMatrix * vec4(aPos, 1.0);
  gl_PointSize = max(m * uScale, 1.0);
}
)";

const char* dotFragmentShader = R"(
#version 120
varying vec4 vColor;
void main() { gl_FragColor = vColor; }
)";

const char* edgeVertexShader = R"(
#version 120
attribute vec3 aPos;
attribute vec4 aColor;
uniform float uOpacity;
varying vec4 vColor;
void main() {
  vColor = vec4(aColor.rgb, aColor.a * uOpacity);
  gl_Position = gl_ModelViewProjectionMatrix * vec4(aPos, 1.0);
}
)";

QByteArray glyphHeader(unsigned glyphs, bool borders, bool quads) {
  static const char* names[] = {"CIRCLE", "SQUARE", "TRIANGLE", "DIAMOND", "SPHERE", "CUBE"};
  static_assert(sizeof(names) / sizeof(*names) == GlyphCount, "a macro name per glyph");
  int one = -1, count = 0;
  QByteArray h = "#version 120\n";
  for (int i = 0; i < GlyphCount; ++i) {
    const bool used = glyphs & (1u << i);
    if (used) {
      one = i;
      ++count;
    }
    h += QByteArray("#define USE_") + names[i] + (used ? " true\n" : " false\n");
  }
  h += "#define ONE_SHAPE " + QByteArray::number(count == 1 ? one : -1) + "\n";
  h += QByteArray("#define BORDER ") + (borders ? "1\n" : "0\n");
  h += QByteArray("#define QUAD ") + (quads ? "1\n" : "0\n");
  return h;
}

std::unique_ptr<GlNodeProgram> link(const QByteArray& vertex, const QByteArray& fragment) {
  auto prog = std::make_unique<QOpenGLShaderProgram>();
  prog->addShaderFromSourceCode(QOpenGLShader::Vertex, vertex);
  prog->addShaderFromSourceCode(QOpenGLShader::Fragment, fragment);
  // Attribute 0 aliases the fixed-function vertex: it must be the position.
  const char* names[] = {"aPos", "aSize", "aColor", "aBorder", "aMisc", "aCorner"};
  for (int i = 0; i < 6; ++i) prog->bindAttributeLocation(names[i], i);
  if (!prog->link()) {
    qWarning("node shader: %s", qPrintable(prog->log()));
    return nullptr;
  }
  // Programs live in the shared context until the process ends: they are never deleted.
  auto p = std::make_unique<GlNodeProgram>();
  p->scale = prog->uniformLocation("uScale");
  p->perspective = prog->uniformLocation("uPerspective");
  p->maxPoint = prog->uniformLocation("uMaxPoint");
  p->quadScale = prog->uniformLocation("uQuadScale");
  p->opacity = prog->uniformLocation("uOpacity");
  p->restOn = prog->uniformLocation("uRestOn");
  p->program = prog.release();
  return p;
}

}  // namespace

namespace GlNodePrograms {

const GlNodeProgram* glyphs(unsigned glyphs, bool borders, bool quads) {
  // A program that failed to link stays null: it is not tried again every frame. The table is
  // never destroyed, as its programs are never deleted: they stay reachable until the end.
  static auto& programs = *new std::map<unsigned, std::unique_ptr<GlNodeProgram>>;
  glyphs &= (1u << GlyphCount) - 1;
  if (!glyphs) glyphs = 1u << GlyphManager::Circle;
  const unsigned key = glyphs | (borders ? 1u << GlyphCount : 0) | (quads ? 2u << GlyphCount : 0);
  auto it = programs.find(key);
  if (it == programs.end()) {
    const QByteArray header = glyphHeader(glyphs, borders, quads) + glyphVaryings;
    it = programs.emplace(key, link(header + glyphVertexShader, header + glyphFragmentShader)).first;
  }
  return it->second.get();
}

const GlNodeProgram* dots() {
  static const GlNodeProgram* const program = link(dotVertexShader, dotFragmentShader).release();
  return program;
}

const GlNodeProgram* edges() {
  static const GlNodeProgram* const program = link(edgeVertexShader, dotFragmentShader).release();
  return program;
}

}  // namespace GlNodePrograms

}  // namespace orv
