/*
 * Runs the geocoding of node addresses through the real view, map page, progress overlay and
 * dialogs, and checks statuses, positions, written properties and the statements sent to the page.
 * Calls under test block in nested event loops, so each test starts its polling timers first and
 * lets them answer dialogs or note the state while the call waits. Single addresses go straight to
 * getLatLngForAddress(); whole graphs go through run(), which sets the graph and starts the
 * layout. The view and the statement log are shared by the class, while init() clears the log and
 * resets the global provider settings before each test.
 */
#include <QCheckBox>
#include <QGraphicsView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "geoview/LiveView.h"
#include "geoview/geolocation/AddressSelectionDialog.h"
#include "geoview/geolocation/GeolocalisationConfigWidget.h"
#include "geoview/geolocation/ProgressWidget.h"
#include "geoview/geolocation/ProgressWidgetGraphicsProxy.h"
#include "geoview/mappage/GoogleMaps.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "mapprovider/Settings.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/StringProperty.h"
#include "orvel/gui/userMessages.h"

using namespace orv;

namespace {

// Calls f every 20 ms until it returns true or the returned timer goes: f captures the test's
// locals, so the caller keeps the timer no longer than they live.
[[nodiscard]] std::unique_ptr<QTimer> whenever(std::function<bool()> f) {
  auto timer = std::make_unique<QTimer>();
  timer->setInterval(20);
  // The callback needs a plain pointer to stop the timer, as ownership moves to the caller. The
  // connection goes with the timer, so the pointer cannot outlive it there.
  QTimer* t = timer.get();
  QObject::connect(t, &QTimer::timeout, [t, f] {
    // Stops after the first success, so f may record a passing state without a later tick
    // overwriting it.
    if (f()) t->stop();
  });
  t->start();
  return timer;
}

// Answers the next address dialogs: picks the row, ticks "Remember my choice" when asked, and
// presses Ok (or Escape when row is -1). Counts the dialogs it answered.
struct DialogAnswerer {
  AddressSelectionDialog* dialog;
  int row;
  bool remember;
  int answered = 0;
  // Holds the rows of the latest dialog only, whereas answered counts across all of them.
  QStringList lastResults;
  QString lastAddress;
  QTimer timer;
  DialogAnswerer(AddressSelectionDialog* d, int r, bool rem) : dialog(d), row(r), remember(rem) {
    timer.setInterval(20);
    // Fires in the dialog's own event loop while the geocoding call waits for an answer.
    QObject::connect(&timer, &QTimer::timeout, [this] {
      // An empty list means the results have not been filled in yet, so the answer waits for a
      // later tick.
      if (!dialog->isVisible() || dialog->resultsList->count() == 0) return;
      lastResults.clear();
      // Rows and address are copied before the answer, since the dialog may be cleared or refilled
      // once it closes.
      for (int i = 0; i < dialog->resultsList->count(); ++i) lastResults << dialog->resultsList->item(i)->text();
      lastAddress = dialog->findChild<QLabel*>("addressLabel")->text();
      ++answered;
      // Escape leaves the remember box untouched, whatever remember says.
      if (row < 0) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        return;
      }
      dialog->resultsList->setCurrentRow(row);
      // Must come before the click on Ok, which closes the dialog.
      if (remember) dialog->rememberChoiceCB->setChecked(true);
      QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    });
    timer.start();
  }
};

// Accepts every message box while it lives and keeps "title|text" of each.
struct BoxAnswerer {
  QStringList texts;
  QTimer timer;
  BoxAnswerer() {
    timer.setInterval(20);
    // Without an answer from this timer a modal box would hold the run forever.
    QObject::connect(&timer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      // Taken before accept(), while the box is still the active one.
      texts << box->windowTitle() + "|" + box->text();
      box->accept();
    });
    timer.start();
  }
};

// Node ids follow the list: the address at index i is on node(i), duplicates and empty strings
// included. The tests rely on this when they look up positions.
struct AddressGraph {
  Graph graph;
  StringProperty* address = graph.getLocalProperty<StringProperty>("address");
  explicit AddressGraph(const QStringList& addresses) {
    for (const QString& a : addresses) address->setNodeValue(graph.addNode(), a.toStdString());
  }
};

// Allows 0.2 degrees either way on each axis, enough for small differences in a city's centre.
// Places of the same name stay apart: Paris in France is near (48.86, 2.35), the one in Texas near
// (33.66, -95.55).
bool near(const std::pair<double, double>& p, double lat, double lng) {
  return std::fabs(p.first - lat) < 0.2 && std::fabs(p.second - lng) < 0.2;
}

}  // namespace

