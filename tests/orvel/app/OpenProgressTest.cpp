// The main window reading a large GraphML file: a progress bar with Cancel in the status bar,
// the rest of the window held still meanwhile, and a cancelled reading that leaves the graph
// shown exactly as it was.

#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QGraphicsView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "OrvelProcess.h"
#include "orvel/app/MainWindow.h"
#include "orvel/app/Plugins.h"
#include "orvel/app/ViewHost.h"
#include "orvel/core/Graph.h"
#include "orvel/gui/View.h"

using apptest::sample;
using orv::MainWindow;

namespace {

// About 5 MB: 20,000 nodes, each with a description the import skips, in a chain of edges.
QByteArray largeGraphML() {
  QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<graphml>\n<graph edgedefault=\"undirected\">\n";
  const QByteArray description = "<desc>" + QByteArray(200, 'x') + "</desc>";
  for (int i = 0; i < 20000; ++i) out += "<node id=\"n" + QByteArray::number(i) + "\">" + description + "</node>\n";
  for (int i = 1; i < 20000; ++i)
    out += "<edge source=\"n" + QByteArray::number(i - 1) + "\" target=\"n" + QByteArray::number(i) + "\"/>\n";
  return out + "</graph>\n</graphml>\n";
}

// What the reading showed, seen from the event loop it lets run.
struct Watch {
  int barShown = 0;        // passes of the event loop with the bar shown
  QList<int> values;       // the bar's values, as they changed
  bool viewHeld = true;    // the view and the panels took no input whenever the bar showed
  QSize viewSize;          // the view's size while the bar showed, when it changed
  QStringList boxes;       // message boxes shown
};

// Runs open while a timer looks at the window every pass of the event loop; atBar is called
// the first time the progress bar is seen.
Watch watchOpening(MainWindow& w, const std::function<void()>& open, const std::function<void()>& atBar = {}) {
  Watch seen;
  bool first = true;
  const QSize startSize = w.centralWidget()->size();
  QTimer timer;
  timer.setInterval(0);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      seen.boxes << box->text();
      box->accept();
      return;
    }
    auto* bar = w.findChild<QProgressBar*>("openProgress");
    if (!bar || !bar->isVisible()) return;
    ++seen.barShown;
    if (seen.values.isEmpty() || seen.values.last() != bar->value()) seen.values << bar->value();
    if (w.centralWidget()->isEnabled()) seen.viewHeld = false;
    if (w.centralWidget()->size() != startSize) seen.viewSize = w.centralWidget()->size();
    for (QDockWidget* dock : w.findChildren<QDockWidget*>())
      if (dock->isEnabled()) seen.viewHeld = false;
    if (first && atBar) {
      first = false;
      atBar();
    }
  });
  timer.start();
  open();
  timer.stop();
  return seen;
}

}  // namespace

class OpenProgressTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void largeFileShowsItsProgressAndOpens();
  void cancelLeavesTheGraphShownAsItWas();
  void closingDuringTheReadingCancelsItAndCloses();

 private:
  QTemporaryDir dir;
  QString large;
};

void OpenProgressTest::initTestCase() {
  const QStringList problems = orv::loadPluginFolders({ORVEL_PLUGIN_DIR});
  QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
  large = dir.filePath("large.graphml");
  QFile f(large);
  QVERIFY(f.open(QIODevice::WriteOnly));
  const QByteArray data = largeGraphML();
  QVERIFY(data.size() > (4 << 20));
  QCOMPARE(f.write(data), qint64(data.size()));
}

void OpenProgressTest::largeFileShowsItsProgressAndOpens() {
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));

  // A small file opens without a bar.
  Watch small = watchOpening(w, [&] { QVERIFY(w.openFile(sample("european-capitals.graphml"))); });
  QCOMPARE(small.barShown, 0);

  Watch seen = watchOpening(w, [&] { QVERIFY(w.openFile(large)); });
  QVERIFY2(seen.barShown > 0, "no progress bar while reading a large file");
  QVERIFY2(seen.values.size() >= 2, qPrintable(QString("the bar showed only %1").arg(seen.values.value(0))));
  QVERIFY(std::is_sorted(seen.values.begin(), seen.values.end()));
  QVERIFY(seen.viewHeld);
  QVERIFY2(seen.boxes.isEmpty(), qPrintable(seen.boxes.join('\n')));

  QCOMPARE(w.graph()->numberOfNodes(), 20000u);
  QCOMPARE(w.graph()->numberOfEdges(), 19999u);
  QCOMPARE(w.countsText(), QString("20000 nodes, 19999 edges"));
  // The bar is gone and the window takes input again.
  QVERIFY(!w.findChild<QProgressBar*>("openProgress"));
  QVERIFY(!w.findChild<QPushButton*>("openCancel"));
  QVERIFY(w.centralWidget()->isEnabled());
  QVERIFY(!w.isBusy());
}

void OpenProgressTest::cancelLeavesTheGraphShownAsItWas() {
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY(w.openFile(sample("european-capitals.graphml")));
  orv::Graph* shown = w.graph();
  orv::ViewHost* host = w.viewHost();
  const QString counts = w.countsText(), title = w.windowTitle();
  orv::ViewHost::settle(300);
  const QImage before = host->grab();

  bool opened = true;
  Watch seen = watchOpening(
      w, [&] { opened = w.openFile(large); },
      [&] {
        auto* cancel = w.findChild<QPushButton*>("openCancel");
        QVERIFY(cancel && cancel->isVisible());
        QTest::mouseClick(cancel, Qt::LeftButton);
      });
  QVERIFY(seen.barShown > 0);
  QVERIFY(!opened);
  // Told in the status bar, not in a box.
  QVERIFY2(seen.boxes.isEmpty(), qPrintable(seen.boxes.join('\n')));
  QVERIFY2(w.statusBar()->currentMessage().contains("cancelled"), qPrintable(w.statusBar()->currentMessage()));

  // The same graph in the same view, drawn the same.
  QCOMPARE(w.graph(), shown);
  QCOMPARE(w.viewHost(), host);
  QCOMPARE(host->view()->graph(), shown);
  QCOMPARE(w.countsText(), counts);
  QCOMPARE(w.windowTitle(), title);
  QCOMPARE(seen.viewSize, QSize());
  QCOMPARE(host->grab(), before);
  QVERIFY(!w.findChild<QProgressBar*>("openProgress"));
  QVERIFY(w.centralWidget()->isEnabled());
  QVERIFY(!w.isBusy());

  // Nothing of the cancelled reading stays behind: the file opens in full afterwards.
  QVERIFY(w.openFile(large));
  QCOMPARE(w.graph()->numberOfNodes(), 20000u);
}

void OpenProgressTest::closingDuringTheReadingCancelsItAndCloses() {
  auto* w = new MainWindow;
  QPointer<MainWindow> alive(w);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w));
  QVERIFY(w->openFile(sample("european-capitals.graphml")));
  bool opened = true;
  watchOpening(*w, [&] { opened = w->openFile(large); }, [&] { w->close(); });
  QVERIFY(!opened);
  // The close asked for during the reading happens once the window is out of it.
  QTRY_VERIFY(alive.isNull());
}

QTEST_MAIN(OpenProgressTest)
#include "OpenProgressTest.moc"
