/*
 * Checks how the geolocation settings panel fills its property lists from a graph, which entries
 * it selects, and how the two method buttons enable and disable those lists. Every test makes its
 * own panel, so no selection carries over from one to the next. Where a graph is needed, the test
 * creates its properties first, hands it over with setGraph and reads the result through the name
 * getters. Two tests run once per row of a table, and the order of names in a row matters because
 * it is the order in which the properties are created.
 */
#include <QtTest>

#include "geoview/geolocation/GeolocalisationConfigWidget.h"
#include "orvel/core/BooleanProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/StringProperty.h"

namespace {
// Keeps the order of the entries, so comparing the result with a list checks their order as well
// as their presence.
QStringList items(const QComboBox* box) {
  QStringList list;
  for (int i = 0; i < box->count(); ++i) list << box->itemText(i);
  return list;
}
}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the test whose name it extends.
class GeolocalisationConfigWidgetTest : public QObject {
  Q_OBJECT
 private slots:
  void initialState();
  void listsOfferOnlyMatchingNonRenderingProperties();
  void latLngMethodPicksExactNames_data();
  void latLngMethodPicksExactNames();
  void usualNamesArePreselected_data();
  void usualNamesArePreselected();
  void radioButtonsEnableTheirLists();
};

void GeolocalisationConfigWidgetTest::initialState() {
  GeolocalisationConfigWidget panel(nullptr);
  QCOMPARE(panel.objectName(), QString("GeolocalisationConfigWidgetData"));
  QCOMPARE(panel.windowTitle(), QString("Geoloc"));
  // The address method is the starting choice, so only its list is enabled; the check box for
  // creating properties is already ticked.
  QVERIFY(panel.geolocateByAddress());
  QVERIFY(panel.createLatAndLngProperties());
  QVERIFY(panel.addressPropCB->isEnabled());
  QVERIFY(!panel.latPropCB->isEnabled());
  QVERIFY(!panel.lngPropCB->isEnabled());
  // Children are looked up by object name, so these lines fix the names as well as the texts. A
  // renamed child would make findChild return null and the test would crash here.
  QCOMPARE(panel.findChild<QPushButton*>("genLayoutButton")->text(), QString("Generate Layout"));
  QCOMPARE(panel.findChild<QLabel*>("label_4")->text(), QString("latitude :   "));
  QCOMPARE(panel.findChild<QCheckBox*>("createLatLngPropsCB")->text(),
           QString("Create a latitude and longitude \nproperties to allow faster layout \nloading in the future"));
  QCOMPARE(panel.getAddressGraphPropertyName(), std::string());
}

void GeolocalisationConfigWidgetTest::listsOfferOnlyMatchingNonRenderingProperties() {
  orv::Graph g;
  // "lng" is created before "lat", with a view property between them. The lists below are expected
  // in this order, not alphabetically, and the first item is therefore the wrong one for latitude.
  g.getLocalProperty<orv::DoubleProperty>("lng");
  g.getLocalProperty<orv::StringProperty>("address");
  g.getLocalProperty<orv::DoubleProperty>("viewMetric");
  g.getLocalProperty<orv::StringProperty>("viewLabel");
  g.getLocalProperty<orv::DoubleProperty>("lat");
  g.getLocalProperty<orv::IntegerProperty>("population");
  g.getLocalProperty<orv::BooleanProperty>("capital");
  GeolocalisationConfigWidget panel(nullptr);
  // Switched before the graph is set, so that the check after setGraph can tell whether filling
  // the lists resets the method.
  panel.latLngRB->setChecked(true);
  panel.setGraph(&g);
  QCOMPARE(items(panel.addressPropCB), QStringList{"address"});
  QCOMPARE(items(panel.latPropCB), (QStringList{"lng", "lat"}));
  QCOMPARE(items(panel.lngPropCB), (QStringList{"lng", "lat"}));
  // The pair found by its usual names is chosen, not the first items.
  QCOMPARE(panel.getLatitudeGraphPropertyName(), std::string("lat"));
  QCOMPARE(panel.getLongitudeGraphPropertyName(), std::string("lng"));
  QVERIFY(!panel.geolocateByAddress());  // a refill keeps the method

  // A graph without properties must empty the lists filled from the previous graph, which shows
  // that a refill replaces entries and does not append to them.
  orv::Graph empty;
  panel.setGraph(&empty);
  QCOMPARE(panel.addressPropCB->count(), 0);
  QCOMPARE(panel.getAddressGraphPropertyName(), std::string());
}

