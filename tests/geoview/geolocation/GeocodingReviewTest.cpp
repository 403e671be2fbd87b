// What an address run tells about the addresses it could not place, with the real view, page,
// offline geocoder and dialogs: the warning that can be silenced for the run, the one summary
// at the end, and the address dialog's double click and Escape.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "geoview/LiveView.h"
#include "geoview/geolocation/AddressSelectionDialog.h"
#include "geoview/mappage/GoogleMaps.h"
#include "mapprovider/Settings.h"
#include "orvel/core/Graph.h"
#include "orvel/core/StringProperty.h"

using namespace orv;

namespace {

// Nodes are added in list order to an empty graph, so the tests find the address at index i on
// node(i). A repeated address gets a node of its own. The graph is declared before the property
// because the property's initializer uses it.
struct AddressGraph {
  Graph graph;
  StringProperty* address = graph.getLocalProperty<StringProperty>("address");
  explicit AddressGraph(const QStringList& addresses) {
    for (const QString& a : addresses) address->setNodeValue(graph.addNode(), a.toStdString());
  }
};

// While it lives, answers every message box with `answer` and keeps "title|text" of each.
struct Boxes {
  QStringList texts;
  QTimer timer;
  explicit Boxes(std::function<void(QMessageBox*)> answer) {
    timer.setInterval(20);
    // A message box runs its own event loop while the run waits, and this timer keeps firing in
    // that loop. The timer is a member, so the connection that captures this ends with the struct.
    QObject::connect(&timer, &QTimer::timeout, [this, answer] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      // Recorded before the answer, which normally closes the box. A box that the answer leaves
      // open is recorded again on the next tick, so the size of texts also shows that each answer
      // closed its box.
      texts << box->windowTitle() + "|" + box->text();
      answer(box);
    });
    timer.start();
  }
};

// While it lives, answers the address dialog with `answer`; counts the dialogs.
struct Dialogs {
  int shown = 0;
  QTimer timer;
  Dialogs(AddressSelectionDialog* dialog, std::function<void(AddressSelectionDialog*)> answer) {
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [this, dialog, answer] {
      // Waits until results are listed, because the answers select rows or close the dialog at
      // once.
      if (!dialog->isVisible() || dialog->resultsList->count() == 0) return;
      ++shown;
      answer(dialog);
    });
    timer.start();
  }
};

// Ends in a newline because the message puts the address on a line of its own; the tests append
// the address.
const QString notFound = QStringLiteral("Geolocalisation failed|No results were found for address : \n");

}  // namespace

class GeocodingReviewTest : public QObject {
  Q_OBJECT
 private slots:
  // One live view serves the whole class. The provider settings are global, so they are set here
  // to a known state before the first run.
  void initTestCase() {
    live = new geotest::LiveView();
    QVERIFY(live->exposed);
    mapprovider::Settings::global().setRateLimitPerSecond(0);
    mapprovider::Settings::global().forceStatus(QString(), 0);
  }
  void cleanupTestCase() { delete live; }

  // Three of the four addresses cannot be found. The first warning ticks the check box, so nodes 2
  // and 3 raise none, and the summary makes the second box. Node 3 repeats the address of node 0
  // and is still listed, as the summary goes by node.
  void aSilencedWarningLeavesOneSummary() {
    AddressGraph g({"Qwxzv Plorbnik", "Oslo, Norway", "Zzqvv Bbrrx", "Qwxzv Plorbnik"});
    {
      // Lives in an inner block so that its timer is gone before the second run; otherwise two
      // timers would answer the same boxes.
      Boxes boxes([](QMessageBox* box) {
        if (auto* check = box->findChild<QCheckBox*>("doNotShowAgainCB")) check->setChecked(true);
        box->accept();
      });
      run(g.graph);
      QCOMPARE(boxes.texts.size(), 2);
      QCOMPARE(boxes.texts[0], notFound + "Qwxzv Plorbnik");
      QCOMPARE(boxes.texts[1], QString("Geolocalisation|3 nodes were not placed:\n\n"
                                       "node 0: Qwxzv Plorbnik (not found)\nnode 2: Zzqvv Bbrrx (not found)\n"
                                       "node 3: Qwxzv Plorbnik (not found)"));
      // Only "Oslo, Norway" gets a position.
      QCOMPARE(live->scene->getNodeLatLng().size(), std::size_t(1));
    }

    // the next run warns again
    AddressGraph again({"Zzqvv Bbrrx"});
    // Leaves the check box alone. The warning coming back shows that silencing it lasted for one
    // run.
    Boxes next([](QMessageBox* box) { box->accept(); });
    run(again.graph);
    QCOMPARE(next.texts.size(), 2);
    QCOMPARE(next.texts[0], notFound + "Zzqvv Bbrrx");
  }

