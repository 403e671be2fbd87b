#pragma once
// The application's main window with the geographic view, as the end-to-end tests drive it, and
// what they measure in its pictures.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "geoview/ImageProbe.h"
#include "geoview/mappage/GoogleMaps.h"
#include "geoview/projection/mercator.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/app/MainWindow.h"
#include "orvel/app/Plugins.h"
#include "orvel/app/SidePanel.h"
#include "orvel/app/ViewHost.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/core/StringProperty.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlScene.h"

namespace e2e {

using orv::MainWindow;

inline QString sample(const QString& name) { return QStringLiteral(ORVEL_SOURCE_DIR "/data/samples/") + name; }
inline QString fixture(const QString& name) { return QStringLiteral(ORVEL_TEST_DATA_DIR "/e2e/") + name; }
inline QString shared(const QString& name) { return QStringLiteral(ORVEL_SHARED_DATA_DIR "/") + name; }

// The colours the tests give nodes and edges, which no map type uses.
const orv::Color nodeMagenta(255, 0, 255), edgeYellow(255, 255, 0);
inline bool magenta(QRgb c) { return qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) > 200; }
inline bool yellow(QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 90; }

// The window and the geographic view it shows.
struct Session {
  std::unique_ptr<MainWindow> window;
  orv::GoogleMapsView* view = nullptr;
  orv::GoogleMapsGraphicsView* scene = nullptr;

  bool open(const QString& path, QSize size = QSize(1200, 900), const QString& edgesPath = QString()) {
    window = std::make_unique<MainWindow>();
    window->resize(size);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) return false;
    if (!window->openFile(path, edgesPath)) return false;
    view = dynamic_cast<orv::GoogleMapsView*>(window->viewHost()->view());
    scene = view ? view->getGoogleMapsGraphicsView() : nullptr;
    return scene != nullptr;
  }
  orv::Graph* graph() const { return window->graph(); }
  orv::GoogleMaps* page() const { return scene->getGoogleMaps(); }
  QWidget* viewport() const { return window->viewHost()->graphicsView()->viewport(); }
  orv::Camera* camera() const { return scene->getGlMainWidget()->getScene()->getLayer("Main")->getCamera(); }
  template <typename W>
  W* widget(const char* name) const {
    W* w = window->findChild<W*>(name);
    if (!w) qWarning("no widget %s", name);
    return w;
  }
  void apply() { QTest::mouseClick(window->sidePanel()->applyButton(), Qt::LeftButton); }
  // Node sizes drawn on the map (growing as it zooms in), as views drew them before they were
  // drawn on screen: for tests of what lies under the nodes. Applied with the other options.
  void drawNodesOnTheMap() {
    if (auto* mode = widget<QComboBox>("nodeSizeModeCB")) mode->setCurrentIndex(1);
  }
  // Edges drawn opaque, so that their pixels have the edges' own colour. Applied with the other
  // options.
  void drawEdgesOpaque() {
    if (auto* opacity = widget<QSpinBox>("edgeOpacitySB")) opacity->setValue(100);
  }
  // What a person sees now.
  QImage picture() {
    orv::ViewHost::settle(100);
    return window->viewHost()->grab().convertToFormat(QImage::Format_RGB32);
  }
  // What the window shows now, as the display has it, without drawing it again: a change that
  // does not repaint the view by itself does not show here.
  QImage onDisplay() {
    orv::ViewHost::settle(150);
    QWidget* vp = viewport();
    return QGuiApplication::primaryScreen()->grabWindow(vp->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  }
  // Nodes in magenta, edges in yellow, so that they stand out from every map.
  void recolour() {
    graph()->getLocalProperty<orv::ColorProperty>("viewColor")->setAllNodeValue(nodeMagenta);
    graph()->getLocalProperty<orv::ColorProperty>("viewBorderColor")->setAllNodeValue(nodeMagenta);
    graph()->getLocalProperty<orv::ColorProperty>("viewColor")->setAllEdgeValue(edgeYellow);
  }
  // Nodes about that many pixels wide at the map's current zoom (whatever the zoom when the view
  // draws node sizes on screen).
  void nodesWide(double pixels) {
    const orv::GlGraphComposite* composite = scene->getGlGraphComposite();
    const float onScreen = composite ? composite->getRenderingParameters().getNodePixelsPerUnit() : 0.f;
    const double perUnit = onScreen > 0 ? double(onScreen)
                                        : (page()->getPixelPosOnScreenForLatLng(180, 180)[0] - page()->getPixelPosOnScreenForLatLng(0, 0)[0]) / 360.0;
    graph()->getLocalProperty<orv::SizeProperty>("viewSize")->setAllNodeValue(
        orv::Size(float(pixels / perUnit), float(pixels / perUnit), 1.f));
  }
  QPointF onPage(double latitude, double longitude) const {
    const orv::Coord p = page()->getPixelPosOnScreenForLatLng(latitude, longitude);
    return QPointF(p[0], p[1]);
  }
  QPointF onScreen(const orv::Coord& world) const {
    const orv::Coord p = camera()->worldTo2DScreen(world);
    return QPointF(p[0], p[1]);
  }
};

