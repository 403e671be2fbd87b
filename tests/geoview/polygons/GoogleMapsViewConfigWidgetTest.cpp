/*
 * Drives the options panel through its public widgets, by simulated clicks or by setting values
 * directly, then checks what the panel enables, reports as changed and saves. Each test function
 * builds fresh panels, so nothing carries over between tests. The order of calls inside a test
 * matters: polyOptionsChanged() remembers what it last saw, and polyFileType() also updates which
 * buttons are enabled. Save and restore are checked by passing one panel's state() to the
 * setState() of another. Tests that open a modal dialog must arrange its closing before the click
 * that opens it.
 */
#include <QFileDialog>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "geoview/polygons/GoogleMapsViewConfigWidget.h"

namespace {
// Clicks a check box or radio button on its indicator, where it reacts.
void clickIndicator(QAbstractButton* b) {
  // Without a position, mouseClick aims at the centre of the widget, which in a stretched button
  // can lie past the label and toggle nothing. The panel has to be shown first, so that height()
  // is the laid-out height.
  QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(8, b->height() / 2));
}

// Runs f once the next modal dialog of type T is open; f gets the dialog.
template <typename T, typename F>
void whenModalOpens(F f) {
  // Call this before the click that opens the dialog: a modal dialog blocks the click until it
  // closes, and only its nested event loop lets this timer fire. The timer has no parent and
  // deletes itself once it has found a dialog.
  QTimer* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, f] {
    // A modal widget of another type is left alone and the polling goes on.
    if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
      // Stopped before f runs, so that f is called once even if it processes events itself.
      // deleteLater, not delete, because this lambda is still running inside the timer's own
      // signal.
      timer->stop();
      timer->deleteLater();
      f(d);
    }
  });
  timer->start();
}
}  // namespace

class GoogleMapsViewConfigWidgetTest : public QObject {
  Q_OBJECT
 private slots:
  void initialState();
  void firstApplyReportsAChangeThenOnlyRealChanges();
  void mapToPolygonFollowsTheLastEvaluation();
  void stateRoundTripsOnANewPanel();
  void unknownSourceInStateChangesNoRadioButton();
  void namedSourcesAndRegionChoices_data();
  void namedSourcesAndRegionChoices();
  void mapToPolygonButtonEmitsTheSignal();
  void cancelledBrowserKeepsThePath();
  void helpBoxesExplainTheFormats();
};

void GoogleMapsViewConfigWidgetTest::initialState() {
  GoogleMapsViewConfigWidget panel(nullptr);
  QCOMPARE(panel.objectName(), QString("GoogleMapsViewConfigWidgetData"));
  QCOMPARE(panel.windowTitle(), QString("Options"));
  QVERIFY(panel.useSharedLayout() && panel.useSharedSize() && panel.useSharedShape());
  QVERIFY(panel.useDefaultShape->isChecked());
  QVERIFY(!panel.csvFile->isEnabled() && !panel.polyFile->isEnabled());
  QVERIFY(!panel.mapToPolygon->isEnabled());
  // An implication: the button must have an icon only if the resource path itself yields one that
  // is not null.
  QVERIFY(!panel.csvHelpButton->icon().isNull() || QIcon(":/help-contents.png").isNull());
}

void GoogleMapsViewConfigWidgetTest::firstApplyReportsAChangeThenOnlyRealChanges() {
  GoogleMapsViewConfigWidget panel(nullptr);
  panel.show();
  QVERIFY(panel.polyOptionsChanged());  // even with the default source
  QVERIFY(!panel.polyOptionsChanged());
  panel.polyFile->setText("/tmp/ignored.poly");
  QVERIFY(!panel.polyOptionsChanged());  // the default source does not look at the fields

  // The fields of a source are enabled by the click alone; no evaluation is needed for that.
  clickIndicator(panel.usePolyFile);
  QVERIFY(panel.polyFile->isEnabled() && panel.polyFilePushButton->isEnabled());
  QVERIFY(panel.polyOptionsChanged());
  QVERIFY(!panel.polyOptionsChanged());
  panel.polyFile->setText("/tmp/other.poly");
  QVERIFY(panel.polyOptionsChanged());
  QVERIFY(!panel.polyOptionsChanged());

  clickIndicator(panel.useCsvFile);
  // No CSV path has been entered: switching the source is a change by itself.
  QVERIFY(panel.polyOptionsChanged());
  QVERIFY(!panel.polyFile->isEnabled());
  QVERIFY(panel.csvFile->isEnabled());
}

