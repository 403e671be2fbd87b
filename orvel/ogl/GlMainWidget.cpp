/*
 * Shows a scene in a QGLWidget, forwards picking to it and renders it off screen into images. One
 * hidden widget owns the context that the others share, so GL objects can be released or used
 * whichever widget is current. On screen, draw() schedules a paint and paintGL() runs the scene;
 * createPicture() runs the same scene on a framebuffer object with a temporary viewport. Both
 * paths hand memory failures to the scene as a skipped frame.
 */
#include "orvel/ogl/GlMainWidget.h"

#include <QApplication>
#include <QOpenGLFramebufferObject>

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>

#include "orvel/ogl/GlFunctions.h"

#ifndef GL_MULTISAMPLE
#define GL_MULTISAMPLE 0x809D
#endif
#ifndef GL_MAX_SAMPLES
#define GL_MAX_SAMPLES 0x8D57
#endif

namespace orv {

namespace {

// Returns a reference to the pointer so that getFirstQGLWidget() can fill it, while
// makeSharedContextCurrent() can look without creating the widget.
QGLWidget*& firstWidget() {
  static QGLWidget* w = nullptr;
  return w;
}

}  // namespace

namespace detail {

// Leaves the current context alone if it already shares with the hidden widget's, and otherwise
// switches to that widget, creating it if needed. Widgets need a QApplication; without one the
// result just tells whether some context is current.
bool makeSharedContextCurrent() {
  QGLWidget* first = firstWidget();
  QOpenGLContext* current = QOpenGLContext::currentContext();
  if (first && current && first->context() && first->context()->contextHandle() &&
      QOpenGLContext::areSharing(current, first->context()->contextHandle()))
    return true;
  if (!first) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return current != nullptr;
    first = GlMainWidget::getFirstQGLWidget();
  }
  first->makeCurrent();
  return QOpenGLContext::currentContext() != nullptr;
}

}  // namespace detail

QGLFormat GlMainWidget::defaultFormat() {
  QGLFormat f;
  f.setDirectRendering(true);
  f.setDoubleBuffer(true);
  f.setAccum(false);
  f.setStencil(true);
  f.setOverlay(false);
  f.setDepth(true);
  f.setRgba(true);
  f.setAlpha(true);
  f.setStereo(false);
  return f;
}

QGLWidget* GlMainWidget::getFirstQGLWidget() {
  QGLWidget*& w = firstWidget();
  if (!w) {
    w = new QGLWidget(defaultFormat());
    // Kept for the life of the process: widgets sharing its context may outlive any point
    // where it could be deleted safely.
    w->setAttribute(Qt::WA_DontShowOnScreen);
  }
  return w;
}

GlMainWidget::GlMainWidget(QWidget* parent, View* v) : QGLWidget(defaultFormat(), parent, getFirstQGLWidget()), view(v) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // A hidden widget gets no resize events: the scene reads the size when it needs it.
  scene.setViewportSource([this] { return std::array<int, 4>{{0, 0, std::max(1, width()), std::max(1, height())}}; });
  // Entities ask from the event loop (a finished polygon fill), often many at once: one redraw.
  scene.setRedrawHandler([this] {
    // The flag folds a burst of requests into one queued call. As the widget is the call's context
    // object, Qt drops a call still pending when the widget is destroyed.
    if (redrawQueued) return;
    redrawQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          // Reset before drawing, so a request made during redraw() queues another one instead of
          // being lost.
          redrawQueued = false;
          redraw();
        },
        Qt::QueuedConnection);
  });
}

GlMainWidget::~GlMainWidget() {
  // Entities release their buffers in the shared context.
  detail::makeSharedContextCurrent();
  // Emptied here, while the context is current, rather than left to the destruction of the scene
  // member after this body.
  scene.clearLayersList();
}

void GlMainWidget::syncViewport() {
  // With a source installed, as the constructor does, the scene asks for the size itself and
  // nothing is copied.
  if (!scene.getViewportSource()) scene.setViewport(0, 0, width(), height());
}

void GlMainWidget::centerScene() {
  syncViewport();
  scene.centerScene();
  draw(false);
}

// update() merely schedules the paint, so viewDrawn can be emitted before the pixels change; it is
// emitted for a hidden widget as well.
void GlMainWidget::draw(bool graphChanged) {
  if (isVisible()) update();
  emit viewDrawn(this, graphChanged);
}