struct Place {
  QString name;
  double latitude, longitude;
};

inline QVector<Place> places(orv::Graph* g, const char* latitude = "latitude", const char* longitude = "longitude") {
  QVector<Place> result;
  auto* name = dynamic_cast<orv::StringProperty*>(g->getProperty("name"));
  auto* label = dynamic_cast<orv::StringProperty*>(g->getProperty("label"));
  auto* lat = dynamic_cast<orv::DoubleProperty*>(g->getProperty(latitude));
  auto* lng = dynamic_cast<orv::DoubleProperty*>(g->getProperty(longitude));
  if (!lat || !lng) return result;
  for (orv::node n : g->nodes()) {
    if (!lat->hasNonDefaultNodeValue(n) && !lng->hasNonDefaultNodeValue(n)) continue;
    const std::string text = name ? name->getNodeValue(n) : label ? label->getNodeValue(n) : std::to_string(n.id);
    result.push_back({QString::fromStdString(text), lat->getNodeValue(n), lng->getNodeValue(n)});
  }
  return result;
}

// Every place far enough from the picture's border, the view type chooser and its neighbours is
// looked for as a magenta blob; returns what is missing or further off than tolerance (2 pixels
// on flat maps), and counts the places checked. Places closer than apart to another make one
// blob and are left out.
inline QStringList misplaced(const QImage& image, const QVector<Place>& all, const std::function<QPointF(const Place&)>& pixelOf, int& checked,
                      double tolerance = 2.0, double apart = 24.0) {
  QStringList wrong;
  checked = 0;
  const QRect chooser(0, 0, 160, 60);
  for (const Place& p : all) {
    const QPointF expected = pixelOf(p);
    if (!QRectF(14, 14, image.width() - 28, image.height() - 28).contains(expected) || chooser.contains(expected.toPoint())) continue;
    if (std::any_of(all.begin(), all.end(), [&](const Place& q) {
          return &q != &p && QLineF(pixelOf(q), expected).length() < apart;
        }))
      continue;
    ++checked;
    QPointF found;
    if (!imageprobe::blobCentre(image, expected, 12, 6, magenta, found)) {
      wrong << QString("%1 not drawn near (%2, %3)").arg(p.name).arg(expected.x()).arg(expected.y());
      continue;
    }
    if (QLineF(found, expected).length() > tolerance)
      wrong << QString("%1 drawn at (%2, %3), expected (%4, %5)").arg(p.name).arg(found.x()).arg(found.y()).arg(expected.x()).arg(expected.y());
  }
  return wrong;
}

// Saves a picture for a person to look at after a failure; returns its path.
inline QString keep(const QImage& image, const QString& name) {
  const QString file = QDir::temp().filePath(QCoreApplication::applicationName() + "-" + QString(name).replace(' ', '_') + ".png");
  image.save(file);
  return file;
}

// Calls answer on every visible modal message box while f runs; returns their texts.
inline QStringList answeringMessageBoxes(const std::function<void()>& f) {
  QStringList texts;
  QTimer timer;
  timer.setInterval(30);
  QObject::connect(&timer, &QTimer::timeout, [&texts] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    texts << box->text();
    box->accept();
  });
  timer.start();
  f();
  timer.stop();
  return texts;
}

// The plane position of a place, as the view puts it in the Mercator plane.
inline orv::Coord planeOf(double latitude, double longitude) {
  return orv::Coord(float(2 * longitude), float(orv::latitudeToMercator(2 * latitude)), 0.f);
}

// Loads the plug-ins as the application does; empty when all of them loaded.
inline QStringList loadPlugins() { return orv::loadPluginFolders({ORVEL_PLUGIN_DIR}); }

// Runs a test class in an application like the real one, its settings in a folder of its own.
template <typename Test>
int runTests(int argc, char** argv, const char* applicationName) {
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Orvel");
  QApplication::setApplicationName(applicationName);
  Test test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace e2e
