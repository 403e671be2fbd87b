// The main window with the real plug-ins: the view's widgets in their places, projects saved and
// reopened byte for byte, undo and redo of an edit, refused files and failed writes.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QFile>
#include <QGraphicsView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <functional>
#include <sys/resource.h>

#include "OrvelProcess.h"
#include "TestUtils.h"
#include "orvel/app/InteractorToolBar.h"
#include "orvel/app/MainWindow.h"
#include "orvel/app/Plugins.h"
#include "orvel/app/RecentFiles.h"
#include "orvel/app/SidePanel.h"
#include "orvel/app/ViewHost.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/StringProperty.h"
#include "orvel/gui/GraphUndoStack.h"
#include "orvel/gui/Interactor.h"
#include "orvel/gui/View.h"

using apptest::fixture;
using apptest::sample;
using orv::MainWindow;

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file, so callers check
// the content before they rely on it.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs f and answers the message boxes it shows (with their default button); returns their
// texts, with the informative and detailed parts.
QStringList answeringMessageBoxes(const std::function<void()>& f) {
  QStringList texts;
  QTimer timer;
  timer.setInterval(50);
  // A modal box blocks f in an event loop of its own. The timer keeps firing inside that loop,
  // finds the box and closes it, which lets f go on. Several boxes in a row are answered one by
  // one.
  QObject::connect(&timer, &QTimer::timeout, [&texts] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    texts.push_back(box->text());
    // The box ends with the code of its default button, as if the user had pressed it, so the code
    // that waits for the answer takes its usual path. A box without a default button is answered
    // with Ok.
    box->done(box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::Ok);
  });
  timer.start();
  f();
  timer.stop();
  return texts;
}

QLabel* countsLabel(MainWindow& w) { return w.findChild<QLabel*>("graphCounts"); }

}  // namespace

// Each test makes its own windows, but they all share the QSettings store that main sets up. Tests
// that depend on saved geometry or recent files therefore clear those entries first.
class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void showsTheViewWithItsPanelsAndInteractors();
  void applyButtonAppliesThePanels_data();
  void applyButtonAppliesThePanels();
  void rightClickShowsTheViewsContextMenu();
  void projectReopensAndSavesTheSameBytes_data();
  void projectReopensAndSavesTheSameBytes();
  void undoAndRedoAnEdit_data();
  void undoAndRedoAnEdit();
  void refusedFileLeavesTheGraphShown_data();
  void refusedFileLeavesTheGraphShown();
  void failedExportLeavesTheOldPicture();
  void remembersGeometryAndRecentFiles();
  void opensAtASizeThatFitsTheScreen_data();
  void opensAtASizeThatFitsTheScreen();
  void sidePanelTakesAtMostAQuarter_data();
  void sidePanelTakesAtMostAQuarter();
};

void MainWindowTest::initTestCase() {
  // Plug-ins are loaded once for the whole run, before any window exists. A failed check here
  // makes QtTest skip the other tests, which need the geographic view.
  const QStringList problems = orv::loadPluginFolders({ORVEL_PLUGIN_DIR});
  QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
  QVERIFY2(orv::viewPluginNames().contains(orv::preferredViewName), "the geographic view is not registered");
}

