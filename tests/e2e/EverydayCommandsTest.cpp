// The commands of a user's first hour, in the application's main window: a second graph opened
// in the same view, Generate Layout and Options > Apply drawing at once, their undo, and the
// boxes of a polygon file that cannot be read.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

#include "MainWindowSession.h"
#include "geoview/geolocation/AddressSelectionDialog.h"
#include "geoview/projection/globe.h"
#include "geoview/projection/mercator.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlComposite.h"
#include "orvel/app/Plugins.h"
#include "orvel/ogl/SelectedEntity.h"

using namespace e2e;

namespace {

// Where the view draws a place, in the view's pixels, for the view type shown.
QPointF drawnAt(const Session& s, double latitude, double longitude) {
  const QString type = orv::GoogleMapsView::viewTypeName(s.view->getViewType());
  if (type == "Globe") return s.onScreen(orv::globePosition(latitude, longitude, orv::globeRadius));
  if (type == "Polygon") return s.onScreen(planeOf(latitude, longitude));
  return s.onPage(latitude, longitude);
}

// The node picked at a pixel, invalid when none.
orv::node nodeAt(const Session& s, QPointF at) {
  orv::SelectedEntity picked;
  if (!s.scene->getGlMainWidget()->pickNodesEdges(int(at.x()), int(at.y()), picked)) return orv::node();
  return picked.getNode();
}

int differingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
  return count;
}

// Pixels that are a node's magenta in one picture and not in the other: the graph's drawing
// compared, whatever tiles of the map have arrived in either.
int differingNodePixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  auto magenta = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) > 200; };
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) count += magenta(a.pixel(x, y)) != magenta(b.pixel(x, y));
  return count;
}

QAction* action(const Session& s, const char* name) { return s.window->findChild<QAction*>(name); }

std::map<orv::node, orv::Coord> positions(const Session& s) {
  std::map<orv::node, orv::Coord> all;
  for (orv::node n : s.graph()->nodes()) all[n] = s.scene->getGeoLayout()->getNodeValue(n);
  return all;
}

void choose(QRadioButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, button->height() / 2));
}

}  // namespace

class EverydayCommandsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void aSecondGraphIsPlacedByItsOwnProperties_data();
  void aSecondGraphIsPlacedByItsOwnProperties();
  void generateLayoutDrawsAtOnceAndIsOneUndoStep();
  void geocodedPropertiesGoAwayWithUndo();
  void appliedPolygonFileShowsAtOnceAndMapToPolygonIsUndone();
  void aMissingPolygonFileIsToldOncePerAction();
};

void EverydayCommandsTest::initTestCase() {
  const QStringList problems = loadPlugins();
  QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

void EverydayCommandsTest::aSecondGraphIsPlacedByItsOwnProperties_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<bool>("withCoordinates");
  for (const char* type : {"RoadMap", "Polygon", "Globe"}) {
    QTest::newRow(qPrintable(QString("%1, no coordinates").arg(type))) << type << false;
    QTest::newRow(qPrintable(QString("%1, own coordinates").arg(type))) << type << true;
  }
}