// One view for the class: building one waits for its map page. Each test sets its own graph.
class GeocodingTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void init();
  void cleanupTestCase();
  void oneResultNeedsNoDialog();
  void severalResultsSkippedOrChosen_data();
  void severalResultsSkippedOrChosen();
  void zeroResultsLeaveThePositionAlone();
  void aPageThatNeverAnswersEndsTheWait();
  void quotedAndEmptyAddresses();
  void refusalPausesInRedAndRetriesTheSameNode();
  void cancelDuringThePauseEndsTheFirstPassOnly();
  void rememberedChoiceSavesDialogs_data();
  void rememberedChoiceSavesDialogs();
  void latitudeAndLongitudeAreCreatedForGeolocatedNodesOnly();
  void aCoordinatePropertyOfAnotherTypeIsNeverWritten();
  void zeroResultsWarnOncePerNode();
  void aHeadlessRunAsksNothing();

 private:
  void run(Graph& g, bool createLatLng = false);
  geotest::LiveView* live = nullptr;
  GoogleMapsView* view = nullptr;
  GoogleMapsGraphicsView* scene = nullptr;
  // The map page writes its statements here through a pointer, so the tests empty this list and
  // never replace it.
  QStringList log;
};

void GeocodingTest::initTestCase() {
  live = new geotest::LiveView();
  view = live->view;
  scene = live->scene;
  QVERIFY(live->exposed);
  // Set once for the shared page; every later test reads the requests from this log.
  scene->getGoogleMaps()->setStatementLog(&log);
}

// Two tests lower the rate limit to 1, and the settings are global, so the reset before each test
// keeps that from reaching the next one.
void GeocodingTest::init() {
  mapprovider::Settings::global().setRateLimitPerSecond(0);
  mapprovider::Settings::global().forceStatus(QString(), 0);
  log.clear();
}

void GeocodingTest::cleanupTestCase() { delete live; }

// Returns when both passes of the run are over. A failed check in here ends run() only, not the
// test that called it.
void GeocodingTest::run(Graph& g, bool createLatLng) {
  view->setGraph(&g);
  scene->createLayoutWithAddresses("address", createLatLng);
  QVERIFY(!scene->isGeocodingActive());
}

void GeocodingTest::oneResultNeedsNoDialog() {
  std::pair<double, double> p(1, 2);
  // Would answer a dialog if one came up, so a wrong dialog shows as a failed count and does not
  // block the test.
  DialogAnswerer answerer(scene->getAddressDialog(), 0, false);
  QCOMPARE(scene->getGoogleMaps()->getLatLngForAddress("Berlin, Germany", p, false), std::string("OK"));
  QVERIFY(near(p, 52.52, 13.40));
  QCOMPARE(answerer.answered, 0);
}

// The position starts at (1, 2), so a latitude of 1.0 in a row means that the call left it alone.
void GeocodingTest::severalResultsSkippedOrChosen_data() {
  QTest::addColumn<bool>("skip");
  QTest::addColumn<int>("row");  // -1: Escape
  QTest::addColumn<QString>("status");
  QTest::addColumn<double>("lat");
  // With skip set the call reports the ambiguity and asks nobody; the row number is then unused.
  QTest::newRow("skipped") << true << 0 << "MULTIPLE_RESULTS" << 1.0;
  // Row 1 is Paris in Texas, at latitude 33.66. Picking the first row would give about 48.86 and
  // fail.
  QTest::newRow("second row with Ok") << false << 1 << "OK" << 33.66;
  QTest::newRow("Escape skips the address") << false << -1 << "SKIPPED" << 1.0;
}