void MainWindowTest::showsTheViewWithItsPanelsAndInteractors() {
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY(w.openFile(sample("european-capitals.graphml")));
  orv::ViewHost* host = w.viewHost();
  QVERIFY(host);
  QCOMPARE(host->name(), QString(orv::preferredViewName));

  // The graphics view is what the window shows in its middle.
  auto* central = qobject_cast<QStackedWidget*>(w.centralWidget());
  QVERIFY(central);
  QCOMPARE(central->currentWidget(), static_cast<QWidget*>(host->graphicsView()));
  QVERIFY(host->graphicsView()->isVisible());

  // Every panel of the view is a tab of the side panel, in the view's order.
  const QList<QWidget*> panels = host->view()->configurationWidgets();
  QTabWidget* tabs = w.sidePanel()->tabs();
  QCOMPARE(tabs->count(), panels.size());
  // The check is for an ancestor and not for the panel itself, so a tab may wrap its panel in
  // another widget.
  for (int i = 0; i < panels.size(); ++i) QVERIFY(tabs->widget(i)->isAncestorOf(panels[i]));
  QVERIFY(w.sidePanel()->applyButton()->isEnabled());

  // The interactors: highest priority first, the first one current and checked.
  const QList<orv::Interactor*> shown = w.interactorToolBar()->interactors();
  QVERIFY(!shown.isEmpty());
  QCOMPARE(shown, host->interactors());
  // Equal priorities may stand next to each other; only a rise from one interactor to the next
  // fails.
  for (int i = 1; i < shown.size(); ++i) QVERIFY(shown[i - 1]->priority() >= shown[i]->priority());
  for (orv::Interactor* i : shown) QVERIFY(i->isCompatible(orv::preferredViewName));
  QCOMPARE(host->currentInteractor(), shown.first());
  QVERIFY(shown.first()->action()->isChecked());
  // With a single interactor the first and the last are the same, and the check that the first is
  // no longer checked could not hold.
  if (shown.size() > 1) {
    shown.last()->action()->trigger();
    QCOMPARE(host->currentInteractor(), shown.last());
    QVERIFY(!shown.first()->action()->isChecked());
    if (QWidget* help = shown.last()->configurationWidget())
      QVERIFY(w.findChild<QDockWidget*>("interactorDock")->isAncestorOf(help));
  }

  QCOMPARE(countsLabel(w)->text(), QString("52 nodes, %1 edges").arg(w.graph()->numberOfEdges()));
  QVERIFY(w.graph()->numberOfEdges() > 0);
  QVERIFY(w.windowTitle().startsWith("european-capitals.graphml"));
}

void MainWindowTest::applyButtonAppliesThePanels_data() {
  QTest::addColumn<bool>("apply");
  // The second row is the control: it shows that the layout does change when the settings are not
  // applied, so the first row cannot pass merely because nothing happened.
  QTest::newRow("applied") << true;
  QTest::newRow("not applied") << false;
}

void MainWindowTest::applyButtonAppliesThePanels() {
  QFETCH(bool, apply);
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY(w.openFile(sample("european-capitals.graphml")));
  // The geographic view draws with the graph's own layout until its options panel says
  // otherwise and the settings are applied; then a switch to the globe leaves that layout alone.
  auto* shared = w.sidePanel()->findChild<QCheckBox*>("layoutCheckBox");
  QVERIFY(shared && shared->isChecked());
  // This changes the check box only. The view goes on using the graph's layout until the Apply
  // button is clicked.
  shared->setChecked(false);
  if (apply) QTest::mouseClick(w.sidePanel()->applyButton(), Qt::LeftButton);
  auto* layout = w.graph()->getLocalProperty<orv::LayoutProperty>("viewLayout");
  QVERIFY(layout);
  // The coordinates are copied out before the switch, because the property may be rewritten in
  // place.
  std::vector<orv::Coord> before;
  for (orv::node n : w.graph()->nodes()) before.push_back(layout->getNodeValue(n));
  QVERIFY(w.selectViewType("Globe"));
  std::vector<orv::Coord> after;
  for (orv::node n : w.graph()->nodes()) after.push_back(layout->getNodeValue(n));
  // With apply true the coordinates must be equal before and after the switch; with false they
  // must differ, as the globe then writes its positions into viewLayout.
  QCOMPARE(after == before, apply);
}

void MainWindowTest::rightClickShowsTheViewsContextMenu() {
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY(w.openFile(sample("european-capitals.graphml")));
  QWidget* viewport = w.viewHost()->graphicsView()->viewport();
  QStringList texts;
  QTimer poll;
  poll.setInterval(50);
  // The menu runs its own event loop while sendEvent waits, so only a timer can reach it. Closing
  // the menu lets sendEvent return, and by then texts holds the menu's entries.
  connect(&poll, &QTimer::timeout, [&texts, &poll] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible()) return;
    for (QAction* a : menu->actions()) texts.push_back(a->text());
    // Stopped before the menu closes, so that the entries are collected once.
    poll.stop();
    menu->close();
  });
  poll.start();
  const QPoint at(viewport->width() / 2, viewport->height() / 2);
  QContextMenuEvent e(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
  QApplication::sendEvent(viewport, &e);
  QVERIFY2(texts.contains("Center view"), qPrintable(texts.join(", ")));
}

