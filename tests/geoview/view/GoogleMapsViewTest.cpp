/*
 * Drives the view as its user would, through the type combo box, the context menu and the
 * geolocation panel, and checks its fixed properties as a plugin. initTestCase gets the view from
 * the plugin lister, shows it, gives it a graph with two placed nodes and attaches a log of the
 * statements sent to the map page. A test that expects the page to be told something notes the
 * length of the log, acts, and searches only the entries added since. Tests that change the map
 * type return to RoadMap, because the next one uses the same view.
 */
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGraphicsView>
#include <QMenu>
#include <QPixmap>
#include <QStandardItemModel>
#include <QtTest>

#include "TestUtils.h"
#include "geoview/geolocation/GeolocalisationConfigWidget.h"
#include "geoview/mappage/GoogleMaps.h"
#include "geoview/polygons/GoogleMapsViewConfigWidget.h"
#include "geoview/projection/mercator.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/PluginLister.h"

using namespace orv;

namespace {
// A separator counts as an item and gives an empty text, hence the "" in the expected list.
QStringList comboTexts(const QComboBox* combo) {
  QStringList texts;
  for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
  return texts;
}
}  // namespace

// One view for the whole class: building one waits for its map page.
class GoogleMapsViewTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void metadata();
  void panelsComeInOrder();
  void snapshotIsAlwaysNull_data();
  void snapshotIsAlwaysNull();
  void comboBoxRewritesItemZeroAndAppliesOnce();
  void unknownNameKeepsTheType();
  void contextMenuOffersCenterView();
  void geolocationButtonPlacesAndRecentres();

 private:
  GoogleMapsView* view = nullptr;
  Graph graph;
  // The page writes here through a pointer, so the list must outlive the view; cleanupTestCase
  // deletes the view first.
  QStringList log;
};

void GoogleMapsViewTest::initTestCase() {
  // The library's resources are there as soon as it is loaded, before any view exists.
  for (const QString path : {":/MAPAGR4.txt", ":/planisphere.jpg", ":/help-contents.png"}) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    // Opening alone would also succeed for an empty file.
    QVERIFY(file.size() > 1000);
  }
  QCOMPARE(QPixmap(":/planisphere.jpg").size(), QSize(2048, 2048));
  QCOMPARE(QPixmap(":/help-contents.png").size(), QSize(24, 24));

  view = PluginLister::instance()->getPluginObject<GoogleMapsView>(GoogleMapsView::viewName, nullptr);
  QVERIFY(view);
  // Builds the widgets, so it has to come before the first use of graphicsView().
  view->setupUi();
  view->graphicsView()->resize(800, 600);
  view->graphicsView()->show();
  QVERIFY(QTest::qWaitForWindowExposed(view->graphicsView()));
  node paris = graph.addNode(), cairo = graph.addNode();
  auto* lat = graph.getLocalProperty<DoubleProperty>("lat");
  auto* lng = graph.getLocalProperty<DoubleProperty>("lng");
  lat->setNodeValue(paris, 48.8566);
  lng->setNodeValue(paris, 2.3522);
  lat->setNodeValue(cairo, 30.0444);
  lng->setNodeValue(cairo, 31.2357);
  // Setting the graph already places the nodes, so "lat" and "lng" are filled in first.
  view->setGraph(&graph);
  // Attached last, which keeps the statements of the setup out of the log.
  view->getGoogleMapsGraphicsView()->getGoogleMaps()->setStatementLog(&log);
}

void GoogleMapsViewTest::cleanupTestCase() {
  // Fetched first, since there is no view left to ask after the next line. Deleting the view does
  // not delete this widget.
  QGraphicsView* scene = view->graphicsView();
  delete view;
  delete scene;  // takes its graphics scene with it
}

void GoogleMapsViewTest::metadata() {
  QCOMPARE(view->name(), std::string("Geo View (Google Maps)"));
  QCOMPARE(view->group(), std::string("View"));
  QCOMPARE(view->date(), std::string("06/2012"));
  QCOMPARE(view->info(), std::string("Google Maps View"));
  QCOMPARE(view->release(), std::string("2.0"));
  QCOMPARE(view->orvelRelease(), std::string("4.0"));
  QCOMPARE(view->category(), VIEW_CATEGORY);
  QCOMPARE(view->icon(), std::string(":/orvel/gui/icons/32/plugin_view.png"));
  QVERIFY(!view->author().empty());
}

void GoogleMapsViewTest::panelsComeInOrder() {
  // Other tests pick panels by position, so the order matters as well as the number.
  const QList<QWidget*> panels = view->configurationWidgets();
  QCOMPARE(panels.size(), 5);
  QVERIFY(qobject_cast<GeolocalisationConfigWidget*>(panels[0]));
  QVERIFY(qobject_cast<GoogleMapsViewConfigWidget*>(panels[1]));
  QCOMPARE(QString(panels[3]->metaObject()->className()), QString("orv::SceneLayersConfigWidget"));
  // The Style panel comes after the four panels of old.
  QCOMPARE(panels[4]->windowTitle(), QString("Style"));
  // Covers the third panel too, which no check above looks at.
  QVERIFY(!panels.contains(nullptr));
}