void GoogleMapsViewConfigWidgetTest::mapToPolygonFollowsTheLastEvaluation() {
  GoogleMapsViewConfigWidget panel(nullptr);
  panel.show();
  clickIndicator(panel.usePolyFile);
  QVERIFY(!panel.mapToPolygon->isEnabled());  // a fresh choice waits for the next evaluation
  // This call is more than a read. It brings the button in line with the chosen source, so the
  // next check would fail without it.
  QCOMPARE(panel.polyFileType(), PolyFile);
  QVERIFY(panel.mapToPolygon->isEnabled());
  clickIndicator(panel.useDefaultShape);
  QCOMPARE(panel.polyFileType(), DefaultShape);
  QVERIFY(!panel.mapToPolygon->isEnabled());
}

void GoogleMapsViewConfigWidgetTest::stateRoundTripsOnANewPanel() {
  GoogleMapsViewConfigWidget panel(nullptr);
  // Each value set in this test differs from the panel's default, so a restore that did nothing
  // could not pass.
  panel.usePolyFile->setChecked(true);
  panel.csvFile->setText("/data/world.txt");
  panel.polyFile->setText(QString::fromUtf8("/data/r\u00e9gion.poly"));
  panel.shapeCheckBox->setChecked(false);
  panel.unplacedNodesCB->setCurrentIndex(UnplacedAtNeighbours);
  // A new panel draws nodes on screen at 8 pixels, edges 1 pixel wide and translucent.
  QCOMPARE(panel.nodeSizeMode(), NodeSizeOnScreen);
  QCOMPARE(panel.nodePixelsPerUnit(), 8.f);
  QCOMPARE(panel.edgeWidth(), 1.f);
  QCOMPARE(panel.edgeOpacity(), 0.4f);
  QVERIFY(panel.nodePixelsSlider->isEnabled());
  panel.nodeSizeModeCB->setCurrentIndex(NodeSizeOnTheMap);
  QVERIFY(!panel.nodePixelsSlider->isEnabled());
  // Zero pixels per unit is how the panel reports that nodes are sized on the map; the slider's
  // own value does not count in this mode.
  QCOMPARE(panel.nodePixelsPerUnit(), 0.f);
  panel.nodeSizeModeCB->setCurrentIndex(NodeSizeOnScreen);
  QVERIFY(panel.nodePixelsSlider->isEnabled());
  panel.nodePixelsSlider->setValue(13);
  panel.edgeWidthSB->setValue(3.5);
  // The spin box works in percent while edgeOpacity() returns a fraction: 25 comes back as 0.25.
  panel.edgeOpacitySB->setValue(25);
  const orv::DataSet state = panel.state();
  // The comparison covers the order of the keys too, so adding, dropping or moving one in state()
  // fails here.
  QCOMPARE(state.keys(), (std::vector<std::string>{"polyFileType", "csvFileName", "polyFileName", "useSharedLayout",
                                                    "useSharedSize", "useSharedShape", "unplacedNodes", "nodeSizeMode",
                                                    "nodePixels", "edgeWidth", "edgeOpacity", "geoJsonFileName",
                                                    "geoJsonNameProperty", "regionMeasure", "regionProperty", "regionsColoured"}));
  GoogleMapsViewConfigWidget fresh(nullptr);
  fresh.setState(state);
  QVERIFY(fresh.usePolyFile->isChecked());
  // setState() evaluates the source as well: the button is enabled without a call to
  // polyFileType().
  QVERIFY(fresh.mapToPolygon->isEnabled());
  QCOMPARE(fresh.getCsvFile(), QString("/data/world.txt"));
  QCOMPARE(fresh.getPolyFile(), QString::fromUtf8("/data/r\u00e9gion.poly"));
  QVERIFY(!fresh.useSharedShape());
  QVERIFY(fresh.useSharedLayout() && fresh.useSharedSize());
  QCOMPARE(fresh.unplacedNodes(), UnplacedAtNeighbours);
  QCOMPARE(fresh.nodePixelsPerUnit(), 13.f);
  QCOMPARE(fresh.edgeWidth(), 3.5f);
  QCOMPARE(fresh.edgeOpacity(), 0.25f);
  // Comparing whole states also covers the entries that have no check of their own above.
  QVERIFY(fresh.state() == state);
  // A state saved before the choice existed means "not drawn"; so does a value out of range.
  orv::DataSet older = state;
  // The panel still holds the first restore: neighbours, on screen, width 3.5. The checks below
  // therefore show that these missing keys bring back a fixed value instead of leaving the widget
  // as it was.
  older.remove("unplacedNodes");
  older.remove("nodeSizeMode");
  older.remove("edgeWidth");
  // 400 percent is cut to 100, which edgeOpacity() returns as 1.
  older.set("edgeOpacity", 400);
  fresh.setState(older);
  QCOMPARE(fresh.unplacedNodes(), UnplacedNotDrawn);
  // Node sizes were drawn on the map before the choice existed.
  QCOMPARE(fresh.nodeSizeMode(), NodeSizeOnTheMap);
  QCOMPARE(fresh.nodePixelsPerUnit(), 0.f);
  // Edges were 1 pixel wide; an opacity out of range is clamped.
  QCOMPARE(fresh.edgeWidth(), 1.f);
  QCOMPARE(fresh.edgeOpacity(), 1.f);
  older.set("unplacedNodes", 7);
  fresh.setState(older);
  QCOMPARE(fresh.unplacedNodes(), UnplacedNotDrawn);
  // The restored choice still counts as not applied yet.
  QVERIFY(fresh.polyOptionsChanged());
}

