// A polygon of one huge ring: its first frame, drawn while the fill is tessellated on a worker
// thread, against the anchor of an outline-only frame of the same ring (the frames that follow
// while the fill is not ready); the time the tessellation takes in the background; and the
// filled frames once it is over. Then the tessellation alone, on the main thread, and a ring with
// many holes joined to it through rows of the ring against walks around it.
//
// The ring is a star of many thin spikes, whose sweep keeps thousands of edges active at once,
// as the coast of a large region does.
//
// Run under a display (xvfb-run -a -s "-screen 0 1600x1200x24" bench/bench_polygon_fill).

#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLFramebufferObject>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "orvel/ogl/Camera.h"
#include "orvel/ogl/EarTriangulator.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlScene.h"
#include "orvel/ogl/GlSceneZoomAndPan.h"
#include "orvel/ogl/PolygonTessellation.h"

namespace {

const int width = 1280, height = 1024;

std::vector<orv::Coord> spikyRing(int points) {
  const int spikes = std::max(1, points / 200);
  std::vector<orv::Coord> ring;
  ring.reserve(std::size_t(points));
  for (int i = 0; i < points; ++i) {
    const double t = 2 * M_PI * i / points, phase = std::fmod(double(i) * spikes / points, 1.0);
    const double r = 100 + 50 * (phase < 0.5 ? phase * 2 : 2 - phase * 2);
    ring.emplace_back(float(r * std::cos(t)), float(r * std::sin(t)), 0.f);
  }
  return ring;
}

double frameMs(orv::GlScene& scene) {
  QElapsedTimer t;
  t.start();
  scene.draw();
  glFinish();
  return t.nsecsElapsed() / 1e6;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void row(int points) {
  const std::vector<std::vector<orv::Coord>> rings = {spikyRing(points)};
  orv::GlScene scene;
  scene.setViewport(0, 0, width, height);
  orv::GlLayer* layer = scene.createLayer("Main");
  layer->setCamera(new orv::Camera(&scene, false));
  orv::GlSceneZoomAndPan(&scene, orv::BoundingBox(orv::Coord(-150.f, -150.f, 0.f), orv::Coord(150.f, 150.f, 0.f)), "Main", 1)
      .zoomAndPanAnimationStep(1);

  QElapsedTimer sinceMade;
  sinceMade.start();
  auto* polygon = new orv::GlComplexPolygon(rings, orv::Color(0, 0, 255, 255), orv::Color(0, 0, 0, 255));
  const double make = sinceMade.nsecsElapsed() / 1e6;
  layer->addGlEntity(polygon, "region");
  const double first = frameMs(scene);
  std::vector<double> outline;
  for (int i = 0; i < 9 && !polygon->isTessellated(); ++i) outline.push_back(frameMs(scene));
  const bool outlineOnly = !polygon->isTessellated();
  orv::GlComplexPolygon::waitForTessellations();
  const double tessellation = sinceMade.nsecsElapsed() / 1e9;
  const double firstFilled = frameMs(scene);
  std::vector<double> filled;
  for (int i = 0; i < 9; ++i) filled.push_back(frameMs(scene));
  const double anchor = median(outline), fill = median(filled);
  std::printf("%9d %9.1f %12.1f %12.1f %7.2fx %13.1f %12.1f %12.1f %7.2fx%s\n", points, make, first, anchor, first / anchor,
              tessellation, firstFilled, fill, fill / anchor, outlineOnly ? "" : "  (the fill came during the outline frames)");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  orv::GlMainWidget::getFirstQGLWidget()->makeCurrent();
  QOpenGLFramebufferObjectFormat format;
  format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
  QOpenGLFramebufferObject fbo(width, height, format);
  fbo.bind();
  std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::printf("one ring of many spikes; anchor: the median outline-only frame of the same ring while its fill is tessellated\n");
  std::printf("%9s %9s %12s %12s %8s %13s %12s %12s %8s\n", "points", "make ms", "first ms", "outline ms", "ratio",
              "tessellate s", "1st fill ms", "filled ms", "ratio");
  for (int points : {200000, 2000000}) row(points);
  fbo.release();
  // The same tessellations on this thread, with no frame drawn meanwhile (the drawing above
  // shares the processor with the worker).
  std::printf("tessellated here, nothing drawn meanwhile (best of 2)\n%9s %13s\n", "points", "tessellate s");
  for (int points : {200000, 2000000}) {
    const std::vector<std::vector<orv::Coord>> rings = {spikyRing(points)};
    double best = 1e300;
    std::size_t triangles = 0;
    for (int run = 0; run < 2; ++run) {
      QElapsedTimer t;
      t.start();
      triangles = orv::detail::PolygonTessellation::tessellate(rings).size() / 9;
      best = std::min(best, t.nsecsElapsed() / 1e9);
    }
    std::printf("%9d %13.2f  (%zu triangles)\n", points, best, triangles);
  }
  // Holes joined to their ring: each bridge found through rows of the ring, and the points it
  // leaves on a line dropped by a count of such points, against walks around the whole ring for
  // each hole (the anchor; the same triangles).
  {
    std::vector<std::vector<orv::Coord>> rings = {spikyRing(200000)};
    for (int i = 0; i < 45; ++i)
      for (int j = 0; j < 45; ++j) {
        const float x = -45 + 2.0f * i, y = -45 + 2.0f * j;
        rings.push_back({orv::Coord(x, y, 0.f), orv::Coord(x + 1, y, 0.f), orv::Coord(x + 1, y + 1, 0.f), orv::Coord(x, y + 1, 0.f)});
      }
    auto seconds = [&](orv::detail::HoleBridges how, std::vector<float>& triangles) {
      QElapsedTimer t;
      t.start();
      triangles.clear();
      orv::detail::earClipRings(rings, triangles, how);
      return t.nsecsElapsed() / 1e9;
    };
    std::vector<float> walked, rowed;
    const double walk = seconds(orv::detail::HoleBridges::Walk, walked), rows = seconds(orv::detail::HoleBridges::Auto, rowed);
    std::printf("a ring of 200000 points with 2025 square holes: joined through rows %.2f s, by walking the ring %.2f s "
                "(anchor); rows / walk %.2fx%s\n",
                rows, walk, rows / walk, walked == rowed ? "" : "  MISSED: the triangles differ");
  }
  return 0;
}
