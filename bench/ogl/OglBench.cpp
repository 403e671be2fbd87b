// Frame time of the graph renderer against the bare floor of this machine: one glDrawArrays
// of as many points and one of as many lines, same sizes, same viewport. Also pick times.
//
// The software renderer's speed swings with the load of a shared machine, so frames and floor
// are timed in alternating rounds and each figure is the median of its rounds; a frame ends
// with a flush, as a buffer swap would end it.
//
// Run under a display (xvfb-run -a -s "-screen 0 1600x1200x24" bench/bench_ogl).

#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLFramebufferObject>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "orvel/core/Graph.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/core/StringProperty.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlFunctions.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlSceneZoomAndPan.h"
#include "orvel/ogl/GlVertexArrayManager.h"

namespace {

const int width = 1280, height = 1024, frames = 20;

// Nodes on a jittered square grid, each linked to a right or lower neighbour.
void buildGraph(orv::Graph& g, orv::GlGraphComposite& c, unsigned n, float spacing, float nodeSize) {
  std::mt19937 rng(42);
  std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
  const unsigned side = unsigned(std::ceil(std::sqrt(double(n))));
  std::vector<orv::node> nodes;
  g.addNodes(n, &nodes);
  orv::LayoutProperty* layout = c.getInputData()->getElementLayout();
  for (unsigned i = 0; i < n; ++i)
    layout->setNodeValue(nodes[i], orv::Coord((i % side + jitter(rng)) * spacing, (i / side + jitter(rng)) * spacing, 0.f));
  c.getInputData()->getElementSize()->setAllNodeValue(orv::Size(nodeSize, nodeSize, nodeSize));
  g.reserveEdges(n);
  for (unsigned i = 0; i < n; ++i) {
    unsigned j = (rng() & 1) ? i + 1 : i + side;
    if (j >= n) j = (i + 1) % n;
    g.addEdge(nodes[i], nodes[j]);
  }
}

// Milliseconds a frame, over a run of frames after a few that warm the caches up.
double timeFrames(const std::function<void()>& frame) {
  for (int i = 0; i < 3; ++i) frame();  // uploads, shader variants
  glFinish();
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < frames; ++i) {
    frame();
    glFlush();
  }
  glFinish();
  return t.nsecsElapsed() / 1e6 / frames;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Median frame times of several drawings, timed in turn round after round.
std::vector<double> timeRounds(int rounds, const std::vector<std::function<void()>>& drawings) {
  std::vector<std::vector<double>> times(drawings.size());
  for (int r = 0; r < rounds; ++r)
    for (std::size_t i = 0; i < drawings.size(); ++i) times[i].push_back(timeFrames(drawings[i]));
  std::vector<double> medians;
  for (const auto& t : times) medians.push_back(median(t));
  return medians;
}

// The floor: the same points and lines from plain vertex buffers, no per-element data.
class Floor {
 public:
  Floor(orv::GlVertexArrayManager* m, const orv::Camera& camera, float pointSize) : cam(camera), size(pointSize) {
    std::vector<float> points, lines;
    for (const auto& v : m->nodeVertices()) points.insert(points.end(), {v.x, v.y, v.z});
    for (const auto& v : m->edgeVertices()) lines.insert(lines.end(), {v.x, v.y, v.z});
    pointCount = GLsizei(points.size() / 3);
    lineVertices = GLsizei(lines.size() / 3);
    QOpenGLFunctions* f = orv::detail::glf();
    f->glGenBuffers(2, vbo);
    f->glBindBuffer(GL_ARRAY_BUFFER, vbo[0]);
    f->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(points.size() * 4), points.data(), GL_STATIC_DRAW);
    f->glBindBuffer(GL_ARRAY_BUFFER, vbo[1]);
    f->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(lines.size() * 4), lines.data(), GL_STATIC_DRAW);
    f->glBindBuffer(GL_ARRAY_BUFFER, 0);
  }
  Floor(const Floor&) = delete;
  Floor& operator=(const Floor&) = delete;
  ~Floor() { orv::detail::glf()->glDeleteBuffers(2, vbo); }

  void draw() const {
    QOpenGLFunctions* f = orv::detail::glf();
    glViewport(0, 0, width, height);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    cam.initGl();
    glEnableClientState(GL_VERTEX_ARRAY);
    glColor3f(0.5f, 0.5f, 0.5f);
    f->glBindBuffer(GL_ARRAY_BUFFER, vbo[1]);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glDrawArrays(GL_LINES, 0, lineVertices);
    glColor3f(1.f, 0.4f, 0.4f);
    glPointSize(size);
    f->glBindBuffer(GL_ARRAY_BUFFER, vbo[0]);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glDrawArrays(GL_POINTS, 0, pointCount);
    glDisableClientState(GL_VERTEX_ARRAY);
    f->glBindBuffer(GL_ARRAY_BUFFER, 0);
  }

 private:
  const orv::Camera& cam;
  float size;
  GLuint vbo[2] = {0, 0};
  GLsizei pointCount = 0, lineVertices = 0;
};