void MainWindowTest::projectReopensAndSavesTheSameBytes_data() {
  QTest::addColumn<QString>("viewType");  // chosen before the first save; empty: the view's own
  // The satellite row saves a type other than the default, so reopening must really restore it
  // from the file.
  QTest::newRow("as opened") << QString();
  QTest::newRow("satellite") << QString("Satellite");
}

void MainWindowTest::projectReopensAndSavesTheSameBytes() {
  QFETCH(QString, viewType);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString first = dir.filePath("first.orvel"), second = dir.filePath("second.orvel");
  {
    // The first window is gone before the project is opened again, so whatever the second window
    // shows comes from the file or the settings and not from live objects.
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.openFile(sample("european-capitals.graphml")));
    if (!viewType.isEmpty()) {
      QVERIFY(w.selectViewType(viewType));
      orv::ViewHost::settle(300);
    }
    QVERIFY(w.saveProjectAs(first));
    QCOMPARE(w.projectPath(), first);
  }
  const QByteArray saved = readAll(first);
  const QJsonObject root = QJsonDocument::fromJson(saved).object();
  QCOMPARE(root.value("format").toString(), QString("orvel-project"));
  // These are searched for as quoted text in the raw bytes, so the check does not depend on how
  // deep in the JSON they are.
  QVERIFY(saved.contains("\"Geo View (Google Maps)\""));
  QVERIFY(saved.contains("\"viewType\""));

  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY(w.openFile(first));
  QCOMPARE(w.graph()->numberOfNodes(), 52u);
  QCOMPARE(w.viewHost()->currentViewType(), viewType.isEmpty() ? QString("RoadMap") : viewType);
  QVERIFY(w.saveProjectAs(second));
  const QByteArray again = readAll(second);
  if (again != saved) {
    // Name the first line that differs, so that a failure says what was lost.
    const QList<QByteArray> a = saved.split('\n'), b = again.split('\n');
    // Only the lines both files have are compared here. If one file is the beginning of the other,
    // they all match and the comparison of the line counts below fails instead.
    for (int i = 0; i < qMin(a.size(), b.size()); ++i)
      QVERIFY2(a[i] == b[i], qPrintable(QString("line %1:\n%2\n%3").arg(i + 1).arg(QString(a[i]), QString(b[i]))));
    QCOMPARE(a.size(), b.size());
  }
}

void MainWindowTest::undoAndRedoAnEdit_data() {
  QTest::addColumn<QString>("interactor");  // the interactor that adds the node; empty: by hand
  QTest::newRow("recorded edit") << QString();
  QTest::newRow("click with the add-node interactor") << QString("GMVAddNodeInteractor");
}

