#pragma once
// The GLSL programs node glyphs are drawn with.
//
// A glyph program is compiled for what the nodes of a frame need: the glyph shapes in use,
// whether any border can show at the current scale, points or quads. A software rasteriser runs
// every branch of a shader for every fragment and interpolates every varying of every point, so
// one program for all shapes and borders at once costs it about twice the time of the program
// a graph of circles needs. Programs are compiled once per combination, on first use.
//
// Attribute locations: 0 position, 1 size (w, h), 2 colour, 3 border colour,
// 4 (glyph id, border width in pixels), 5 quad corner (-1 or 1 on each axis).
// Uniforms: uScale, the pixels of a node of size 1 (times the eye distance in perspective, where
// it is divided by the node's depth); uQuadScale, the world units of a quad per unit of size;
// uOpacity, multiplying the alpha of glyphs, dots and edge lines (1 to draw them as they are);
// uRestOn, a sphere (centre, radius; a radius of 0 for none) on whose surface glyphs rest: the
// glyph of a node lying on it is brought towards the eye, at the same place on screen, far enough
// that the sphere does not hide its lower half (up to 8 radii, near the sphere's rim).

class QOpenGLShaderProgram;

namespace orv {

struct GlNodeProgram {
  QOpenGLShaderProgram* program = nullptr;
  int scale = -1, perspective = -1, maxPoint = -1, quadScale = -1;
  int opacity = -1, restOn = -1;
};

namespace GlNodePrograms {

// The glyph program for the glyph ids whose bits are set in `glyphs` (none: circles), with or
// without borders, drawing points (sprites) or quads; null when it does not compile.
const GlNodeProgram* glyphs(unsigned glyphs, bool borders, bool quads);

// Plain dots of the node colour, for glyphs of at most a few pixels; null when it does not compile.
const GlNodeProgram* dots();

// Edge lines: attribute 0 the position, 2 the colour, whose alpha the uniform uOpacity
// multiplies; null when it does not compile.
const GlNodeProgram* edges();

}  // namespace GlNodePrograms

}  // namespace orv