void GeolocalisationConfigWidgetTest::latLngMethodPicksExactNames_data() {
  QTest::addColumn<QStringList>("doubles");
  QTest::addColumn<QString>("latitude");
  QTest::addColumn<QString>("longitude");
  // "x" comes first so that merely keeping the first item would fail the row.
  QTest::newRow("both present") << QStringList{"x", "longitude", "latitude"} << "latitude" << "longitude";
  // Both names are in the lists, and the preselection made by setGraph accepts them in any case,
  // yet the explicit method compares case and must leave nothing selected.
  QTest::newRow("capitalised names do not match") << QStringList{"Latitude", "Longitude"} << "" << "";
  // Each name is looked up on its own here: latitude is found although longitude is missing. The
  // preselection by usual names needs both.
  QTest::newRow("only latitude") << QStringList{"latitude", "lon"} << "latitude" << "";
}

void GeolocalisationConfigWidgetTest::latLngMethodPicksExactNames() {
  QFETCH(QStringList, doubles);
  QFETCH(QString, latitude);
  QFETCH(QString, longitude);
  orv::Graph g;
  // No values are set, and the properties are still expected in the lists; only one that has edge
  // values and no node values is left out.
  for (const QString& name : doubles) g.getLocalProperty<orv::DoubleProperty>(name.toStdString());
  GeolocalisationConfigWidget panel(nullptr);
  panel.setGraph(&g);
  // Called after setGraph, so it has filled lists to search and must override what setGraph
  // preselected.
  panel.setLatLngGeoLocMethod();
  QVERIFY(!panel.geolocateByAddress());
  QVERIFY(panel.latPropCB->isEnabled());
  QCOMPARE(QString::fromStdString(panel.getLatitudeGraphPropertyName()), latitude);
  QCOMPARE(QString::fromStdString(panel.getLongitudeGraphPropertyName()), longitude);
}

void GeolocalisationConfigWidgetTest::usualNamesArePreselected_data() {
  // Each property: "name" (a double property with a node value), "name:string", "name:int", or
  // "name:edges" (a double property with edge values only).
  QTest::addColumn<QStringList>("properties");
  // An empty latitude or longitude means that no pair is recognised and the first double property
  // is expected instead. An empty address means that the address is not checked.
  QTest::addColumn<QString>("latitude");
  QTest::addColumn<QString>("longitude");
  QTest::addColumn<QString>("address");
  QTest::newRow("long names in capitals") << QStringList{"x", "Longitude", "Latitude"} << "Latitude" << "Longitude" << "";
  QTest::newRow("short names") << QStringList{"lon", "lat"} << "lat" << "lon" << "";
  QTest::newRow("lng") << QStringList{"LAT", "LNG"} << "LAT" << "LNG" << "";
  QTest::newRow("long as a name") << QStringList{"Lat", "Long"} << "Lat" << "Long" << "";
  // The short pair is created first, so this row fails if the search goes by list order before it
  // goes by name.
  QTest::newRow("full names win over short ones") << QStringList{"lat", "lon", "LATITUDE", "LONGITUDE"} << "LATITUDE"
                                                  << "LONGITUDE" << "";
  QTest::newRow("first of a case pair wins") << QStringList{"Latitude", "latitude", "longitude"} << "Latitude" << "longitude" << "";
  QTest::newRow("only one of the pair") << QStringList{"Latitude", "x"} << "" << "" << "";
  QTest::newRow("none") << QStringList{"x", "y"} << "" << "" << "";
  // "lat" comes before "Lat" and would win as the first of a case pair, were it not ruled out for
  // having edge values only.
  QTest::newRow("edge values are no coordinates") << QStringList{"lat:edges", "Longitude", "Lat"} << "Lat" << "Longitude" << "";
  QTest::newRow("wrong types") << QStringList{"latitude:string", "longitude:int", "lat", "lng"} << "lat" << "lng" << "";
  QTest::newRow("address in capitals") << QStringList{"name:string", "Address:string"} << "" << "" << "Address";
  QTest::newRow("address of another type") << QStringList{"address:int", "street:string"} << "" << "" << "street";
  // Names must match as a whole: "latitude_deg" is no latitude. "home address" is current only
  // because it is the sole string property.
  QTest::newRow("inside a longer name") << QStringList{"latitude_deg", "longitude_deg", "home address:string"} << ""
                                        << "" << "home address";
}

