#pragma once
// One picture of a drawing made off screen and laid down at several places.
//
// A map that repeats the world shows the same copy of a graph side by side, a whole number of
// pixels apart when its zoom is a whole web map zoom. Drawing the copy once and laying its
// picture down for each costs a software rasteriser a fraction of drawing every copy's lines.
//
// begin() binds a picture the size of the current viewport, cleared to transparent, with as many
// samples as the framebuffer being drawn into; the caller draws into it as it would into that
// framebuffer; end() binds that framebuffer again. The scene's blending (colour by source alpha,
// alpha by one) leaves the colours in the picture premultiplied by their coverage, so that
// lay() blending it by (one, one minus source alpha) gives what drawing the elements straight
// into the framebuffer gives, up to the rounding of a channel.

#include <QtGlobal>

#include <array>
#include <memory>
#include <vector>

class QOpenGLContext;
class QOpenGLFramebufferObject;

namespace orv {

class GlCopyPicture {
 public:
  GlCopyPicture();
  GlCopyPicture(const GlCopyPicture&) = delete;
  GlCopyPicture& operator=(const GlCopyPicture&) = delete;
  ~GlCopyPicture();

  // False, with nothing changed, when no picture can be made (no framebuffer objects, or none of
  // the size and samples asked): the caller draws straight into the framebuffer then.
  bool begin();
  void end();
  // Lays the picture down over the viewport moved right by each of the pixel offsets.
  void lay(const std::vector<int>& offsets);

 private:
  std::unique_ptr<QOpenGLFramebufferObject> drawn, resolved;
  QOpenGLContext* madeIn = nullptr;
  int madeSamples = -1;
  std::array<int, 4> viewport{}, scissor{};
  unsigned previous = 0;
  bool scissorWasOn = false;
  float clearColor[4] = {0, 0, 0, 0};
};

}  // namespace orv