void GeocodingTest::severalResultsSkippedOrChosen() {
  QFETCH(bool, skip);
  QFETCH(int, row);
  QFETCH(QString, status);
  QFETCH(double, lat);
  ProgressWidgetGraphicsProxy* overlay = scene->getProgressProxy();
  // Shown by hand, because a single lookup runs without the layout that would show it, and hiding
  // can only be seen on a visible overlay.
  overlay->setVisible(true);
  bool overlayHiddenDuringDialog = false;
  // Started before the answerer, whose tick closes the dialog: the overlay has to be looked at
  // while the dialog is still open.
  const auto polling = whenever([&] {
    if (!scene->getAddressDialog()->isVisible()) return false;
    overlayHiddenDuringDialog = !overlay->isVisible();
    return true;
  });
  DialogAnswerer answerer(scene->getAddressDialog(), row, false);
  std::pair<double, double> p(1, 2);
  QCOMPARE(QString::fromStdString(scene->getGoogleMaps()->getLatLngForAddress("Paris", p, skip)), status);
  QVERIFY2(std::fabs(p.first - lat) < 0.2, qPrintable(QString::number(p.first)));
  QCOMPARE(answerer.answered, skip ? 0 : 1);
  if (!skip) {
    QCOMPARE(answerer.lastAddress, QString("Paris"));
    // Compares the first two rows only, so further places called Paris may follow them.
    QCOMPARE(answerer.lastResults.mid(0, 2), (QStringList{"Paris, France", "Paris, Texas, United States"}));
    QVERIFY(overlayHiddenDuringDialog);
    QVERIFY(!scene->getAddressDialog()->isVisible());
  }
  QVERIFY(overlay->isVisible());  // shown again after the dialog
  // The view is shared, so the overlay is hidden again for the tests that follow.
  overlay->setVisible(false);
}

void GeocodingTest::zeroResultsLeaveThePositionAlone() {
  std::pair<double, double> p(1, 2);
  QCOMPARE(scene->getGoogleMaps()->getLatLngForAddress("Qwxzv Plorbnik", p, false), std::string("ZERO_RESULTS"));
  // An exact comparison is right here, as the pair must not have been written at all.
  QCOMPARE(p, std::make_pair(1.0, 2.0));
  // The result statement is expected exactly once, with 0 as first argument and a positive number
  // as second, even though the address has no result.
  QCOMPARE(log.filter(QRegularExpression("^getGeocodingResultLatLng\\(0, [1-9][0-9]*\\)$")).size(), 1);
}

void GeocodingTest::aPageThatNeverAnswersEndsTheWait() {
  GoogleMaps fresh(nullptr);  // its map does not exist yet, so nothing answers
  // Shortens the wait, which would otherwise last for the default timeout.
  fresh.setGeocodingReplyTimeout(300);
  std::pair<double, double> p(1, 2);
  QElapsedTimer t;
  t.start();
  // An empty status stands for no answer, distinct from "ZERO_RESULTS", which is an answer.
  QCOMPARE(fresh.getLatLngForAddress("Paris, France", p, true), std::string());
  QCOMPARE(p, std::make_pair(1.0, 2.0));
}

// Surrounding quotes are removed before the request, so the lone quote on node 2 ends up as empty
// as node 1. Of four nodes two are requested and placed.
void GeocodingTest::quotedAndEmptyAddresses() {
  AddressGraph g({"\"Madrid, Spain\"", "", "\"", "Rome, Italy"});
  run(g.graph);
  const auto& table = scene->getNodeLatLng();
  QCOMPARE(table.size(), std::size_t(2));
  QVERIFY(near(table.at(node(0)), 40.42, -3.70));
  QVERIFY(!table.count(node(1)) && !table.count(node(2)));
  QCOMPARE(log.filter("codeAddress(").size(), 2);  // empty addresses are counted, never requested
  QVERIFY(log.contains("codeAddress(\"Madrid, Spain\")"));
  QProgressBar* bar = scene->getProgressProxy()->getProgressWidget()->progressBar;
  // The bar still reaches 4 of 4, because nodes without an address count as done.
  QCOMPARE(bar->value(), 4);
  QCOMPARE(bar->maximum(), 4);
  QVERIFY(!scene->getProgressProxy()->isVisible());
}

void GeocodingTest::refusalPausesInRedAndRetriesTheSameNode() {
  // One request a second: the second node's first request is refused.
  mapprovider::Settings::global().setRateLimitPerSecond(1);
  AddressGraph g({"Berlin, Germany", "Madrid, Spain"});
  QColor frameDuringPause;
  QString commentDuringPause;
  int progressDuringPause = -1;
  ProgressWidgetGraphicsProxy* overlay = scene->getProgressProxy();
  const auto polling = whenever([&] {
    // The red frame marks the pause, so the comment and the progress are read only while the run
    // is waiting.
    if (overlay->frameColor != QColor(Qt::red)) return false;
    frameDuringPause = overlay->frameColor;
    commentDuringPause = overlay->getProgressWidget()->commentLabel->text();
    progressDuringPause = overlay->getProgressWidget()->progressBar->value();
    return true;
  });
  run(g.graph);
  // If the frame never turned red, this colour would still be the invalid default and the
  // comparison would fail.
  QCOMPARE(frameDuringPause, QColor(Qt::red));
  QCOMPARE(commentDuringPause, QString("Geocoding requests limit reached. \n Waiting 3,5 seconds ..."));
  // The second node is already counted while its request waits to be repeated, hence 2 and not 1.
  QCOMPARE(progressDuringPause, 2);
  // One refused request and one retry. The retry must go to the same node, or Madrid would stay
  // without a position.
  QCOMPARE(log.filter("codeAddress(\"Madrid, Spain\")").size(), 2);
  QVERIFY(near(scene->getNodeLatLng().at(node(1)), 40.42, -3.70));
  QCOMPARE(overlay->frameColor, QColor(Qt::green));
}