// Frames of 2,000 labelled nodes: the first paints every label's picture, the next reuse them.
void labelFrames() {
  orv::Graph g;
  auto* composite = new orv::GlGraphComposite(&g);
  buildGraph(g, *composite, 2000, 30.f, 4.f);
  orv::StringProperty* labels = composite->getInputData()->getElementLabel();
  for (orv::node n : g.nodes()) labels->setNodeValue(n, "Place number " + std::to_string(n.id));
  orv::GlScene scene;
  scene.setViewport(0, 0, width, height);
  orv::GlLayer* layer = scene.createLayer("Main");
  layer->setCamera(new orv::Camera(&scene, false));
  layer->addGlEntity(composite, "Graph");
  orv::GlSceneZoomAndPan(&scene, composite->getBoundingBox(), "Main", 1).zoomAndPanAnimationStep(1);
  QElapsedTimer t;
  t.start();
  scene.draw();
  glFinish();
  const double first = t.nsecsElapsed() / 1e6;
  const double next = timeRounds(5, {[&] { scene.draw(); }})[0];
  std::printf("labels: 2000 on screen, first frame %.1f ms, next frames %.2f ms\n", first, next);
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
  std::printf("%9s %9s %12s %10s %7s %12s %10s %10s\n", "nodes", "edges", "node px", "frame ms", "floor", "ratio", "pick build", "pick");
  for (unsigned n : {10000u, 100000u, 1000000u}) {
    orv::Graph g;
    auto* composite = new orv::GlGraphComposite(&g);
    const float spacing = 10.f, nodeSize = 5.f;
    buildGraph(g, *composite, n, spacing, nodeSize);
    orv::GlScene scene;
    scene.setViewport(0, 0, width, height);
    orv::GlLayer* layer = scene.createLayer("Main");
    layer->setCamera(new orv::Camera(&scene, false));
    layer->addGlEntity(composite, "Graph");
    composite->renderingParameters().setViewNodeLabel(false);
    orv::GlSceneZoomAndPan(&scene, composite->getBoundingBox(), "Main", 1).zoomAndPanAnimationStep(1);
    const orv::Camera& cam = *layer->getCamera();
    const float px = float(nodeSize * cam.pixelsPerUnit());
    QElapsedTimer t;
    t.start();
    composite->getInputData()->getGlVertexArrayManager()->setHaveToComputeAll(true);
    scene.draw();
    const Floor bare(composite->getInputData()->getGlVertexArrayManager(), cam, std::max(1.f, px));
    const int rounds = n <= 10000u ? 15 : n <= 100000u ? 7 : 3;
    const std::vector<double> times = timeRounds(rounds, {[&] { scene.draw(); }, [&] { bare.draw(); }});
    const double frame = times[0], floor = times[1];
    if (qEnvironmentVariableIsSet("OGL_BENCH_PARTS")) {
      orv::GlGraphRenderingParameters& p = composite->renderingParameters();
      auto drawWith = [&](bool nodes, bool edges) {
        return [&scene, &p, nodes, edges] {
          p.setDisplayNodes(nodes);
          p.setDisplayEdges(edges);
          scene.draw();
        };
      };
      const std::vector<double> parts = timeRounds(rounds, {drawWith(false, true), drawWith(true, false), drawWith(false, false)});
      p.setDisplayNodes(true);
      p.setDisplayEdges(true);
      std::printf("  parts: edges only %.2f ms, nodes only %.2f ms, neither %.2f ms\n", parts[0], parts[1], parts[2]);
    }
    // Picks: the first builds the screen index, the next ones use it.
    std::mt19937 rng(7);
    orv::SelectedEntity picked;
    t.restart();
    scene.pickNodesEdges(width / 2, height / 2, picked);
    const double build = t.nsecsElapsed() / 1e6;
    const int picks = 2000;
    t.restart();
    int hits = 0;
    for (int i = 0; i < picks; ++i) hits += scene.pickNodesEdges(int(rng() % width), int(rng() % height), picked);
    const double pick = t.nsecsElapsed() / 1e3 / picks;
    std::printf("%9u %9u %12.2f %10.2f %7.2f %11.2fx %8.1f ms %7.1f us  (%d%% hit)\n", n, g.numberOfEdges(), px, frame, floor,
                frame / floor, build, pick, hits * 100 / picks);
    std::fflush(stdout);
  }
  labelFrames();
  fbo.release();
  return 0;
}