void EverydayCommandsTest::aSecondGraphIsPlacedByItsOwnProperties() {
  QFETCH(QString, type);
  QFETCH(bool, withCoordinates);
  Session s;
  QVERIFY(s.open(sample("european-capitals.graphml")));
  QCOMPARE(s.scene->getNodeLatLng().size(), std::size_t(52));
  QVERIFY(s.window->selectViewType(type));
  orv::ViewHost::settle(200);
  orv::GoogleMapsView* firstView = s.view;

  // File > Open in the same window: the same view shows the next graph.
  QVERIFY(s.window->openFile(withCoordinates ? sample("world-airports.graphml") : sample("european-cities-addresses.graphml")));
  QCOMPARE(dynamic_cast<orv::GoogleMapsView*>(s.window->viewHost()->view()), firstView);
  QCOMPARE(orv::GoogleMapsView::viewTypeName(s.view->getViewType()), type);
  orv::ViewHost::settle(200);
  const orv::LayoutProperty* layout = s.scene->getGeoLayout();
  const auto& table = s.scene->getNodeLatLng();
  if (!withCoordinates) {
    // Nothing of the capitals is left: no position, and every node where a node without one is.
    QVERIFY(table.empty());
    for (orv::node n : s.graph()->nodes()) QVERIFY2(layout->getNodeValue(n).norm() < 1e-4f, qPrintable(QString::number(n.id)));
  } else {
    auto* lat = dynamic_cast<orv::DoubleProperty*>(s.graph()->getProperty("latitude"));
    auto* lng = dynamic_cast<orv::DoubleProperty*>(s.graph()->getProperty("longitude"));
    QVERIFY(lat && lng);
    QCOMPARE(table.size(), std::size_t(s.graph()->numberOfNodes()));
    for (orv::node n : s.graph()->nodes()) {
      QCOMPARE(table.at(n), std::make_pair(lat->getNodeValue(n), lng->getNodeValue(n)));
      const orv::Coord expected = type == "Globe" ? orv::globePosition(lat->getNodeValue(n), lng->getNodeValue(n), orv::globeRadius)
                                                  : planeOf(lat->getNodeValue(n), lng->getNodeValue(n));
      QVERIFY2((layout->getNodeValue(n) - expected).norm() < 1e-3f, qPrintable(QString::number(n.id)));
    }
  }
  // Where Paris was drawn, nothing of the first graph answers a click.
  if (type != "Globe") s.window->viewHost()->view()->centerView();
  orv::ViewHost::settle(200);
  const orv::node there = nodeAt(s, drawnAt(s, 48.8566, 2.3522));
  if (!withCoordinates) QVERIFY2(!there.isValid(), qPrintable(QString::number(there.id)));
}

void EverydayCommandsTest::generateLayoutDrawsAtOnceAndIsOneUndoStep() {
  // A network whose coordinates have names nobody guesses, placed through the panel.
  QTemporaryDir dir;
  QFile source(shared("topology-zoo/Geant2012.graphml"));
  QVERIFY(source.open(QIODevice::ReadOnly));
  QByteArray text = source.readAll();
  text.replace("attr.name=\"Latitude\"", "attr.name=\"Northing\"").replace("attr.name=\"Longitude\"", "attr.name=\"Easting\"");
  QFile renamed(dir.filePath("geant.graphml"));
  QVERIFY(renamed.open(QIODevice::WriteOnly) && renamed.write(text) == text.size());
  renamed.close();
  Session s;
  QVERIFY(s.open(renamed.fileName()));
  QVERIFY(s.scene->getNodeLatLng().empty());
  s.recolour();
  QAction* undo = action(s, "undoAction");
  QAction* redo = action(s, "redoAction");
  QVERIFY(undo && redo);
  QVERIFY(!undo->isEnabled());
  const auto unplaced = positions(s);

  choose(s.widget<QRadioButton>("latLngRB"));
  auto* latitude = s.widget<QComboBox>("latPropCB");
  auto* longitude = s.widget<QComboBox>("lngPropCB");
  latitude->setCurrentIndex(latitude->findText("Northing"));
  longitude->setCurrentIndex(longitude->findText("Easting"));
  QTest::mouseClick(s.widget<QPushButton>("genLayoutButton"), Qt::LeftButton);
  // No other input: what the display shows is the view drawn afresh, and that shows every node
  // where it belongs. The map's tiles may still be arriving on a busy machine: the nodes are
  // compared.
  const QImage shown = s.onDisplay();
  const QImage fresh = s.picture();
  // Less than one node's disc apart (the nodes are 8 pixels wide).
  const int apart = differingNodePixels(shown, fresh);
  QVERIFY2(apart < 30, qPrintable(QString("%1 pixels: ").arg(apart) + keep(shown, "generated-display") + " against " +
                                  keep(fresh, "generated-fresh")));
  s.nodesWide(8);
  const QImage image = s.picture();
  int checked = 0;
  const QStringList wrong = misplaced(image, places(s.graph(), "Northing", "Easting"),
                                      [&s](const Place& p) { return s.onPage(p.latitude, p.longitude); }, checked);
  QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ") + " (picture: " + keep(image, "generated") + ")"));
  QVERIFY2(checked >= 4, qPrintable(keep(image, "generated")));
  const auto placed = positions(s);
  const auto table = s.scene->getNodeLatLng();
  QCOMPARE(table.size(), std::size_t(37));  // three nodes have no coordinates

  // One step: undo brings every position and the empty table back, redo the placed ones.
  QVERIFY(undo->isEnabled());
  undo->trigger();
  QVERIFY(positions(s) == unplaced);
  QVERIFY(s.scene->getNodeLatLng().empty());
  QVERIFY(!undo->isEnabled());
  QVERIFY(redo->isEnabled());
  redo->trigger();
  QVERIFY(positions(s) == placed);
  QVERIFY(s.scene->getNodeLatLng() == table);
  // A view type switch after undo draws from the table as it was.
  undo->trigger();
  QVERIFY(s.window->selectViewType("Satellite"));
  QVERIFY(positions(s) == unplaced);
}