// "Paris" uses up the allowed request and is deferred as ambiguous, "Berlin, Germany" is refused
// and starts the pause, and the click on cancel ends it. Berlin is not tried again and Rome is
// never requested, yet the second pass still asks about Paris, so node 0 alone is placed.
void GeocodingTest::cancelDuringThePauseEndsTheFirstPassOnly() {
  mapprovider::Settings::global().setRateLimitPerSecond(1);
  AddressGraph g({"Paris", "Berlin, Germany", "Rome, Italy"});
  ProgressWidgetGraphicsProxy* overlay = scene->getProgressProxy();
  const auto polling = whenever([&] {
    if (overlay->frameColor != QColor(Qt::red)) return false;
    QTest::mouseClick(overlay->getProgressWidget()->cancelButton, Qt::LeftButton);
    return true;
  });
  // Row 0 is Paris in France, which the position check below expects.
  DialogAnswerer answerer(scene->getAddressDialog(), 0, false);
  run(g.graph);
  QCOMPARE(log.filter("codeAddress(\"Berlin, Germany\")").size(), 1);  // no retry after the cancel
  QCOMPARE(log.filter("codeAddress(\"Rome, Italy\")").size(), 0);
  QCOMPARE(answerer.answered, 1);  // the deferred "Paris" is still put to the user
  QVERIFY(near(scene->getNodeLatLng().at(node(0)), 48.85, 2.35));
  QCOMPARE(scene->getNodeLatLng().size(), std::size_t(1));
}

void GeocodingTest::rememberedChoiceSavesDialogs_data() {
  QTest::addColumn<bool>("remember");
  QTest::addColumn<int>("dialogs");
  // Three nodes carry "Paris": one dialog serves them all when the choice is remembered, otherwise
  // each gets its own.
  QTest::newRow("remembered") << true << 1;
  QTest::newRow("not remembered") << false << 3;
}

void GeocodingTest::rememberedChoiceSavesDialogs() {
  QFETCH(bool, remember);
  QFETCH(int, dialogs);
  AddressGraph g({"Paris", "Lyon, France", "Paris", "Paris"});
  DialogAnswerer answerer(scene->getAddressDialog(), 1, remember);
  run(g.graph);
  QCOMPARE(answerer.answered, dialogs);
  // All three nodes must get the second row, Paris in Texas, including those placed from the
  // remembered choice without a dialog.
  for (node n : {node(0), node(2), node(3)}) QVERIFY(near(scene->getNodeLatLng().at(n), 33.66, -95.55));
  // Each of the three nodes is requested once in the first pass, and each dialog costs one more
  // request: 3 + 1 = 4 when remembered, 3 + 3 = 6 when not.
  QCOMPARE(log.filter("codeAddress(\"Paris\")").size(), 3 + dialogs);
}

void GeocodingTest::latitudeAndLongitudeAreCreatedForGeolocatedNodesOnly() {
  AddressGraph g({"Vienna, Austria", "", "Qwxzv Plorbnik"});
  // Node 2 is not found, and its warning and the summary would block the run if nobody accepted
  // them.
  BoxAnswerer boxes;
  run(g.graph, true);
  auto* lat = dynamic_cast<DoubleProperty*>(g.graph.getProperty("latitude"));
  auto* lng = dynamic_cast<DoubleProperty*>(g.graph.getProperty("longitude"));
  // Both casts give null when a property is missing or has another type, so this must hold before
  // the values are read.
  QVERIFY(lat && lng);
  QVERIFY(lat->hasNonDefaultNodeValue(node(0)) && lng->hasNonDefaultNodeValue(node(0)));
  // stored as the gazetteer publishes it (48.2085, 16.3721), not a float widened to double
  QVERIFY2(lat->getNodeValue(node(0)) == 48.2085 && lng->getNodeValue(node(0)) == 16.3721,
           qPrintable(QString::number(lat->getNodeValue(node(0)), 'g', 17)));
  // The empty address and the one not found keep the default, so no made-up coordinate is stored
  // for them.
  QVERIFY(!lat->hasNonDefaultNodeValue(node(1)) && !lat->hasNonDefaultNodeValue(node(2)));
}

