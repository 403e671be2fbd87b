// A real file opened as a new user opens it: coordinates found by their usual names, nodes
// without a position counted and drawn as the user chooses, and the view framed on the data in
// every view type.

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "MainWindowSession.h"
#include "geoview/polygons/GoogleMapsViewConfigWidget.h"
#include "geoview/projection/globe.h"
#include "geoview/projection/mercator.h"
#include "orvel/app/Plugins.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlGraphInputData.h"

using namespace e2e;

namespace {

bool hidden(const Session& s, orv::node n) {
  return s.scene->getGlGraphComposite()->getInputData()->isNodeHidden(n.id);
}

// The screen box of the placed nodes, for the view type shown.
QRectF placedOnScreen(const Session& s) {
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  const bool globe = s.view->getViewType() == orv::Globe, web = s.view->getViewType() <= orv::Hybrid;
  for (const auto& [n, p] : s.scene->getNodeLatLng()) {
    const QPointF at = web ? s.onPage(p.first, p.second)
                           : s.onScreen(globe ? orv::globePosition(p.first, p.second, orv::globeRadius) : planeOf(p.first, p.second));
    left = std::min(left, at.x());
    right = std::max(right, at.x());
    top = std::min(top, at.y());
    bottom = std::max(bottom, at.y());
  }
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

void chooseUnplaced(Session& s, int choice) {
  s.widget<QComboBox>("unplacedNodesCB")->setCurrentIndex(choice);
  s.apply();
}

}  // namespace

class FirstLookTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void csvWithLatLonIsPlacedAtOnce();
  void nodesWithoutAPositionAsChosen_data();
  void nodesWithoutAPositionAsChosen();
  void framedOnTheData_data();
  void framedOnTheData();
  void aLonePlaceIsShownAtACityZoom();
};

void FirstLookTest::initTestCase() {
  const QStringList problems = loadPlugins();
  QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

void FirstLookTest::csvWithLatLonIsPlacedAtOnce() {
  Session s;
  QVERIFY(s.open(fixture("stations.csv"), QSize(1200, 900), fixture("stations-links.csv")));
  QCOMPARE(s.graph()->numberOfNodes(), 6u);
  QCOMPARE(s.widget<QComboBox>("latPropCB")->currentText(), QString("Lat"));
  QCOMPARE(s.widget<QComboBox>("lngPropCB")->currentText(), QString("Lon"));
  // A latitude beyond 90 and a longitude beyond 180 are no positions.
  const auto& table = s.scene->getNodeLatLng();
  QCOMPARE(table.size(), std::size_t(4));
  QCOMPARE(table.at(orv::node(0)), std::make_pair(59.9139, 10.7522));
  const QString remark("2 of 6 nodes have no position and are not drawn");
  QCOMPARE(s.widget<QLabel>("positionsLabel")->text(), remark);
  QCOMPARE(s.widget<QLabel>("viewRemark")->text(), remark);
  QVERIFY(hidden(s, orv::node(4)) && hidden(s, orv::node(5)));
  QVERIFY(!hidden(s, orv::node(0)));
}

void FirstLookTest::nodesWithoutAPositionAsChosen_data() {
  QTest::addColumn<int>("choice");
  QTest::addColumn<QString>("remark");
  QTest::newRow("not drawn") << int(UnplacedNotDrawn) << "2 of 6 nodes have no position and are not drawn";
  QTest::newRow("at their neighbours") << int(UnplacedAtNeighbours)
                                       << "2 of 6 nodes have no position: 2 drawn at the centre of their placed neighbours";
  QTest::newRow("at 0, 0") << int(UnplacedAtZero) << "2 of 6 nodes have no position and are drawn at 0°, 0°";
}

void FirstLookTest::nodesWithoutAPositionAsChosen() {
  QFETCH(int, choice);
  QFETCH(QString, remark);
  QTemporaryDir dir;
  const QString project = dir.filePath("stations.orvel");
  const orv::node athens(2), north(4), west(5);
  {
    Session s;
    QVERIFY(s.open(fixture("stations.csv"), QSize(1000, 700), fixture("stations-links.csv")));
    QVERIFY(s.window->selectViewType("Polygon"));
    chooseUnplaced(s, choice);
    QCOMPARE(s.widget<QLabel>("positionsLabel")->text(), remark);
    const orv::LayoutProperty* layout = s.scene->getGeoLayout();
    switch (choice) {
      case UnplacedNotDrawn:
        QVERIFY(hidden(s, north) && hidden(s, west));
        break;
      case UnplacedAtNeighbours: {
        // "north" sits on its only placed neighbour, Athens; "west", whose one neighbour is
        // "north", follows it in the next round.
        QVERIFY(!hidden(s, north) && !hidden(s, west));
        QVERIFY((layout->getNodeValue(north) - layout->getNodeValue(athens)).norm() < 1e-3f);
        QVERIFY((layout->getNodeValue(west) - layout->getNodeValue(athens)).norm() < 1e-3f);
        break;
      }
      default:
        QVERIFY(!hidden(s, north) && !hidden(s, west));
        QCOMPARE(layout->getNodeValue(north), orv::Coord(0.f, 0.f, 0.f));
        break;
    }
    // The data stay as they were.
    QCOMPARE(s.scene->getNodeLatLng().size(), std::size_t(4));
    QVERIFY(s.window->saveProjectAs(project));
  }
  // The choice is part of the saved view.
  Session again;
  QVERIFY(again.open(project));
  QCOMPARE(again.widget<QComboBox>("unplacedNodesCB")->currentIndex(), choice);
  QCOMPARE(again.widget<QLabel>("positionsLabel")->text(), remark);
  QCOMPARE(hidden(again, north), choice == UnplacedNotDrawn);
}

void FirstLookTest::framedOnTheData_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("file");
  const QString geant = shared("topology-zoo/Geant2012.graphml");
  QTest::newRow("RoadMap") << "RoadMap" << geant;
  QTest::newRow("Polygon") << "Polygon" << geant;
  QTest::newRow("Globe") << "Globe" << geant;
  // Airports all over the Earth: the whole sphere in the window, its rim included.
  QTest::newRow("Globe, the world's airports") << "Globe" << sample("world-airports.graphml");
}

