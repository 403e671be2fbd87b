// The typical road of a user, in the application's main window with the real plug-ins: a graph
// opened and placed, the map types, pans, zoom steps and resizes, Polygon and Globe, a network
// placed from properties chosen in the geolocation panel, addresses geocoded through the panel,
// a .poly region coloured by "Map to polygon", and projects saved and reopened. What the view
// shows is measured in its pictures against the page's own projection or the scene's camera.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "MainWindowSession.h"
#include "geoview/ImageProbe.h"
#include "geoview/geolocation/AddressSelectionDialog.h"
#include "geoview/geolocation/GeolocalisationConfigWidget.h"
#include "geoview/mappage/GoogleMaps.h"
#include "geoview/projection/globe.h"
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
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/core/StringProperty.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlComposite.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlScene.h"

using orv::MainWindow;

using namespace e2e;

namespace {

void drag(QWidget* viewport, QPoint from, QPoint to) {
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
  for (int k = 1; k <= 4; ++k) {
    const QPoint p = from + (to - from) * k / 4;
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(viewport->mapToGlobal(p)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
  }
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
}

void wheelStep(QWidget* viewport, QPoint at) {
  QWheelEvent wheel(QPointF(at), QPointF(viewport->mapToGlobal(at)), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
}

enum Action { NoAction, Drag, WheelStep, Resize };

double brightness(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); }

}  // namespace

Q_DECLARE_METATYPE(Action)

class TypicalRoadTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void capitalsLieOverTheirPlaces_data();
  void capitalsLieOverTheirPlaces();
  void polygonAndGlobeShowTheCapitals();
  void networkPlacedFromChosenProperties();
  void addressesGeocodedThenSavedAndPlacedAgain();
  void polyRegionColouredAndProjectKeepsIt();

 private:
  Session capitals;  // shared by the rows of the map type test
};

void TypicalRoadTest::initTestCase() {
  const QStringList problems = loadPlugins();
  QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
  QVERIFY(orv::viewPluginNames().contains(orv::preferredViewName));
}

void TypicalRoadTest::capitalsLieOverTheirPlaces_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<Action>("action");
  QTest::newRow("RoadMap as opened") << "RoadMap" << NoAction;
  QTest::newRow("RoadMap dragged") << "RoadMap" << Drag;
  QTest::newRow("Satellite wheel step") << "Satellite" << WheelStep;
  QTest::newRow("Terrain resized") << "Terrain" << Resize;
  QTest::newRow("Hybrid dragged") << "Hybrid" << Drag;
}

void TypicalRoadTest::capitalsLieOverTheirPlaces() {
  QFETCH(QString, type);
  QFETCH(Action, action);
  if (!capitals.window) {
    // Opened, and placed by its "latitude" and "longitude" without anything asked.
    QVERIFY(capitals.open(sample("european-capitals.graphml")));
    QCOMPARE(capitals.scene->getNodeLatLng().size(), std::size_t(52));
    QCOMPARE(capitals.window->viewHost()->currentViewType(), QString("RoadMap"));
    capitals.recolour();
  }
  Session& s = capitals;
  QVERIFY(s.window->selectViewType(type));
  // Each row starts from the whole graph in view, as "Center view" shows it.
  s.window->viewHost()->view()->centerView();
  QCOMPARE(orv::GoogleMapsView::viewTypeName(s.view->getViewType()), type);
  orv::ViewHost::settle(200);
  const QVector<Place> all = places(s.graph());
  QCOMPARE(all.size(), 52);
  const Place& paris = *std::find_if(all.begin(), all.end(), [](const Place& p) { return p.name == "Paris"; });
  const QPointF parisBefore = s.onPage(paris.latitude, paris.longitude);
  const int zoomBefore = s.page()->getCurrentMapZoom();
  QWidget* vp = s.viewport();
  const QPoint middle(vp->width() / 2, vp->height() / 2);
  switch (action) {
    case Drag: {
      const QPoint by(-70, 45);
      drag(vp, middle, middle + by);
      orv::ViewHost::settle(100);
      const QPointF moved = s.onPage(paris.latitude, paris.longitude) - parisBefore;
      QVERIFY2(QLineF(moved, QPointF(by)).length() < 1.5, qPrintable(QString("the map moved by (%1, %2)").arg(moved.x()).arg(moved.y())));
      break;
    }
    case WheelStep:
      wheelStep(vp, middle);
      orv::ViewHost::settle(100);
      QCOMPARE(s.page()->getCurrentMapZoom(), zoomBefore + 1);
      break;
    case Resize: {
      const QSize before = vp->size();
      s.window->resize(s.window->width() - 170, s.window->height() - 90);
      QTRY_VERIFY(vp->size() != before);
      orv::ViewHost::settle(200);
      break;
    }
    case NoAction:
      break;
  }
  s.nodesWide(9);
  const QImage image = s.picture();
  QCOMPARE(image.size(), vp->size());
  int checked = 0;
  const QStringList wrong = misplaced(image, all, [&s](const Place& p) { return s.onPage(p.latitude, p.longitude); }, checked);
  QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ") + " (picture: " + keep(image, QTest::currentDataTag()) + ")"));
  QVERIFY2(checked >= 8, qPrintable(QString("only %1 capitals measurable (picture: %2)").arg(checked).arg(keep(image, QTest::currentDataTag()))));
}