void MainWindowTest::undoAndRedoAnEdit() {
  QFETCH(QString, interactor);
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY(w.openFile(sample("european-capitals.graphml")));
  // Shortcuts work in the active window. Without a window manager (and with other programs'
  // windows on the same display) Qt is told which one it is, just before each key.
  auto press = [&w](Qt::KeyboardModifiers modifiers) {
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_Z, modifiers);
  };
  orv::Graph* g = w.graph();
  // Kept from before the edit, since adding a node must leave the number of edges alone in every
  // later count.
  const unsigned edges = g->numberOfEdges();
  QVERIFY(!w.isModified());

  auto* names = g->getLocalProperty<orv::StringProperty>("name");
  if (interactor.isEmpty()) {
    // An edit as an interactor makes one: a node added and named, one step.
    orv::GraphUndoStack* stack = orv::GraphUndoStack::of(g);
    // Adding the node and naming it fall between beginEdit and endEdit, so one undo has to take
    // back both.
    stack->beginEdit();
    names->setNodeValue(g->addNode(), "Nowhere");
    stack->endEdit();
  } else {
    orv::Interactor* adder = nullptr;
    for (orv::Interactor* i : w.interactorToolBar()->interactors())
      if (i->name() == interactor.toStdString()) adder = i;
    // The pointer is still null if no interactor has the wanted name, so this check must come
    // before it is used.
    QVERIFY(adder);
    adder->action()->trigger();
    QCOMPARE(w.viewHost()->currentInteractor(), adder);
    QWidget* viewport = w.viewHost()->graphicsView()->viewport();
    // The multiplication comes first because these are integers: 2 / 3 alone would be 0. In a
    // viewport 600 high the click lands at 400.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(viewport->width() / 2, viewport->height() * 2 / 3));
    QCOMPARE(g->numberOfNodes(), 53u);
  }
  // The label may be updated in a later pass of the event loop, so it is waited for, while the
  // graph's own counts are compared at once.
  QTRY_COMPARE(countsLabel(w)->text(), QString("53 nodes, %1 edges").arg(edges));
  QVERIFY(w.isModified());
  QVERIFY(w.isWindowModified());

  // One Ctrl+Z must go from 53 nodes back to 52. That undo is then disabled shows the edit was a
  // single step, and being back at the opened state also clears the modified mark.
  press(Qt::ControlModifier);
  QCOMPARE(g->numberOfNodes(), 52u);
  QTRY_COMPARE(countsLabel(w)->text(), QString("52 nodes, %1 edges").arg(edges));
  QVERIFY(!w.isModified());
  QVERIFY(!w.findChild<QAction*>("undoAction")->isEnabled());
  QVERIFY(w.findChild<QAction*>("redoAction")->isEnabled());

  press(Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(g->numberOfNodes(), 53u);
  QTRY_COMPARE(countsLabel(w)->text(), QString("53 nodes, %1 edges").arg(edges));
  if (interactor.isEmpty()) {
    bool named = false;
    // The node is looked for by its name among all nodes, so the test does not rely on redo giving
    // it the same id as before.
    for (orv::node n : g->nodes()) named |= names->getNodeValue(n) == "Nowhere";
    QVERIFY(named);
  }
  QVERIFY(w.isModified());
}

void MainWindowTest::refusedFileLeavesTheGraphShown_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("message");
  // The expected text stops at "line", so the row does not fix which line the XML reader reports.
  QTest::newRow("malformed XML") << fixture("graphml/truncated.graphml") << "truncated.graphml, line";
  QTest::newRow("edge to an unknown node") << fixture("graphml/unknownnode.graphml")
                                           << "unknownnode.graphml, line 7: the edge names the node \"n99\"";
  QTest::newRow("missing file") << "/no/such/file.graphml" << "file.graphml: the file does not exist.";
}

void MainWindowTest::refusedFileLeavesTheGraphShown() {
  QFETCH(QString, file);
  QFETCH(QString, message);
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY(w.openFile(sample("european-capitals.graphml")));
  orv::Graph* shown = w.graph();
  orv::ViewHost* host = w.viewHost();
  // Starts as true, so that the check below passes only if openFile really returned false.
  bool opened = true;
  const QStringList boxes = answeringMessageBoxes([&] { opened = w.openFile(file); });
  QVERIFY(!opened);
  QCOMPARE(boxes.size(), 1);
  QVERIFY2(boxes.first().contains(message), qPrintable(boxes.first()));
  // The same pointers as before mean that the graph and the view were kept, not closed and built
  // again from the old file.
  QCOMPARE(w.graph(), shown);
  QCOMPARE(w.viewHost(), host);
  QCOMPARE(host->view()->graph(), shown);
  QCOMPARE(countsLabel(w)->text(), QString("52 nodes, %1 edges").arg(shown->numberOfEdges()));
  QVERIFY(w.windowTitle().startsWith("european-capitals.graphml"));
}