void GeolocalisationConfigWidgetTest::usualNamesArePreselected() {
  QFETCH(QStringList, properties);
  QFETCH(QString, latitude);
  QFETCH(QString, longitude);
  QFETCH(QString, address);
  orv::Graph g;
  // Two nodes are needed for the edge that carries the ":edges" values; the node values all go on
  // n.
  const orv::node n = g.addNode(), m = g.addNode();
  const orv::edge e = g.addEdge(n, m);
  for (const QString& spec : properties) {
    // The name is what precedes the first colon and the kind is what follows it. "lat:edges" gives
    // "lat" and "edges"; "Lat" gives an empty kind and ends in the last branch, a double property
    // with a node value.
    const QString name = spec.section(':', 0, 0), kind = spec.section(':', 1);
    if (kind == "string")
      g.getLocalProperty<orv::StringProperty>(name.toStdString())->setNodeValue(n, "x");
    else if (kind == "int")
      g.getLocalProperty<orv::IntegerProperty>(name.toStdString())->setNodeValue(n, 1);
    else if (kind == "edges")
      g.getLocalProperty<orv::DoubleProperty>(name.toStdString())->setEdgeValue(e, 1.0);
    else
      g.getLocalProperty<orv::DoubleProperty>(name.toStdString())->setNodeValue(n, 1.0);
  }
  GeolocalisationConfigWidget panel(nullptr);
  panel.setGraph(&g);
  // Without a pair, the first items stay current, as before.
  const QString firstDouble = panel.latPropCB->count() ? panel.latPropCB->itemText(0) : QString();
  // Both getters fall back on the same item, since both lists offer the same properties. For
  // "Latitude" and "x" the pair is incomplete, so latitude and longitude are both expected to be
  // "Latitude".
  QCOMPARE(QString::fromStdString(panel.getLatitudeGraphPropertyName()), latitude.isEmpty() ? firstDouble : latitude);
  QCOMPARE(QString::fromStdString(panel.getLongitudeGraphPropertyName()), longitude.isEmpty() ? firstDouble : longitude);
  if (!address.isEmpty()) QCOMPARE(QString::fromStdString(panel.getAddressGraphPropertyName()), address);
  // An edge-only property has to be missing from the list altogether, not just unselected.
  for (const QString& spec : properties)
    if (spec.endsWith(":edges")) QVERIFY(!items(panel.latPropCB).contains(spec.section(':', 0, 0)));
}

void GeolocalisationConfigWidgetTest::radioButtonsEnableTheirLists() {
  GeolocalisationConfigWidget panel(nullptr);
  // Shown first so that the layout has placed the buttons before their heights are used to aim the
  // clicks.
  panel.show();
  // A radio button reacts on its indicator and text, not on the whole width the layout gives it.
  QTest::mouseClick(panel.latLngRB, Qt::LeftButton, Qt::NoModifier, QPoint(8, panel.latLngRB->height() / 2));
  QVERIFY(panel.latLngRB->isChecked());
  QVERIFY(!panel.addressLocRB->isChecked());
  QVERIFY(!panel.addressPropCB->isEnabled());
  QVERIFY(panel.latPropCB->isEnabled() && panel.lngPropCB->isEnabled());
  // The check box belongs to neither list and stays enabled when the method changes.
  QVERIFY(panel.createLatLngPropsCB->isEnabled());
  // Clicking back proves that the switch works in both directions, not just away from the starting
  // state.
  QTest::mouseClick(panel.addressLocRB, Qt::LeftButton, Qt::NoModifier, QPoint(8, panel.addressLocRB->height() / 2));
  QVERIFY(panel.addressLocRB->isChecked());
  QVERIFY(panel.addressPropCB->isEnabled());
  QVERIFY(!panel.latPropCB->isEnabled() && !panel.lngPropCB->isEnabled());
}

// Supplies a main() with the application object that widgets need. The moc output is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(GeolocalisationConfigWidgetTest)
#include "GeolocalisationConfigWidgetTest.moc"