void TypicalRoadTest::polygonAndGlobeShowTheCapitals() {
  Session s;
  QVERIFY(s.open(sample("european-capitals.graphml")));
  s.recolour();
  s.drawEdgesOpaque();
  s.apply();
  s.nodesWide(9);
  const QVector<Place> all = places(s.graph());

  // Polygon: the built-in world map under the nodes, in the same Mercator plane.
  QVERIFY(s.window->selectViewType("Polygon"));
  orv::ViewHost::settle(300);
  QImage image = s.picture();
  auto plane = [&s](double latitude, double longitude) {
    return s.onScreen(orv::Coord(float(2 * longitude), float(orv::latitudeToMercator(2 * latitude)), 0.f));
  };
  int checked = 0;
  QStringList wrong = misplaced(image, all, [&](const Place& p) { return plane(p.latitude, p.longitude); }, checked);
  QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ") + " (picture: " + keep(image, "Polygon") + ")"));
  QVERIFY2(checked >= 8, qPrintable(keep(image, "Polygon")));
  // Land (central Poland, inner Spain) is drawn in another colour than the sea (the Bay of
  // Biscay, the North Sea's middle), which is the background.
  auto ground = [&](double latitude, double longitude) {
    std::map<QRgb, int> count;
    const QPoint at = plane(latitude, longitude).toPoint();
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx)
        if (image.rect().contains(at + QPoint(dx, dy))) ++count[image.pixel(at + QPoint(dx, dy))];
    return std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  };
  const QRgb biscay = ground(45.5, -4.5), northSea = ground(56.0, 3.0), poland = ground(51.9, 19.2), spain = ground(39.8, -3.9);
  QCOMPARE(biscay, northSea);
  QVERIFY2(poland != biscay && spain != biscay, qPrintable(keep(image, "Polygon")));
  QVERIFY2(std::abs(brightness(poland) - brightness(biscay)) > 20, qPrintable(keep(image, "Polygon")));

  // Globe: a textured sphere in the middle, the nodes on it where the camera puts their globe
  // positions, and the edges arching above it through their bends.
  QVERIFY(s.window->selectViewType("Globe"));
  orv::ViewHost::settle(300);
  image = s.picture();
  const QPointF centre = s.onScreen(orv::Coord(0.f, 0.f, 0.f));
  const QPointF rim = s.onScreen(orv::Coord(0.f, orv::globeRadius, 0.f));
  const double radius = QLineF(centre, rim).length();
  QVERIFY2(radius > 100, qPrintable(QString::number(radius)));
  std::map<QRgb, int> texture;
  for (int dy = -30; dy <= 30; dy += 3)
    for (int dx = -30; dx <= 30; dx += 3) ++texture[image.pixel((centre + QPointF(dx, dy - radius / 2)).toPoint())];
  QVERIFY2(texture.size() > 20, qPrintable(QString("%1 colours on the sphere (picture: %2)").arg(texture.size()).arg(keep(image, "Globe"))));
  const QRgb corner = image.pixel(3, image.height() - 4);
  QVERIFY(image.pixel(centre.toPoint()) != corner);
  orv::LayoutProperty* layout = s.scene->getGeoLayout();
  QVector<Place> onSphere;
  std::map<QString, orv::node> nodeOf;
  auto* names = s.graph()->getLocalProperty<orv::StringProperty>("name");
  for (orv::node n : s.graph()->nodes()) nodeOf[QString::fromStdString(names->getNodeValue(n))] = n;
  const orv::Coord eye = s.camera()->getEyes();
  for (const Place& p : all) {
    const orv::Coord at = layout->getNodeValue(nodeOf[p.name]);
    QVERIFY2(std::abs(at.norm() - orv::globeRadius) < 0.01f, qPrintable(p.name));
    if (at.dotProduct(eye) > 0) onSphere.push_back(p);  // the side that faces the eye
  }
  QVERIFY(onSphere.size() >= 40);
  // Lit spheres: the bright magenta part of each lies towards the light, a few pixels off its
  // centre, so the blob is only asked to be well within the sphere's own size (spheres there are
  // about 8 pixels wide, so neighbours 16 pixels apart stay apart).
  wrong = misplaced(image, onSphere, [&](const Place& p) { return s.onScreen(layout->getNodeValue(nodeOf[p.name])); }, checked, 6.0, 16.0);
  QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ") + " (picture: " + keep(image, "Globe") + ")"));
  QVERIFY2(checked >= 5, qPrintable(QString("%1 capitals measurable (picture: %2)").arg(checked).arg(keep(image, "Globe"))));
  for (orv::edge e : s.graph()->edges()) {
    const std::vector<orv::Coord> bends = layout->getEdgeValue(e);
    QCOMPARE(int(bends.size()), 2);
    for (const orv::Coord& b : bends) QVERIFY(b.norm() > orv::globeRadius * 1.4f);
  }
  // In the picture: a new view draws great circles, which hug the sphere (the capitals lie at
  // most about 40 degrees apart: their arcs rise less than a twentieth of the radius), whatever
  // the high bends of the layout.
  int drawn = 0;
  double highest = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (!yellow(image.pixel(x, y))) continue;
      ++drawn;
      highest = std::max(highest, QLineF(QPointF(x, y), centre).length() - radius);
    }
  // The nodes, resting on the sphere, are drawn over the ends of their edges.
  QVERIFY2(drawn > 250 && highest < radius * 0.06,
           qPrintable(QString("%1 edge pixels, up to %2 above the sphere (picture: %3)").arg(drawn).arg(highest).arg(keep(image, "Globe"))));
}