void EverydayCommandsTest::geocodedPropertiesGoAwayWithUndo() {
  Session s;
  QVERIFY(s.open(fixture("addresses.graphml")));
  QVERIFY(!s.graph()->existProperty("latitude"));
  choose(s.widget<QRadioButton>("addressLocRB"));
  auto* property = s.widget<QComboBox>("addressPropCB");
  property->setCurrentIndex(property->findText("address"));
  s.widget<QCheckBox>("createLatLngPropsCB")->setChecked(true);
  // Ambiguous addresses take the first result.
  AddressSelectionDialog* dialog = s.scene->getAddressDialog();
  QTimer answer;
  answer.setInterval(20);
  connect(&answer, &QTimer::timeout, [&] {
    if (dialog->isVisible()) QTest::mouseClick(dialog->okButton, Qt::LeftButton);
  });
  answer.start();
  const QStringList boxes = answeringMessageBoxes([&] { QTest::mouseClick(s.widget<QPushButton>("genLayoutButton"), Qt::LeftButton); });
  answer.stop();
  QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
  QVERIFY(s.graph()->existProperty("latitude") && s.graph()->existProperty("longitude"));
  const auto table = s.scene->getNodeLatLng();
  QCOMPARE(table.size(), std::size_t(5));
  const double madrid = dynamic_cast<orv::DoubleProperty*>(s.graph()->getProperty("latitude"))->getNodeValue(orv::node(2));

  // Undo: the properties made for the positions are gone, so a saved project would not place
  // every node at 0°, 0° when it is opened again.
  action(s, "undoAction")->trigger();
  QVERIFY(!s.graph()->existProperty("latitude"));
  QVERIFY(!s.graph()->existProperty("longitude"));
  QVERIFY(s.scene->getNodeLatLng().empty());
  action(s, "redoAction")->trigger();
  auto* lat = dynamic_cast<orv::DoubleProperty*>(s.graph()->getProperty("latitude"));
  QVERIFY(lat && s.graph()->existProperty("longitude"));
  QCOMPARE(lat->getNodeValue(orv::node(2)), madrid);
  QVERIFY(s.scene->getNodeLatLng() == table);
}

