#include "orvel/ogl/PolygonTessellation.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>
#include <QtGlobal>

#include <GL/glu.h>

#include "orvel/ogl/EarTriangulator.h"

#include <array>
#include <deque>
#include <new>
#include <stdexcept>

#ifndef CALLBACK
#define CALLBACK
#endif

namespace orv {
namespace detail {

namespace {

std::atomic<std::size_t> runs{0};

// Never deleted: a pool destroyed at exit would wait for a tessellation of minutes first. The
// workers touch nothing but their own task, so the process may end while one runs.
QThreadPool* pool() {
  static QThreadPool* p = [] {
    auto* created = new QThreadPool;
    created->setMaxThreadCount(qBound(1, QThread::idealThreadCount() - 1, 4));
    return created;
  }();
  return p;
}

struct TessState {
  std::vector<float>* out;
  std::deque<std::array<double, 3>> extra;  // points made where rings cross
  std::array<double, 3> spare{};            // handed back when a new point cannot be kept
  bool failed = false;
};

// Nothing may be thrown through the tessellator's C code: the callbacks note failures instead.
void CALLBACK onBegin(GLenum, void*) {}
void CALLBACK onEdgeFlag(GLboolean, void*) {}  // its presence makes the tessellator emit triangles only
void CALLBACK onEnd(void*) {}
void CALLBACK onVertex(void* vertex, void* data) {
  auto* s = static_cast<TessState*>(data);
  if (s->failed) return;
  const double* v = static_cast<const double*>(vertex);
  try {
    s->out->insert(s->out->end(), {float(v[0]), float(v[1]), float(v[2])});
  } catch (const std::exception&) {
    s->failed = true;
  }
}
void CALLBACK onCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data) {
  auto* s = static_cast<TessState*>(data);
  try {
    s->extra.push_back({coords[0], coords[1], coords[2]});
    *out = s->extra.back().data();
  } catch (const std::exception&) {
    s->failed = true;
    *out = s->spare.data();
  }
}
void CALLBACK onError(GLenum, void* data) { static_cast<TessState*>(data)->failed = true; }

using TessCallback = void(CALLBACK*)();

std::size_t pointCount(const PolygonTessellation::Rings& rings) {
  std::size_t total = 0;
  for (const auto& r : rings)
    if (r.size() > 2) total += r.size();
  return total;
}

}  // namespace

PolygonTessellation::PolygonTessellation(std::shared_ptr<const Rings> r, std::function<void()> d)
    : rings(std::move(r)), done(std::move(d)) {}

std::shared_ptr<PolygonTessellation> PolygonTessellation::start(std::shared_ptr<const Rings> rings,
                                                                std::function<void()> done) {
  auto task = std::make_shared<PolygonTessellation>(std::move(rings), std::move(done));
  // The runnable keeps the task alive however soon its owner lets go of it.
  pool()->start(QRunnable::create([task] { runTask(task); }));
  return task;
}

void PolygonTessellation::runTask(const std::shared_ptr<PolygonTessellation>& task) {
  int expected = Queued;
  if (task->cancelled.load() || !task->state.compare_exchange_strong(expected, Running)) return;
  task->run();
  if (task->cancelled.load()) return;
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(
        app,
        [task] {
          // cancel() is called on this thread too: no owner can vanish between test and call.
          if (task->cancelled.load() || !task->done) return;
          const std::function<void()> done = std::move(task->done);
          task->done = nullptr;
          done();
        },
        Qt::QueuedConnection);
}

void PolygonTessellation::run() {
  ++runs;
  std::vector<float> result;
  try {
    result = tessellate(*rings);
  } catch (const std::bad_alloc&) {
    qWarning("Not enough memory to fill a polygon of %zu points: only its outline is drawn.", pointCount(*rings));
  } catch (const std::length_error&) {
    qWarning("Not enough memory to fill a polygon of %zu points: only its outline is drawn.", pointCount(*rings));
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    triangles = std::move(result);
    state.store(Done, std::memory_order_release);
  }
  finished.notify_all();
}

std::vector<float> PolygonTessellation::take() {
  int expected = Queued;
  if (state.compare_exchange_strong(expected, Running)) run();
  std::unique_lock<std::mutex> lock(mutex);
  finished.wait(lock, [this] { return state.load() == Done; });
  return std::move(triangles);
}

void PolygonTessellation::cancel() {
  cancelled.store(true);
  done = nullptr;
}

void PolygonTessellation::waitForAll() { pool()->waitForDone(); }

std::size_t PolygonTessellation::runCount() { return runs.load(); }

std::vector<float> PolygonTessellation::tessellate(const Rings& rings) {
  std::vector<float> triangles;
  if (earClipRings(rings, triangles)) return triangles;
  return tessellateGeneral(rings);
}

std::vector<float> PolygonTessellation::tessellateGeneral(const Rings& rings) {
  std::vector<float> triangles;
  // The tessellator keeps pointers to the points until the polygon ends: no reallocation.
  std::vector<std::array<double, 3>> points;
  points.reserve(pointCount(rings));
  GLUtesselator* tess = gluNewTess();
  if (!tess) return triangles;
  TessState state;
  state.out = &triangles;
  gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<TessCallback>(onBegin));
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<TessCallback>(onVertex));
  gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<TessCallback>(onEnd));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<TessCallback>(onCombine));
  gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<TessCallback>(onError));
  gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<TessCallback>(onEdgeFlag));
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
  gluTessBeginPolygon(tess, &state);
  for (const auto& r : rings) {
    if (r.size() < 3) continue;
    gluTessBeginContour(tess);
    for (const Coord& p : r) {
      points.push_back({p[0], p[1], p[2]});
      gluTessVertex(tess, points.back().data(), points.back().data());
    }
    gluTessEndContour(tess);
  }
  gluTessEndPolygon(tess);
  gluDeleteTess(tess);
  if (state.failed) triangles.clear();
  triangles.resize(triangles.size() - triangles.size() % 9);
  return triangles;
}

}  // namespace detail
}  // namespace orv