void MainWindowTest::failedExportLeavesTheOldPicture() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath("view.png");
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY(w.openFile(sample("european-capitals.graphml")));
  QVERIFY(w.exportImage(path));
  const QByteArray old = readAll(path);
  QImage picture;
  // Decoding the first export proves that old holds a real picture. Otherwise two failed reads,
  // both empty, would compare equal at the end.
  QVERIFY(picture.loadFromData(old, "PNG"));
  QCOMPARE(picture.size(), w.viewHost()->graphicsView()->viewport()->size());

  // A file size limit far below the picture's: the write fails half-way, as on a full disk.
  rlimit saved{};
  QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
  // Copying the limits keeps the hard limit as it was. Only the soft limit is lowered, and a
  // process without privileges can raise that again up to the hard one.
  rlimit small = saved;
  small.rlim_cur = 4096;
  QVERIFY(old.size() > 4 * 4096);
  // By default SIGXFSZ ends the process when a write goes over the limit. Ignored, it makes the
  // write fail with an error that the export can report, so this must come before setrlimit.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
  bool exported = true;
  const QStringList boxes = answeringMessageBoxes([&] { exported = w.exportImage(path); });
  // The limit goes back first and the signal handler after it, so no write can meet the low limit
  // with the default action. Both come before the checks, because a failed check returns at once
  // and would leave the limit to later tests.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  QVERIFY(!exported);
  QCOMPARE(boxes.size(), 1);
  QVERIFY2(boxes.first().startsWith("view.png: the picture cannot be written"), qPrintable(boxes.first()));
  QCOMPARE(readAll(path), old);
  // Hidden files are listed too, so a temporary file left behind by the failed write would be
  // noticed even if its name starts with a dot.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"view.png"});
}

void MainWindowTest::remembersGeometryAndRecentFiles() {
  // Earlier tests opened files with the same settings, and their entries would upset the count of
  // two below.
  orv::RecentFiles::clear();
  const QRect placed(60, 50, 900, 640);
  {
    MainWindow w;
    w.setGeometry(placed);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.openFile(fixture("csv/cities.csv"), fixture("csv/cities-edges.csv")));
    QVERIFY(w.openFile(sample("european-capitals.graphml")));
    QVERIFY(w.close());
  }
  const QVector<orv::RecentFile> recent = orv::RecentFiles::load();
  QVERIFY(!recent.isEmpty());
  // The newest file comes first: the cities were opened before the capitals and so are at index 1,
  // together with their edges table.
  QCOMPARE(recent.size(), 2);
  QCOMPARE(recent.first().path, QFileInfo(sample("european-capitals.graphml")).absoluteFilePath());
  QCOMPARE(recent[1].path, QFileInfo(fixture("csv/cities.csv")).absoluteFilePath());
  QCOMPARE(recent[1].edgesPath, QFileInfo(fixture("csv/cities-edges.csv")).absoluteFilePath());
  MainWindow again;
  // This window has not been shown, so its size must already be restored when the constructor
  // returns.
  QCOMPARE(again.size(), placed.size());
  auto* menu = again.findChild<QMenu*>("recentMenu");
  QVERIFY(menu && menu->isEnabled());
  QVERIFY(menu->actions().first()->text().contains("european-capitals.graphml"));
  QVERIFY(menu->actions()[1]->text().contains("cities.csv + cities-edges.csv"));
}

void MainWindowTest::opensAtASizeThatFitsTheScreen_data() {
  QTest::addColumn<QSize>("saved");  // the size the window had when it was last closed; empty: never
  // The tests' virtual screen is 1600 x 1200.
  QTest::newRow("first start") << QSize();
  QTest::newRow("left smaller") << QSize(1000, 700);
  QTest::newRow("left larger than this screen") << QSize(3000, 2000);
}

