#pragma once
// Access to the OpenGL functions beyond 1.1 (buffers, shaders, blending) of the current context.

#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace orv {
namespace detail {

// The functions of the current context; null when no context is current.
inline QOpenGLFunctions* glf() {
  QOpenGLContext* c = QOpenGLContext::currentContext();
  return c ? c->functions() : nullptr;
}

// Makes a context of the host's shared group current when none is, so that GL objects can be
// created or released outside painting; false when there is no GL at all yet.
bool makeSharedContextCurrent();

}  // namespace detail
}  // namespace orv
