// A real network exported from the main window as GeoJSON and opened again from the file: the
// nodes placed, their coordinates and values kept, what had no position left out and said.

#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include "MainWindowSession.h"
#include "orvel/app/GraphFile.h"
#include "orvel/app/io/GeoJsonImport.h"

using namespace e2e;

class GeoJsonRoundTripTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void exportedNetworkOpensAgainPlaced();
};

void GeoJsonRoundTripTest::initTestCase() {
  const QStringList problems = loadPlugins();
  QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

void GeoJsonRoundTripTest::exportedNetworkOpensAgainPlaced() {
  Session first;
  QVERIFY(first.open(sample("Geant2012.graphml")));
  QCOMPARE(first.graph()->numberOfNodes(), 40u);
  // The command sits in File > Export.
  auto* exportMenu = first.window->menuBar()->findChild<QMenu*>("exportMenu");
  QVERIFY(exportMenu);
  auto* action = first.window->findChild<QAction*>("exportGeoJsonAction");
  QVERIFY(action && exportMenu->actions().contains(action) && action->isEnabled());

  QTemporaryDir dir;
  const QString path = dir.filePath("geant.geojson");
  QStringList boxes;
  bool exported = false;
  boxes = answeringMessageBoxes([&] { exported = first.window->exportGeoJson(path); });
  QVERIFY2(exported, qPrintable(boxes.join('\n')));
  const QString status = first.window->statusBar()->currentMessage();
  QVERIFY2(status.startsWith("Exported geant.geojson: 37 nodes and ") &&
               status.contains("; 3 nodes without a position left out, with "),
           qPrintable(status));
  // RoadMap shows no polygon map: no regions file.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"geant.geojson"});

  QCOMPARE(orv::graphFileKind(path), orv::GraphFileKind::GeoJson);
  Session second;
  QVERIFY(second.open(path));
  QCOMPARE(second.graph()->numberOfNodes(), 37u);
  // Placed at once by the coordinate properties the network had, at the same places.
  QCOMPARE(second.scene->getNodeLatLng().size(), std::size_t(37));
  const QVector<Place> before = places(first.graph(), "Latitude", "Longitude");
  const QVector<Place> after = places(second.graph(), "Latitude", "Longitude");
  QCOMPARE(after.size(), 37);
  for (const Place& p : after)
    QVERIFY(std::any_of(before.begin(), before.end(), [&](const Place& q) {
      return q.latitude == p.latitude && q.longitude == p.longitude && q.name == p.name;
    }));
  QVERIFY(!second.graph()->existProperty("latitude"));  // no second pair of coordinates
}

QTEST_MAIN(GeoJsonRoundTripTest)
#include "GeoJsonRoundTripTest.moc"