void MainWindowTest::opensAtASizeThatFitsTheScreen() {
  QFETCH(QSize, saved);
  // Removing the group key also removes the entries under it, so windows of earlier tests have no
  // influence.
  QSettings().remove("mainWindow");
  if (saved.isValid()) {
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.resize(saved);
    // The window system may apply a resize later, so the test waits for the size before closing
    // the window.
    QTRY_COMPARE(w.size(), saved);
    QVERIFY(w.close());
  }
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  const QRect screen = w.screen()->availableGeometry();
  // The frame is measured, so a title bar and borders must fit on the screen as well.
  QVERIFY2(screen.contains(w.frameGeometry()),
           qPrintable(QString("%1 x %2 at %3, %4").arg(w.width()).arg(w.height()).arg(w.x()).arg(w.y())));
  if (!saved.isValid()) {
    // Most of the screen, in its middle.
    COMPARE_FUZZY(double(w.width()), 0.85 * screen.width(), 2.0);
    COMPARE_FUZZY(double(w.height()), 0.85 * screen.height(), 2.0);
    COMPARE_FUZZY(double(w.frameGeometry().center().x()), double(screen.center().x()), 2.0);
    COMPARE_FUZZY(double(w.frameGeometry().center().y()), double(screen.center().y()), 2.0);
  } else if (saved.width() <= screen.width() && saved.height() <= screen.height()) {
    // As the user left it.
    QCOMPARE(w.size(), saved);
  }
}

void MainWindowTest::sidePanelTakesAtMostAQuarter_data() {
  QTest::addColumn<int>("width");  // of the window
  QTest::addColumn<bool>("wideState");  // the window state saved holds a panel wider than that
  QTest::newRow("1360 wide") << 1360 << false;
  QTest::newRow("900 wide") << 900 << false;
  // The limit here is 1200 / 4 = 300, while the saved state holds a panel of about 800.
  QTest::newRow("a state saved with a wide panel") << 1200 << true;
}

void MainWindowTest::sidePanelTakesAtMostAQuarter() {
  QFETCH(int, width);
  QFETCH(bool, wideState);
  QSettings().remove("mainWindow");
  if (wideState) {
    // As a window that set no limit on its panel left it.
    MainWindow before;
    before.resize(width, 800);
    before.show();
    QVERIFY(QTest::qWaitForWindowExposed(&before));
    before.sidePanel()->keepWithinQuarterOf(nullptr);
    before.resizeDocks({before.findChild<QDockWidget*>("settingsDock")}, {width * 2 / 3}, Qt::Horizontal);
    // Makes sure that the state about to be saved really has a wide panel, more than 600 of 1200;
    // without that the row would test nothing.
    QTRY_VERIFY(before.findChild<QDockWidget*>("settingsDock")->width() > width / 2);
    QVERIFY(before.close());
  }
  MainWindow w;
  // With a saved state the width is not set here: the window has to come back 1200 wide by itself,
  // which the comparison below checks.
  if (!wideState) w.resize(width, 800);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QCOMPARE(w.width(), width);
  auto* dock = w.findChild<QDockWidget*>("settingsDock");
  QVERIFY(dock && dock->isVisible());
  // The same check runs after each step, and the text passed in tells which step failed. It waits,
  // because docks are laid out again in later passes of the event loop.
  auto atMostAQuarter = [&w, dock](const char* when) {
    QTRY_VERIFY2(dock->width() <= w.width() / 4,
                 qPrintable(QString("%1: the panel is %2 wide in a window of %3").arg(when).arg(dock->width()).arg(w.width())));
  };
  atMostAQuarter("as opened");
  QVERIFY(w.openFile(sample("european-capitals.graphml")));
  atMostAQuarter("with the view's panels");
  // The user drags the panel's edge far to the left.
  w.resizeDocks({dock}, {w.width() * 2 / 3}, Qt::Horizontal);
  atMostAQuarter("widened");
  // The panel must follow the drag up to the limit and not just stay narrow: in a window of 1360
  // it has to end between 338 and 340.
  QVERIFY(dock->width() >= w.width() / 4 - 2);
  // And makes the window narrower.
  w.resize(w.width() * 2 / 3, w.height());
  QTRY_COMPARE(w.width(), width * 2 / 3);
  atMostAQuarter("in a narrower window");
}

int main(int argc, char** argv) {
  // The window's settings go to a folder of the test's.
  QTemporaryDir config;
  // QSettings takes its folder from this variable, so it is set before anything reads settings.
  // The temporary folder is declared before the application and so is deleted after it.
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  // Qt honours this attribute only if it is set before the application object is made.
  QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  // The tests and the window use QSettings without arguments, which takes its file from these two
  // names.
  QApplication::setOrganizationName("Orvel");
  QApplication::setApplicationName("orvel-test");
  MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "MainWindowTest.moc"