void TypicalRoadTest::networkPlacedFromChosenProperties() {
  // A network whose coordinates are "Latitude" and "Longitude": placed as soon as it is opened,
  // by the pair found by its usual names, which the geolocation panel shows chosen.
  Session s;
  QVERIFY(s.open(shared("topology-zoo/Geant2012.graphml")));
  QCOMPARE(s.graph()->numberOfNodes(), 40u);
  auto* byLatLng = s.widget<QRadioButton>("latLngRB");
  auto* latitude = s.widget<QComboBox>("latPropCB");
  auto* longitude = s.widget<QComboBox>("lngPropCB");
  QVERIFY(byLatLng && latitude && longitude);
  QVERIFY(byLatLng->isChecked());
  QCOMPARE(latitude->currentText(), QString("Latitude"));
  QCOMPARE(longitude->currentText(), QString("Longitude"));

  // The three nodes without coordinates have no position: not in the table, not drawn, and
  // counted in the panel and the status bar.
  const auto& table = s.scene->getNodeLatLng();
  QCOMPARE(table.size(), std::size_t(37));
  auto* lat = dynamic_cast<orv::DoubleProperty*>(s.graph()->getProperty("Latitude"));
  QVERIFY(lat);
  for (orv::node n : s.graph()->nodes()) QCOMPARE(table.count(n) == 1, lat->hasNonDefaultNodeValue(n));
  const QString remark("3 of 40 nodes have no position and are not drawn");
  QCOMPARE(s.widget<QLabel>("positionsLabel")->text(), remark);
  QCOMPARE(s.widget<QLabel>("viewRemark")->text(), remark);
  // Nothing is drawn in the Gulf of Guinea, where a node without a position used to be.
  QVERIFY(s.window->selectViewType("Satellite"));
  s.window->viewHost()->view()->centerView();
  s.recolour();
  s.nodesWide(7);
  const QImage image = s.picture();
  QWidget* vp = s.viewport();
  const QPointF nullIsland = s.onPage(0, 0);
  if (QRectF(10, 10, vp->width() - 20, vp->height() - 20).contains(nullIsland)) {
    QPointF found;
    QVERIFY2(!imageprobe::blobCentre(image, nullIsland, 12, 6, magenta, found), qPrintable(keep(image, "Geant-null-island")));
  }

  // The placed ones are drawn over their places, all of them in view.
  int checked = 0;
  const QVector<Place> all = places(s.graph(), "Latitude", "Longitude");
  const QStringList wrong = misplaced(image, all, [&s](const Place& p) { return s.onPage(p.latitude, p.longitude); }, checked);
  QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ") + " (picture: " + keep(image, "Geant") + ")"));
  QVERIFY2(checked >= 4, qPrintable(keep(image, "Geant")));
  for (const Place& p : all) QVERIFY2(QRectF(0, 0, vp->width(), vp->height()).contains(s.onPage(p.latitude, p.longitude)), qPrintable(p.name));
}