void GoogleMapsViewConfigWidgetTest::unknownSourceInStateChangesNoRadioButton() {
  GoogleMapsViewConfigWidget panel(nullptr);
  // A source other than the default is chosen first, so that falling back to the default would be
  // noticed.
  panel.useCsvFile->setChecked(true);
  panel.polyFileType();
  orv::DataSet state;
  // No radio button matches 5, so the CSV choice stays, and with it the disabled Map to polygon
  // button.
  state.set("polyFileType", 5);
  panel.setState(state);
  QVERIFY(panel.useCsvFile->isChecked());
  QVERIFY(!panel.mapToPolygon->isEnabled());
  // Missing keys leave their widgets alone.
  panel.csvFile->setText("kept");
  panel.setState(orv::DataSet());
  QCOMPARE(panel.getCsvFile(), QString("kept"));
}

void GoogleMapsViewConfigWidgetTest::namedSourcesAndRegionChoices_data() {
  // Sources travel as int, so the enum needs no registration as a meta type. The second column is
  // the expected enabled state of both region buttons.
  QTest::addColumn<int>("source");
  QTest::addColumn<bool>("named");
  QTest::newRow("built-in land") << int(DefaultShape) << false;
  QTest::newRow("csv") << int(CsvFile) << false;
  QTest::newRow("poly") << int(PolyFile) << true;
  QTest::newRow("GeoJSON") << int(GeoJsonFile) << true;
  QTest::newRow("world countries") << int(WorldCountries) << true;
}