void EverydayCommandsTest::appliedPolygonFileShowsAtOnceAndMapToPolygonIsUndone() {
  Session s;
  QVERIFY(s.open(sample("european-capitals.graphml")));
  // Nodes drawn on the map leave the land around Madrid to be seen.
  s.drawNodesOnTheMap();
  s.apply();
  QVERIFY(s.window->selectViewType("Polygon"));
  s.window->viewHost()->view()->centerView();
  orv::ViewHost::settle(200);
  const QImage world = s.picture();

  // Options > Apply with a .poly file: the next picture, with no input between, shows it.
  choose(s.widget<QRadioButton>("usePolyFile"));
  s.widget<QLineEdit>("polyFile")->setText(shared("poly/switzerland.poly"));
  s.apply();
  orv::GlComposite* map = s.scene->getPolygonEntity();
  QVERIFY(map && map->getGlEntities().size() == 1);
  auto* region = dynamic_cast<orv::GlComplexPolygon*>(map->getGlEntities().begin()->second);
  QVERIFY(region);
  const QImage swiss = s.onDisplay();
  QVERIFY2(differingPixels(swiss, s.picture()) < swiss.width() * swiss.height() / 1000, qPrintable(keep(swiss, "swiss-display")));
  // Spain is land on the world map and nothing on the Swiss one.
  const QPoint spain = s.onScreen(planeOf(39.8, -3.9)).toPoint();
  const QPoint corner(5, swiss.height() - 6);
  QVERIFY2(world.pixel(spain) != world.pixel(corner), qPrintable(keep(world, "world")));
  QVERIFY2(swiss.pixel(spain) == swiss.pixel(corner), qPrintable(keep(swiss, "swiss")));

  // Map to polygon moves Bern and paints the region; undo brings both back.
  const auto before = positions(s);
  const orv::Color fill = region->getFillColor(), outline = region->getOutlineColor();
  auto* colours = s.graph()->getLocalProperty<orv::ColorProperty>("viewColor");
  colours->setAllNodeValue(orv::Color(0, 170, 60));
  QTest::mouseClick(s.widget<QPushButton>("mapToPolygon"), Qt::LeftButton);
  QVERIFY(positions(s) != before);
  QVERIFY(region->getFillColor() == orv::Color(0, 170, 60));
  QAction* undo = action(s, "undoAction");
  QVERIFY(undo->isEnabled());
  undo->trigger();
  QVERIFY(positions(s) == before);
  QVERIFY(region->getFillColor() == fill);
  QVERIFY(region->getOutlineColor() == outline);
  action(s, "redoAction")->trigger();
  QVERIFY(region->getFillColor() == orv::Color(0, 170, 60));
}

void EverydayCommandsTest::aMissingPolygonFileIsToldOncePerAction() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString gone = dir.filePath("gone.poly");
  const QString project = dir.filePath("gone.orvel");
  QFile::copy(shared("poly/switzerland.poly"), gone);
  {
    Session s;
    QVERIFY(s.open(sample("european-capitals.graphml")));
    choose(s.widget<QRadioButton>("usePolyFile"));
    s.widget<QLineEdit>("polyFile")->setText(gone);
    s.apply();
    QVERIFY(s.window->saveProjectAs(project));
  }
  QVERIFY(QFile::remove(gone));

  // Reopened: one box, which says the file does not exist.
  Session s;
  QStringList boxes = answeringMessageBoxes([&] { QVERIFY(s.open(project)); });
  QCOMPARE(boxes.size(), 1);
  QVERIFY2(boxes[0].endsWith("Verify the file.\nThe file does not exist."), qPrintable(boxes[0]));
  // Opening other graphs retries the file silently.
  boxes = answeringMessageBoxes([&] {
    QVERIFY(s.window->openFile(sample("european-cities-addresses.graphml")));
    QVERIFY(s.window->openFile(sample("european-capitals.graphml")));
  });
  QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
  // The user's own Apply is told each time, and a map shown stays when the next file fails.
  s.widget<QLineEdit>("polyFile")->setText(shared("poly/switzerland.poly"));
  boxes = answeringMessageBoxes([&] { s.apply(); });
  QVERIFY(boxes.isEmpty());
  orv::GlComposite* swiss = s.scene->getPolygonEntity();
  QVERIFY(swiss);
  s.widget<QLineEdit>("polyFile")->setText(gone);
  boxes = answeringMessageBoxes([&] { s.apply(); });
  QCOMPARE(boxes.size(), 1);
  QCOMPARE(s.scene->getPolygonEntity(), swiss);
}

int main(int argc, char** argv) { return e2e::runTests<EverydayCommandsTest>(argc, argv, "orvel-everyday"); }

#include "EverydayCommandsTest.moc"