void GoogleMapsViewTest::snapshotIsAlwaysNull_data() {
  QTest::addColumn<QSize>("size");
  QTest::newRow("view size") << QSize(800, 600);
  QTest::newRow("tiny") << QSize(1, 1);
  // A default QSize is -1 by -1, so this row is an invalid size and not merely a zero one.
  QTest::newRow("empty") << QSize();
}

void GoogleMapsViewTest::snapshotIsAlwaysNull() {
  QFETCH(QSize, size);
  QVERIFY(view->snapshot(size).isNull());
}

void GoogleMapsViewTest::comboBoxRewritesItemZeroAndAppliesOnce() {
  QComboBox* combo = view->getGoogleMapsGraphicsView()->getViewTypeComboBox();
  // Entries from here on belong to this test.
  const int from = log.size();
  combo->setCurrentIndex(3);  // "Satellite", below the separator
  QCOMPARE(view->getViewType(), Satellite);
  QCOMPARE(combo->itemText(0), QString("Satellite"));
  // The choice moves into item 0 and the index returns there, so the box does not stay on the list
  // entry.
  QCOMPARE(combo->currentIndex(), 0);
  QCOMPARE(comboTexts(combo), (QStringList{"Satellite", "", "RoadMap", "Satellite", "Terrain", "Hybrid", "Polygon", "Globe"}));
  QVERIFY(combo->itemData(1, Qt::AccessibleDescriptionRole).toString() == "separator");
  // Rewriting item 0 and resetting the index change the box as well, but must not switch the map a
  // second time.
  QCOMPARE(log.mid(from).count("switchToSatelliteView()"), 1);
  // The name item 0 already shows, chosen again from the list, applies the type again.
  const int again = log.size();
  // Qt signals nothing when the index stays the same. This works because the index went back to 0,
  // which makes 3 a change again.
  combo->setCurrentIndex(3);
  QCOMPARE(log.mid(again).count("switchToSatelliteView()"), 1);
  combo->setCurrentIndex(2);
  QCOMPARE(view->getViewType(), RoadMap);
}

void GoogleMapsViewTest::unknownNameKeepsTheType() {
  view->viewTypeChanged("Terrain");
  QCOMPARE(view->getViewType(), Terrain);
  view->viewTypeChanged("terrain");  // names are case-sensitive
  QCOMPARE(view->getViewType(), Terrain);
  // Only the label takes the unknown name. The switch to RoadMap below puts label and type in step
  // again.
  QCOMPARE(view->getGoogleMapsGraphicsView()->getViewTypeComboBox()->itemText(0), QString("terrain"));
  view->viewTypeChanged("RoadMap");
}

void GoogleMapsViewTest::contextMenuOffersCenterView() {
  QMenu menu;
  // Called by name through the meta-object, so the argument types must match the slot exactly.
  // Otherwise nothing runs and the menu stays empty, which the next check catches.
  QMetaObject::invokeMethod(view, "fillContextMenu", Q_ARG(QMenu*, &menu), Q_ARG(QPointF, QPointF()));
  QCOMPARE(menu.actions().size(), 1);
  QCOMPARE(menu.actions()[0]->text(), QString("Center view"));
  const int from = log.size();
  menu.actions()[0]->trigger();
  // Compares whole entries, so the statement must be logged in just this form.
  QVERIFY(log.mid(from).contains("mapBounds = [];"));
}

void GoogleMapsViewTest::geolocationButtonPlacesAndRecentres() {
  auto* panel = qobject_cast<GeolocalisationConfigWidget*>(view->configurationWidgets()[0]);
  panel->setGraph(&graph);
  panel->latLngRB->setChecked(true);
  // findText gives -1 for a missing name, which would leave nothing selected.
  panel->latPropCB->setCurrentIndex(panel->latPropCB->findText("lat"));
  panel->lngPropCB->setCurrentIndex(panel->lngPropCB->findText("lng"));
  GoogleMapsGraphicsView* scene = view->getGoogleMapsGraphicsView();
  const int from = log.size();
  QTest::mouseClick(panel->genLayoutButton, Qt::LeftButton);
  QCOMPARE(scene->getNodeLatLng().size(), std::size_t(2));
  // The pair holds latitude first and longitude second.
  QCOMPARE(scene->getNodeLatLng().at(node(0)).first, 48.8566);
  QVERIFY(log.mid(from).contains("setMapBounds(mapBounds);"));
  // The drawing is at the places at once, in the Mercator plane of the web map (the pair "lat"
  // and "lng" placed the nodes when the graph was set already).
  QVERIFY((scene->getGeoLayout()->getNodeValue(node(0)) - Coord(2 * 2.3522f, float(latitudeToMercator(2 * 48.8566)), 0.f)).norm() < 1e-3f);
  // The same property for both coordinates computes nothing and only re-centres.
  panel->lngPropCB->setCurrentIndex(panel->lngPropCB->findText("lat"));
  const int second = log.size();
  QTest::mouseClick(panel->genLayoutButton, Qt::LeftButton);
  QVERIFY(log.mid(second).contains("mapBounds = [];"));
  // Had the click computed again with "lat" for both, the longitude would now be 48.8566.
  QCOMPARE(scene->getNodeLatLng().at(node(0)).second, 2.3522);
}

QTEST_MAIN(GoogleMapsViewTest)
#include "GoogleMapsViewTest.moc"