void FirstLookTest::framedOnTheData() {
  QFETCH(QString, type);
  QFETCH(QString, file);
  Session s;
  QVERIFY(s.open(file, QSize(1100, 800)));
  QVERIFY(s.window->selectViewType(type));
  s.window->viewHost()->view()->centerView();
  orv::ViewHost::settle(200);
  QWidget* vp = s.viewport();
  const QRectF inside = QRectF(0, 0, vp->width(), vp->height()).adjusted(8, 8, -8, -8);
  const QRectF box = placedOnScreen(s);
  const QString what = QString("nodes at (%1, %2) %3 x %4 in %5 x %6")
                           .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height()).arg(vp->width()).arg(vp->height());
  if (type == "Globe") {
    // The centre of the placed nodes faces the eye.
    orv::Coord centre(0.f, 0.f, 0.f);
    for (const auto& [n, p] : s.scene->getNodeLatLng()) centre += orv::globePosition(p.first, p.second, 1.f);
    const orv::Coord eye = s.camera()->getEyes() - s.camera()->getCenter();
    const float cosine = centre.dotProduct(eye) / (centre.norm() * eye.norm());
    QVERIFY2(cosine > 0.9999f, qPrintable(QString::number(double(cosine))));
    QVERIFY2(inside.contains(box), qPrintable(what));
    return;
  }
  // Every placed node on screen, away from the border, and the nodes' box filling most of one
  // side of the picture.
  QVERIFY2(inside.contains(box), qPrintable(what));
  QVERIFY2(box.width() > vp->width() * 0.45 || box.height() > vp->height() * 0.45, qPrintable(what));
}

void FirstLookTest::aLonePlaceIsShownAtACityZoom() {
  QTemporaryDir dir;
  QFile file(dir.filePath("one.csv"));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("id,latitude,longitude\nhere,45.764,4.8357\n");
  file.close();
  Session s;
  QVERIFY(s.open(file.fileName()));
  QCOMPARE(s.page()->getCurrentMapZoom(), 11);
  const QPointF at = s.onPage(45.764, 4.8357);
  QVERIFY(std::abs(at.x() - s.viewport()->width() / 2.0) < 2 && std::abs(at.y() - s.viewport()->height() / 2.0) < 2);
}

int main(int argc, char** argv) { return e2e::runTests<FirstLookTest>(argc, argv, "orvel-firstlook"); }

#include "FirstLookTest.moc"