void GeocodingTest::aCoordinatePropertyOfAnotherTypeIsNeverWritten() {
  AddressGraph g({"Vienna, Austria"});
  // Takes the name "latitude" with a string property before the run wants to write numbers under
  // it.
  auto* text = g.graph.getLocalProperty<StringProperty>("latitude");
  text->setAllNodeValue("north");
  int warnings = 0;
  QString message;
  const auto polling = whenever([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return false;
    ++warnings;
    message = box->text();
    box->accept();
    // Stops after one box, so a second box would stay open; the run is expected to raise just this
    // one.
    return true;
  });
  run(g.graph, true);
  QCOMPARE(warnings, 1);
  QVERIFY(message.contains("\"latitude\""));
  QCOMPARE(text->getNodeValue(node(0)), std::string("north"));
  // The clash concerns "latitude" alone: the longitude is still created and written, and the node
  // still gets its place on the map.
  auto* lng = dynamic_cast<DoubleProperty*>(g.graph.getProperty("longitude"));
  QVERIFY(lng && lng->hasNonDefaultNodeValue(node(0)));
  QVERIFY(scene->getNodeLatLng().count(node(0)));
}

void GeocodingTest::zeroResultsWarnOncePerNode() {
  // The same unknown address is on nodes 0 and 2, with a good one between them; the warning is
  // repeated for the second node, not dropped as a duplicate.
  AddressGraph g({"Qwxzv Plorbnik", "Oslo, Norway", "Qwxzv Plorbnik"});
  BoxAnswerer boxes;
  run(g.graph);
  // one warning per node, then the run's summary of both
  QCOMPARE(boxes.texts, (QStringList{"Geolocalisation failed|No results were found for address : \nQwxzv Plorbnik",
                                     "Geolocalisation failed|No results were found for address : \nQwxzv Plorbnik",
                                     "Geolocalisation|2 nodes were not placed:\n\nnode 0: Qwxzv Plorbnik (not found)\n"
                                     "node 2: Qwxzv Plorbnik (not found)"}));
  QCOMPARE(scene->getNodeLatLng().size(), std::size_t(1));
}

void GeocodingTest::aHeadlessRunAsksNothing() {
  // Nobody answers a box or the address dialog in a headless run: an ambiguous address takes
  // the result nearest to the places found already (Valencia in Spain among Spanish towns, not
  // the larger one in Venezuela), and an address not found is only said, each on standard error.
  AddressGraph g({"Paris", "Qwxzv Plorbnik", "Oslo, Norway", "Valencia", "Madrid, Spain", "Sevilla, Spain"});
  int shown = 0;
  QTimer watch;
  watch.setInterval(20);
  connect(&watch, &QTimer::timeout, [&] {
    // Counts whatever opens and also closes it, so a run that wrongly asks ends in a failed count
    // and not in an endless wait.
    if (QApplication::activeModalWidget() || scene->getAddressDialog()->isVisible()) {
      ++shown;
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
      if (scene->getAddressDialog()->isVisible()) scene->getAddressDialog()->accept();
    }
  });
  watch.start();
  // The mode is global, so it is switched on just around the run and off again before the checks,
  // any of which may leave the test early.
  setHeadlessMessages(true, "addresses.graphml");
  run(g.graph);
  // Read while the mode is still on.
  const int said = headlessMessageCount();
  setHeadlessMessages(false);
  watch.stop();
  QCOMPARE(shown, 0);
  // Two ambiguous addresses, Paris and Valencia, and one not found make three messages.
  QCOMPARE(said, 3);
  // Five of the six nodes are placed; "Qwxzv Plorbnik" is the one left out.
  QCOMPARE(scene->getNodeLatLng().size(), std::size_t(5));
  QVERIFY(near(scene->getNodeLatLng().at(node(0)), 48.86, 2.35));   // Paris, France
  // Valencia stands before Madrid and Sevilla in the list, so this result depends on ambiguous
  // addresses being settled after the clear ones.
  QVERIFY(near(scene->getNodeLatLng().at(node(3)), 39.47, -0.38));  // Valencia, Spain
}

QTEST_MAIN(GeocodingTest)
#include "GeocodingTest.moc"
