#pragma once
// The fill triangles of a set of rings, computed once on a worker thread of a small shared pool.
//
// The triangles follow the even-odd rule over all rings of three points or more, whatever their
// orientation; they are x, y, z per vertex, three vertices a triangle, and empty when the rings
// cannot be tessellated (or there is not enough memory to). The rings are clipped ear by ear
// (EarTriangulator.h) when the ear clipper takes them; the others go through the general
// tessellator of GLU. Both are CPU-only: each task has objects of its own, and nothing of OpenGL
// is touched off the GUI thread.
//
// start(), cancel() and the done callback belong to the thread of the application object; the
// other members may be called from any thread.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "orvel/core/Vector.h"

namespace orv {
namespace detail {

class PolygonTessellation {
 public:
  using Rings = std::vector<std::vector<Coord>>;

  // Queues the tessellation of rings. Once the triangles are ready, done is called on the
  // application object's thread, unless cancel() came first (and never without an application
  // object: then the owner asks isDone() when it needs the result).
  static std::shared_ptr<PolygonTessellation> start(std::shared_ptr<const Rings> rings, std::function<void()> done);

  // The triangles of rings, computed here and now.
  static std::vector<float> tessellate(const Rings& rings);
  // The same through the general tessellator alone (crossing rings included).
  static std::vector<float> tessellateGeneral(const Rings& rings);

  // Blocks until every tessellation queued or running is over, cancelled ones included.
  static void waitForAll();
  // How many tessellations have run since the program started (cancelled ones that never
  // started are not counted).
  static std::size_t runCount();

  bool isDone() const { return state.load(std::memory_order_acquire) == Done; }
  // The triangles, once: waits for them, and computes them here when no worker has begun.
  std::vector<float> take();
  // The result is no longer wanted: a task that has not begun is skipped, and done is not called.
  void cancel();

  // Use start().
  PolygonTessellation(std::shared_ptr<const Rings> rings, std::function<void()> done);

 private:
  enum State { Queued, Running, Done };
  static void runTask(const std::shared_ptr<PolygonTessellation>& task);
  void run();  // the caller has moved state from Queued to Running

  std::shared_ptr<const Rings> rings;
  std::function<void()> done;
  std::atomic<int> state{Queued};
  std::atomic<bool> cancelled{false};
  std::mutex mutex;
  std::condition_variable finished;
  std::vector<float> triangles;
};

}  // namespace detail
}  // namespace orv
