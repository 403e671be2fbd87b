/*
 * Redirects drawing to an off-screen framebuffer object in begin(), restores the saved state in
 * end(), and blends the result as textured quads in lay(). The calls must come in that order, and
 * the last two only after a begin() that returned true, since an early refusal can leave an older
 * picture in drawn. A null resolved means that drawn is not multisampled and is itself the
 * texture. The objects are reused while the context, size and sample count stay the same.
 */
#include "orvel/ogl/GlCopyPicture.h"

#include <QOpenGLFramebufferObject>

#include "orvel/ogl/GlFunctions.h"

#ifndef GL_FRAMEBUFFER_BINDING
#define GL_FRAMEBUFFER_BINDING 0x8CA6
#endif
#ifndef GL_SAMPLES
#define GL_SAMPLES 0x80A9
#endif
#ifndef GL_BLEND_SRC_RGB
#define GL_BLEND_DST_RGB 0x80C8
#define GL_BLEND_SRC_RGB 0x80C9
#define GL_BLEND_DST_ALPHA 0x80CA
#define GL_BLEND_SRC_ALPHA 0x80CB
#endif
#ifndef GL_CURRENT_PROGRAM
#define GL_CURRENT_PROGRAM 0x8B8D
#endif

namespace orv {

GlCopyPicture::GlCopyPicture() = default;

GlCopyPicture::~GlCopyPicture() = default;

bool GlCopyPicture::begin() {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  QOpenGLFunctions* f = detail::glf();
  if (!context || !f || !QOpenGLFramebufferObject::hasOpenGLFramebufferObjects()) return false;
  GLint box[4] = {0, 0, 0, 0}, bound = 0, samples = 0;
  glGetIntegerv(GL_VIEWPORT, box);
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  glGetIntegerv(GL_SAMPLES, &samples);
  const int w = box[2], h = box[3];
  if (w <= 0 || h <= 0) return false;
  // A multisampled object has no texture to draw from, so its picture must be blitted into a plain
  // one.
  if (samples > 0 && !QOpenGLFramebufferObject::hasOpenGLFramebufferBlit()) return false;
  // Framebuffer objects belong to the context that made them: another context makes its own.
  if (!drawn || context != madeIn || drawn->width() != w || drawn->height() != h || samples != madeSamples) {
    // Dropped first, so that a failure below leaves drawn null and end() and lay() return at once.
    // resolved goes too: left from a multisampled picture, it would be taken for the result of a
    // plain one.
    drawn.reset();
    resolved.reset();
    madeIn = nullptr;
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    format.setInternalTextureFormat(GL_RGBA8);
    format.setSamples(samples);
    auto made = std::make_unique<QOpenGLFramebufferObject>(w, h, format);
    if (!made->isValid()) return false;
    if (samples > 0) {
      QOpenGLFramebufferObjectFormat plain;
      plain.setInternalTextureFormat(GL_RGBA8);
      auto texture = std::make_unique<QOpenGLFramebufferObject>(w, h, plain);
      if (!texture->isValid()) return false;
      resolved = std::move(texture);
    }
    drawn = std::move(made);
    madeIn = context;
    // The count asked for is kept, not the one granted: if a driver rounds 3 up to 4, comparing
    // with 4 would rebuild the objects at each begin().
    madeSamples = samples;
    f->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
  }
  viewport = {box[0], box[1], box[2], box[3]};
  glGetIntegerv(GL_SCISSOR_BOX, scissor.data());
  scissorWasOn = glIsEnabled(GL_SCISSOR_TEST);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
  previous = unsigned(bound);
  f->glBindFramebuffer(GL_FRAMEBUFFER, drawn->handle());
  glViewport(0, 0, w, h);
  // glClear() obeys the scissor box, which must therefore cover the whole picture when the test is
  // on.
  glScissor(0, 0, w, h);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  return true;
}

void GlCopyPicture::end() {
  QOpenGLFunctions* f = detail::glf();
  if (!f || !drawn) return;
  if (resolved) {
    const QRect all(0, 0, drawn->width(), drawn->height());
    // The blit obeys the scissor box too, so it comes before the caller's box is put back.
    QOpenGLFramebufferObject::blitFramebuffer(resolved.get(), all, drawn.get(), all, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  f->glBindFramebuffer(GL_FRAMEBUFFER, previous);
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
  if (scissorWasOn)
    glEnable(GL_SCISSOR_TEST);
  else
    glDisable(GL_SCISSOR_TEST);
  glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
}

void GlCopyPicture::lay(const std::vector<int>& offsets) {
  QOpenGLFunctions* f = detail::glf();
  if (!f || !drawn || offsets.empty()) return;
  const GLuint texture = resolved ? resolved->texture() : drawn->texture();
  const int w = drawn->width(), h = drawn->height();
  GLint program = 0, srcRgb = GL_ONE, dstRgb = GL_ZERO, srcAlpha = GL_ONE, dstAlpha = GL_ZERO, boundTexture = 0;
  GLboolean depthMask = GL_TRUE;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
  glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
  glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha);
  glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  const bool blend = glIsEnabled(GL_BLEND), depth = glIsEnabled(GL_DEPTH_TEST), textured = glIsEnabled(GL_TEXTURE_2D);
  // The quads use the fixed-function pipeline, which a bound program would replace.
  f->glUseProgram(0);
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, w, 0, h, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // The colours are already multiplied by alpha. Red at alpha 0.5 is stored as (0.5, 0, 0, 0.5);
  // over white it gives 0.5 + 1 * 0.5 = 1 in red and 0.5 in green and blue, as drawing it directly
  // would.
  f->glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Texel for pixel: the quads lie on whole pixels, and the nearest texel is the one drawn there.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glColor4f(1, 1, 1, 1);
  glBegin(GL_QUADS);
  for (int o : offsets) {
    // Wholly outside the viewport: with w = 800, offsets 800 and -800 show nothing, while -799
    // still shows one column.
    if (o >= w || o <= -w) continue;
    glTexCoord2f(0, 0);
    glVertex2f(float(o), 0);
    glTexCoord2f(1, 0);
    glVertex2f(float(o + w), 0);
    glTexCoord2f(1, 1);
    glVertex2f(float(o + w), float(h));
    glTexCoord2f(0, 1);
    glVertex2f(float(o), float(h));
  }
  glEnd();
  glBindTexture(GL_TEXTURE_2D, GLuint(boundTexture));
  if (!textured) glDisable(GL_TEXTURE_2D);
  f->glBlendFuncSeparate(GLenum(srcRgb), GLenum(dstRgb), GLenum(srcAlpha), GLenum(dstAlpha));
  if (!blend) glDisable(GL_BLEND);
  glDepthMask(depthMask);
  if (depth) glEnable(GL_DEPTH_TEST);
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  f->glUseProgram(GLuint(program));
}

}  // namespace orv