void TypicalRoadTest::addressesGeocodedThenSavedAndPlacedAgain() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString project = dir.filePath("addresses.orvel");
  std::map<orv::node, std::pair<double, double>> placed;
  {
    Session s;
    QVERIFY(s.open(fixture("addresses.graphml")));
    QVERIFY(s.scene->getNodeLatLng().empty());
    auto* byAddress = s.widget<QRadioButton>("addressLocRB");
    auto* property = s.widget<QComboBox>("addressPropCB");
    auto* create = s.widget<QCheckBox>("createLatLngPropsCB");
    QVERIFY(byAddress && property && create);
    QTest::mouseClick(byAddress, Qt::LeftButton, Qt::NoModifier, QPoint(5, byAddress->height() / 2));
    QVERIFY(byAddress->isChecked());
    property->setCurrentIndex(property->findText("address"));
    QCOMPARE(property->currentText(), QString("address"));
    create->setChecked(true);

    // "Paris" alone has several answers: the dialog asks once, its second row (Paris, Texas)
    // is taken with "Remember my choice", and the second "Paris" follows it.
    AddressSelectionDialog* dialog = s.scene->getAddressDialog();
    int asked = 0;
    QStringList offered;
    QTimer answer;
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, [&] {
      if (!dialog->isVisible() || dialog->resultsList->count() < 2) return;
      ++asked;
      for (int i = 0; i < dialog->resultsList->count(); ++i) offered << dialog->resultsList->item(i)->text();
      dialog->resultsList->setCurrentRow(1);
      dialog->rememberChoiceCB->setChecked(true);
      QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    });
    answer.start();
    const QStringList boxes = answeringMessageBoxes([&] { QTest::mouseClick(s.widget<QPushButton>("genLayoutButton"), Qt::LeftButton); });
    answer.stop();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    QCOMPARE(asked, 1);
    QVERIFY2(offered.mid(0, 2) == (QStringList{"Paris, France", "Paris, Texas, United States"}), qPrintable(offered.join(", ")));
    QVERIFY(!s.scene->isGeocodingActive());
    placed = s.scene->getNodeLatLng();
    QCOMPARE(placed.size(), std::size_t(5));
    for (orv::node n : {orv::node(0), orv::node(3)}) {
      QVERIFY(std::abs(placed[n].first - 33.66) < 0.2);
      QVERIFY(std::abs(placed[n].second + 95.55) < 0.2);
    }
    QVERIFY(std::abs(placed[orv::node(2)].first - 40.42) < 0.2);

    // "latitude" and "longitude" now hold the places; the project keeps them.
    auto* lat = dynamic_cast<orv::DoubleProperty*>(s.graph()->getProperty("latitude"));
    auto* lng = dynamic_cast<orv::DoubleProperty*>(s.graph()->getProperty("longitude"));
    QVERIFY(lat && lng);
    for (const auto& [n, p] : placed) {
      QCOMPARE(lat->getNodeValue(n), p.first);
      QCOMPARE(lng->getNodeValue(n), p.second);
    }
    QVERIFY(s.window->saveProjectAs(project));
  }

  // Reopened: placed at once by the saved "latitude" and "longitude"; nothing is asked.
  Session again;
  bool dialogShown = false;
  QTimer watch;
  watch.setInterval(20);
  connect(&watch, &QTimer::timeout, [&] {
    if (again.scene && again.scene->getAddressDialog()->isVisible()) {
      dialogShown = true;
      again.scene->getAddressDialog()->reject();
    }
  });
  watch.start();
  QStringList boxes = answeringMessageBoxes([&] { QVERIFY(again.open(project)); });
  watch.stop();
  QVERIFY(boxes.isEmpty());
  QVERIFY(!dialogShown);
  QVERIFY(again.widget<QRadioButton>("latLngRB")->isChecked());
  const auto& table = again.scene->getNodeLatLng();
  QCOMPARE(table.size(), placed.size());
  for (const auto& [n, p] : placed) {
    QVERIFY(table.count(n));
    QVERIFY(std::abs(table.at(n).first - p.first) < 1e-9 && std::abs(table.at(n).second - p.second) < 1e-9);
  }
}