// The sources with named regions offer Map to polygon and Colour regions; the GeoJSON source and
// the region choices come back from a state, and a state saved before they existed counts nodes
// without colouring.
void GoogleMapsViewConfigWidgetTest::namedSourcesAndRegionChoices() {
  QFETCH(int, source);
  QFETCH(bool, named);
  GoogleMapsViewConfigWidget panel(nullptr);
  panel.show();
  orv::DataSet state;
  state.set("polyFileType", source);
  panel.setState(state);
  QCOMPARE(int(panel.polyFileType()), source);
  QCOMPARE(panel.mapToPolygon->isEnabled(), named);
  QCOMPARE(panel.colourRegions->isEnabled(), named);
  QCOMPARE(panel.geoJsonFile->isEnabled(), source == GeoJsonFile);
  QCOMPARE(panel.geoJsonNameProperty->isEnabled(), source == GeoJsonFile);

  QVERIFY(!panel.regionProperty->isEnabled());  // the node count needs no property
  panel.geoJsonFile->setText("/data/regions.geojson");
  // The spaces around this name and after the property below are typed on purpose: the getters
  // return both trimmed.
  panel.geoJsonNameProperty->setText(" ADMIN ");
  panel.regionMeasureCB->setCurrentIndex(RegionAverage);
  QVERIFY(panel.regionProperty->isEnabled());
  panel.regionProperty->setText("passengers ");
  // A plain member with no widget to click, yet it is saved and restored with the rest.
  panel.regionsColoured = true;
  GoogleMapsViewConfigWidget fresh(nullptr);
  fresh.setState(panel.state());
  QCOMPARE(fresh.getGeoJsonFile(), QString("/data/regions.geojson"));
  QCOMPARE(fresh.getGeoJsonNameProperty(), std::string("ADMIN"));
  QCOMPARE(fresh.regionMeasure(), RegionAverage);
  QCOMPARE(fresh.getRegionProperty(), std::string("passengers"));
  QVERIFY(fresh.regionsColoured);
  QVERIFY(fresh.state() == panel.state());
  orv::DataSet older = panel.state();
  // The state still contains the property "passengers", but without a measure the panel falls back
  // to counting nodes, and getRegionProperty() then returns an empty string.
  older.remove("regionMeasure");
  older.remove("regionsColoured");
  fresh.setState(older);
  QCOMPARE(fresh.regionMeasure(), RegionNodeCount);
  QCOMPARE(fresh.getRegionProperty(), std::string());
  QVERIFY(!fresh.regionsColoured);

  // Another GeoJSON file, or another naming property, is a change to apply.
  if (source != GeoJsonFile) return;
  QVERIFY(panel.polyOptionsChanged());
  QVERIFY(!panel.polyOptionsChanged());
  // Each call to polyOptionsChanged() uses up the change it reports, so the property and the file
  // are edited one at a time to show that either is enough.
  panel.geoJsonNameProperty->setText("NAME");
  QVERIFY(panel.polyOptionsChanged());
  panel.geoJsonFile->setText("/data/other.geojson");
  QVERIFY(panel.polyOptionsChanged());
  QVERIFY(!panel.polyOptionsChanged());
}

void GoogleMapsViewConfigWidgetTest::mapToPolygonButtonEmitsTheSignal() {
  GoogleMapsViewConfigWidget panel(nullptr);
  panel.show();
  QSignalSpy spy(&panel, SIGNAL(mapToPolygonSignal()));
  panel.usePolyFile->setChecked(true);
  // Enables the button; a disabled button would ignore the click and the spy would stay at 0.
  panel.polyFileType();
  QTest::mouseClick(panel.mapToPolygon, Qt::LeftButton);
  QCOMPARE(spy.count(), 1);
}

void GoogleMapsViewConfigWidgetTest::cancelledBrowserKeepsThePath() {
  GoogleMapsViewConfigWidget panel(nullptr);
  panel.show();
  panel.usePolyFile->setChecked(true);
  panel.polyFile->setText("/data/typed.poly");
  QString caption;
  // Capturing the local by reference works because the click below returns only after the dialog
  // has closed.
  whenModalOpens<QFileDialog>([&caption](QFileDialog* d) {
    caption = d->windowTitle();
    d->reject();
  });
  QTest::mouseClick(panel.polyFilePushButton, Qt::LeftButton);
  // Also proves that the dialog was opened, as the caption would otherwise still be empty.
  QCOMPARE(caption, QString("Open .poly file"));
  QCOMPARE(panel.getPolyFile(), QString("/data/typed.poly"));
}

void GoogleMapsViewConfigWidgetTest::helpBoxesExplainTheFormats() {
  GoogleMapsViewConfigWidget panel(nullptr);
  panel.show();
  QString title, text;
  whenModalOpens<QMessageBox>([&](QMessageBox* box) {
    title = box->windowTitle();
    text = box->text();
    box->accept();
  });
  QTest::mouseClick(panel.polyHelpButton, Qt::LeftButton);
  QCOMPARE(title, QString("Map poly files"));
  QVERIFY(text.startsWith(".poly files format are an open street map format.\nYou can donwload .poly file on :\n"));
  QVERIFY(text.endsWith(GoogleMapsViewConfigWidget::polyFileDownloadSite()));
  // The helper serves one dialog only, so it is armed again for the second box.
  whenModalOpens<QMessageBox>([&](QMessageBox* box) {
    title = box->windowTitle();
    text = box->text();
    box->accept();
  });
  QTest::mouseClick(panel.csvHelpButton, Qt::LeftButton);
  QCOMPARE(title, QString("Map csv file format"));
  QVERIFY(text.contains("id\tlng\tlat\nid\tlng\tlat\n...\nwith id : id of the polygon"));
}

QTEST_MAIN(GoogleMapsViewConfigWidgetTest)
#include "GoogleMapsViewConfigWidgetTest.moc"