bool GlMainWidget::pickNodesEdges(int x, int y, SelectedEntity& selected, GlLayer* layer) {
  syncViewport();
  return scene.pickNodesEdges(x, y, selected, layer);
}

bool GlMainWidget::pickGlEntities(int x, int y, std::vector<SelectedEntity>& picked, GlLayer* layer) {
  syncViewport();
  return scene.pickGlEntities(x, y, picked, layer);
}

void GlMainWidget::initializeGL() {}

void GlMainWidget::resizeGL(int, int) { syncViewport(); }

void GlMainWidget::paintGL() {
  // Exceptions must not travel through Qt's event handling, so a failed allocation or an excessive
  // container size ends this frame only.
  try {
    syncViewport();
    scene.setGlViewportOrigin(0, 0);
    scene.draw();
  } catch (const std::bad_alloc& e) {
    scene.skipFrame(e);
  } catch (const std::length_error& e) {
    scene.skipFrame(e);
  }
}

// The answer is cached after the first query with a context; -1 means not asked yet. Without a
// context 0 is returned uncached, so a later call can still find out. A GL maximum of 8 gives 4
// samples, a maximum of 1 gives 0.
int GlMainWidget::antialiasingSamples() {
  static int samples = -1;
  if (samples >= 0) return samples;
  if (!detail::makeSharedContextCurrent()) return 0;
  samples = 0;
  if (QOpenGLFramebufferObject::hasOpenGLFramebufferObjects() && QOpenGLFramebufferObject::hasOpenGLFramebufferBlit()) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    if (most >= 2) samples = std::min(4, int(most));
  }
  return samples;
}

void GlMainWidget::setAntialiasing(bool on) {
  if (on == antialiased) return;
  antialiased = on;
  draw(false);
}

// A width or height of zero or less takes the widget's own. A null image is returned when there is
// no context, no usable framebuffer or not enough memory.
QImage GlMainWidget::createPicture(int w, int h) {
  if (w <= 0) w = width();
  if (h <= 0) h = height();
  if (!detail::makeSharedContextCurrent()) return QImage();
  const auto source = scene.getViewportSource();
  const auto saved = scene.getViewport();
  QImage picture;
  try {
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    format.setInternalTextureFormat(GL_RGBA8);
    // A multisampled buffer that the GL refuses gives way to a plain one.
    std::unique_ptr<QOpenGLFramebufferObject> multisampled;
    if (antialiased && antialiasingSamples() > 0) {
      QOpenGLFramebufferObjectFormat smooth = format;
      smooth.setSamples(antialiasingSamples());
      multisampled = std::make_unique<QOpenGLFramebufferObject>(w, h, smooth);
      if (!multisampled->isValid()) multisampled.reset();
    }
    std::unique_ptr<QOpenGLFramebufferObject> plain;
    if (!multisampled) plain = std::make_unique<QOpenGLFramebufferObject>(w, h, format);
    QOpenGLFramebufferObject& fbo = multisampled ? *multisampled : *plain;
    // Leaving here needs no restoring, as the scene's viewport and source are still untouched.
    if (!fbo.isValid() || !fbo.bind()) return QImage();
    // The source reports the widget's size, so it is removed while the picture's w by h applies.
    scene.setViewportSource(nullptr);
    scene.setViewport(0, 0, w, h);
    scene.setGlViewportOrigin(0, 0);
    if (multisampled) glEnable(GL_MULTISAMPLE);
    scene.draw();
    if (multisampled) glDisable(GL_MULTISAMPLE);
    glFinish();
    fbo.release();
    picture = fbo.toImage(true).convertToFormat(QImage::Format_ARGB32);
  } catch (const std::bad_alloc& e) {
    scene.skipFrame(e);
    picture = QImage();
    // The exception may have skipped release(), leaving the framebuffer object bound.
    QOpenGLFramebufferObject::bindDefault();
  } catch (const std::length_error& e) {
    scene.skipFrame(e);
    picture = QImage();
    QOpenGLFramebufferObject::bindDefault();
  }
  // Reached after success and after a caught exception alike, so the widget's next frame gets its
  // own viewport and source back.
  scene.setViewport(saved[0], saved[1], saved[2], saved[3]);
  scene.setViewportSource(source);
  return picture;
}

}  // namespace orv