void TypicalRoadTest::polyRegionColouredAndProjectKeepsIt() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString project = dir.filePath("swiss.orvel");
  orv::Color bernColour(0, 170, 60);
  QPointF zurich;
  orv::Coord savedCentre, savedEyes;
  double savedZoom = 0;
  {
    Session s;
    QVERIFY(s.open(sample("european-capitals.graphml")));
    auto* names = s.graph()->getLocalProperty<orv::StringProperty>("name");
    orv::node bern;
    for (orv::node n : s.graph()->nodes())
      if (names->getNodeValue(n) == "Bern") bern = n;
    QVERIFY(bern.isValid());
    s.graph()->getLocalProperty<orv::ColorProperty>("viewColor")->setNodeValue(bern, bernColour);

    // The options panel: a .poly file as the Polygon map, applied.
    auto* usePoly = s.widget<QRadioButton>("usePolyFile");
    auto* file = s.widget<QLineEdit>("polyFile");
    auto* mapButton = s.widget<QPushButton>("mapToPolygon");
    QVERIFY(usePoly && file && mapButton);
    QTest::mouseClick(usePoly, Qt::LeftButton, Qt::NoModifier, QPoint(5, usePoly->height() / 2));
    file->setText(shared("poly/switzerland.poly"));
    // Nodes drawn on the map: the region shows around Bern, not under discs of fixed size.
    s.drawNodesOnTheMap();
    s.apply();
    QVERIFY(s.window->selectViewType("Polygon"));
    orv::ViewHost::settle(300);
    orv::GlComposite* map = s.scene->getPolygonEntity();
    QVERIFY(map);
    QVERIFY(!map->getGlEntities().empty());

    // Map to polygon: Bern is in the region, which takes its colours.
    QVERIFY(mapButton->isEnabled());
    QTest::mouseClick(mapButton, Qt::LeftButton);
    int coloured = 0;
    for (const auto& [key, entity] : map->getGlEntities())
      if (auto* polygon = dynamic_cast<orv::GlComplexPolygon*>(entity)) coloured += polygon->getFillColor() == bernColour;
    QCOMPARE(coloured, 1);
    // The picture shows the region in Bern's colour away from the node (at Zurich) and not
    // outside it (at Milan).
    s.window->viewHost()->view()->centerView();
    orv::ViewHost::settle(300);
    const QImage image = s.picture();
    auto plane = [&s](double latitude, double longitude) {
      return s.onScreen(orv::Coord(float(2 * longitude), float(orv::latitudeToMercator(2 * latitude)), 0.f));
    };
    zurich = plane(47.37, 8.54);
    auto isBern = [&](QRgb c) {
      return std::abs(qRed(c) - bernColour.getR()) < 20 && std::abs(qGreen(c) - bernColour.getG()) < 20 && std::abs(qBlue(c) - bernColour.getB()) < 20;
    };
    QVERIFY2(isBern(image.pixel(zurich.toPoint())), qPrintable(keep(image, "Switzerland")));
    QVERIFY2(!isBern(image.pixel(plane(45.46, 9.19).toPoint())), qPrintable(keep(image, "Switzerland")));

    savedCentre = s.camera()->getCenter();
    savedEyes = s.camera()->getEyes();
    savedZoom = s.camera()->getZoomFactor();
    QVERIFY(s.window->saveProjectAs(project));
  }

  // Reopened: Polygon again, the same camera, the .poly option, and the region's colours.
  Session again;
  QVERIFY(again.open(project));
  orv::ViewHost::settle(300);
  QCOMPARE(again.window->viewHost()->currentViewType(), QString("Polygon"));
  QVERIFY(again.widget<QRadioButton>("usePolyFile")->isChecked());
  QCOMPARE(again.widget<QLineEdit>("polyFile")->text(), shared("poly/switzerland.poly"));
  QVERIFY(again.widget<QPushButton>("mapToPolygon")->isEnabled());
  QVERIFY((again.camera()->getCenter() - savedCentre).norm() < 1e-3f);
  QVERIFY((again.camera()->getEyes() - savedEyes).norm() < 1e-3f);
  QCOMPARE(again.camera()->getZoomFactor(), savedZoom);
  orv::GlComposite* map = again.scene->getPolygonEntity();
  QVERIFY(map);
  int coloured = 0;
  for (const auto& [key, entity] : map->getGlEntities())
    if (auto* polygon = dynamic_cast<orv::GlComplexPolygon*>(entity)) coloured += polygon->getFillColor() == bernColour;
  QCOMPARE(coloured, 1);
  const QImage image = again.picture();
  const QRgb c = image.pixel(zurich.toPoint());
  QVERIFY2(std::abs(qGreen(c) - bernColour.getG()) < 20 && qRed(c) < 20, qPrintable(keep(image, "Switzerland-reopened")));
}

int main(int argc, char** argv) { return e2e::runTests<TypicalRoadTest>(argc, argv, "orvel-e2e"); }

#include "TypicalRoadTest.moc"