  void theSummaryCopiesTheWholeList() {
    QStringList addresses;
    // Gives twenty different addresses, ending in a to t, so each line of the list can be told
    // from the others.
    for (int i = 0; i < 20; ++i) addresses << QStringLiteral("Qwxzv Plorbnik %1").arg(QChar('a' + i));
    AddressGraph g(addresses);
    // Text left from before must not pass for the copied list.
    QApplication::clipboard()->clear();
    bool detailsHoldAll = false;
    Boxes boxes([&detailsHoldAll](QMessageBox* box) {
      // The check box tells the warning from the summary: a box that has it is silenced and
      // accepted, the other is taken as the summary.
      if (auto* check = box->findChild<QCheckBox*>("doNotShowAgainCB")) {
        check->setChecked(true);
        box->accept();
        return;
      }
      // One newline per node is expected, so the details hold all 20 lines while the box text
      // stops after 15 and says "5 more".
      detailsHoldAll = box->detailedText().count('\n') == 20;
      // Clicking the copy button is the only answer the summary gets, so the click must also close
      // it for the run to end with two recorded boxes.
      QTest::mouseClick(box->findChild<QPushButton*>("copyListButton"), Qt::LeftButton);
    });
    run(g.graph);
    QCOMPARE(boxes.texts.size(), 2);
    QVERIFY2(boxes.texts[1].startsWith("Geolocalisation|20 nodes were not placed:"), qPrintable(boxes.texts[1]));
    QVERIFY2(boxes.texts[1].endsWith("... and 5 more (Show Details...)"), qPrintable(boxes.texts[1]));
    QVERIFY(detailsHoldAll);
    // Skipping empty parts drops the piece after a final newline, which would otherwise count as a
    // 21st line.
    const QStringList copied = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(copied.size(), 20);
    QCOMPARE(copied.first(), QString("node 0: Qwxzv Plorbnik a (not found)"));
    QCOMPARE(copied.last(), QString("node 19: Qwxzv Plorbnik t (not found)"));
  }

  void aDoubleClickChoosesAResult() {
    AddressGraph g({"Paris"});
    Dialogs dialogs(live->scene->getAddressDialog(), [](AddressSelectionDialog* d) {
      QListWidget* list = d->resultsList;
      QListWidgetItem* second = list->item(1);
      const QPoint at = list->visualItemRect(second).center();
      // A plain click selects the row first, then the double click has to accept the dialog, as Ok
      // is never pressed.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    });
    Boxes boxes([](QMessageBox* box) { box->accept(); });
    run(g.graph);
    QCOMPARE(dialogs.shown, 1);
    // With every node placed there is neither a warning nor a summary.
    QVERIFY(boxes.texts.isEmpty());
    const auto p = live->scene->getNodeLatLng().at(node(0));
    QVERIFY2(std::fabs(p.first - 33.66) < 0.2 && std::fabs(p.second + 95.55) < 0.2,
             qPrintable(QString("%1, %2").arg(p.first).arg(p.second)));  // Paris, Texas
  }

  void escapeSkipsTheAddressAndTheSummaryTellsIt_data() {
    QTest::addColumn<bool>("remember");
    QTest::addColumn<int>("dialogs");
    // Two nodes share "Paris": asked separately they make two dialogs, while a remembered skip
    // answers the second without one.
    QTest::newRow("each asked") << false << 2;
    QTest::newRow("skip remembered") << true << 1;
  }
  void escapeSkipsTheAddressAndTheSummaryTellsIt() {
    QFETCH(bool, remember);
    QFETCH(int, dialogs);
    AddressGraph g({"Paris", "Oslo, Norway", "Paris"});
    Dialogs asked(live->scene->getAddressDialog(), [remember](AddressSelectionDialog* d) {
      // Ticked before Escape closes the dialog; the choice to remember must count for a rejected
      // dialog too.
      if (remember) d->rememberChoiceCB->setChecked(true);
      QTest::keyClick(d, Qt::Key_Escape);
    });
    Boxes boxes([](QMessageBox* box) { box->accept(); });
    run(g.graph);
    QCOMPARE(asked.shown, dialogs);
    // The same single box is expected in both cases: a skipped address raises no warning of its
    // own and is told only in the summary, even when the skip was remembered.
    QCOMPARE(boxes.texts, QStringList{"Geolocalisation|2 nodes were not placed:\n\nnode 0: Paris (skipped)\n"
                                      "node 2: Paris (skipped)"});
    QCOMPARE(live->scene->getNodeLatLng().size(), std::size_t(1));
    QVERIFY(live->scene->getNodeLatLng().count(node(1)));
  }

 private:
  // createLayoutWithAddresses() comes back only when the run is over, dialogs included, so callers
  // can check results right after it. A failed check here returns from run() alone, and the
  // calling test goes on.
  void run(Graph& g) {
    live->view->setGraph(&g);
    live->scene->createLayoutWithAddresses("address", false);
    QVERIFY(!live->scene->isGeocodingActive());
  }
  geotest::LiveView* live = nullptr;
};

QTEST_MAIN(GeocodingReviewTest)
#include "GeocodingReviewTest.moc"
