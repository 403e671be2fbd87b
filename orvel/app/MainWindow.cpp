/*
 * Runs the main window: opens a graph from a file, shows it through one ViewHost at a time, and
 * saves or exports it. openFile reads first and touches what is shown once it has both a graph and
 * a view for it; the host, the graph, the interactors and the undo stack then follow in that
 * order. The window owns the graph and the host gets a plain pointer, so the host must go or take
 * another graph before the old one is destroyed. The busy counter turns commands away while nested
 * event loops run during opening or a change of view.
 */
#include "orvel/app/MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "orvel/app/GraphFile.h"
#include "orvel/app/InteractorToolBar.h"
#include "orvel/app/Plugins.h"
#include "orvel/app/RecentFiles.h"
#include "orvel/app/Screenshot.h"
#include "orvel/app/SidePanel.h"
#include "orvel/app/ViewHost.h"
#include "orvel/app/io/GeoJsonExport.h"
#include "orvel/core/Observable.h"
#include "orvel/gui/GraphUndoStack.h"
#include "orvel/gui/Interactor.h"
#include "orvel/gui/View.h"
#include "orvel/gui/userMessages.h"
#include "mapprovider/Settings.h"

namespace orv {

// Counts the graph's nodes and edges for the status bar: one update per pass of the event loop,
// however many elements an edit adds.
class MainWindow::GraphCounter : public Observer {
 public:
  explicit GraphCounter(MainWindow* w) : window(w) {}
  ~GraphCounter() override { watch(nullptr); }
  // Leaves the graph watched so far before joining g; null just leaves. The window calls it before
  // it lets go of a graph.
  void watch(Graph* g) {
    if (graph) graph->removeObserver(this);
    graph = g;
    if (graph) graph->addObserver(this);
  }
  void treatEvent(const Event& e) override {
    // The graph announces its own end. Forgetting the pointer keeps a later watch() from calling
    // removeObserver on a graph that is gone.
    if (e.type == Event::Deleted) {
      graph = nullptr;
      return;
    }
    // The first event starts a zero timer and the ones that follow return here until it fires:
    // 1000 nodes added in one go give one updateCounts(). The flag is cleared before that update,
    // so the next edit starts a new timer.
    if (pending) return;
    pending = true;
    QTimer::singleShot(0, window, [this] {
      pending = false;
      window->updateCounts();
    });
  }

 private:
  MainWindow* window;
  Graph* graph = nullptr;
  bool pending = false;
};

namespace {

const char* const geometryKey = "mainWindow/geometry";
const char* const stateKey = "mainWindow/state";

// 85 % of the free area of the screen the window opens on, centred.
QRect firstStartGeometry(const QWidget* window) {
  const QScreen* screen = window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return QRect(0, 0, 1280, 800);
  const QRect free = screen->availableGeometry();
  // A free area of 1920 x 1040 gives a window of 1632 x 884, placed at (144, 78).
  const QSize size(int(free.width() * 0.85), int(free.height() * 0.85));
  return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, free);
}

// A geometry saved on a larger screen, or on one that is gone, brought inside the screen the
// window is on (else the main one): smaller if need be, then moved in.
void keepOnScreen(QWidget* window) {
  if (window->isMaximized() || window->isFullScreen()) return;
  // The centre decides which screen counts. It lies on none when that screen has been unplugged,
  // and the main screen is taken then.
  const QScreen* screen = QGuiApplication::screenAt(window->geometry().center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect free = screen->availableGeometry();
  QRect g = window->geometry();
  g.setSize(g.size().boundedTo(free.size()));
  // The size already fits, so moving cannot push the opposite edge out. With a free width of 1920
  // from 0, a window 800 wide at x = 1800 has its right edge at 2599; it is moved to 1919, which
  // puts the left edge at 1120.
  if (g.right() > free.right()) g.moveRight(free.right());
  if (g.bottom() > free.bottom()) g.moveBottom(free.bottom());
  if (g.left() < free.left()) g.moveLeft(free.left());
  if (g.top() < free.top()) g.moveTop(free.top());
  if (g != window->geometry()) window->setGeometry(g);
}

// Zero takes the plural: "0 nodes", "1 node", "2 nodes".
QString plural(unsigned n, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

}  // namespace

// The docks and the tool bar come before buildMenus(), because the View menu takes their toggle
// actions. The saved layout is restored after all of them exist, and the three updates at the end
// set the texts and actions for a window without a graph. viewName is kept as the view for the
// first graph, unless a project brings its own.
MainWindow::MainWindow(const QString& viewName, QWidget* parent)
    : QMainWindow(parent), preferredView(viewName), counter(new GraphCounter(this)) {
  setObjectName("mainWindow");
  setAcceptDrops(true);

  central = new QStackedWidget;
  placeholder = new QLabel(tr("<p style='font-size:large'>Open a graph: <b>File &gt; Open</b> (Ctrl+O)</p>"
                              "<p>GraphML files, CSV tables and projects, or drop a file here.</p>"));
  placeholder->setAlignment(Qt::AlignCenter);
  placeholder->setObjectName("placeholder");
  central->addWidget(placeholder);
  setCentralWidget(central);

  panel = new SidePanel;
  panelDock = new QDockWidget(tr("Settings"), this);
  // saveState() and restoreState() find docks and tool bars by object name. Renaming this one, the
  // interactor dock or the tool bar would lose its place in layouts already saved.
  panelDock->setObjectName("settingsDock");
  panelDock->setWidget(panel);
  addDockWidget(Qt::RightDockWidgetArea, panelDock);
  connect(panel, &SidePanel::applyRequested, this, [this] {
    if (host && !busy) host->view()->applySettings();
  });

  // noHelp is the one lasting page of this stack; chooseInteractor() puts the interactors' own
  // widgets in beside it and takes them out again.
  auto* helpStack = new QStackedWidget;
  helpStack->setObjectName("interactorHelp");
  noHelp = new QLabel(tr("No help for this interactor."));
  noHelp->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  noHelp->setMargin(6);
  noHelp->setEnabled(false);
  helpStack->addWidget(noHelp);
  helpDock = new QDockWidget(tr("Interactor"), this);
  helpDock->setObjectName("interactorDock");
  helpDock->setWidget(helpStack);
  addDockWidget(Qt::RightDockWidgetArea, helpDock);

  toolBar = new InteractorToolBar(this);
  addToolBar(Qt::TopToolBarArea, toolBar);
  connect(toolBar, &InteractorToolBar::interactorChosen, this, &MainWindow::chooseInteractor);

  viewRemark = new QLabel;
  viewRemark->setObjectName("viewRemark");
  statusBar()->addPermanentWidget(viewRemark);
  counts = new QLabel;
  counts->setObjectName("graphCounts");
  statusBar()->addPermanentWidget(counts);

  buildActions();
  buildMenus();

  // As the user left it, within the screen; on the first start, most of the screen.
  const QSettings settings;
  // Without a saved value the byte array is empty and restoreGeometry() returns false, which is
  // how a first start is told from later ones.
  if (restoreGeometry(settings.value(geometryKey).toByteArray()))
    keepOnScreen(this);
  else
    setGeometry(firstStartGeometry(this));
  // The view gets at least three quarters of the width, wherever the user drags the panel's edge.
  panel->keepWithinQuarterOf(this);
  // A dock that is dragged out or put back no longer shares the window's width in the same way, so
  // the limit is worked out again.
  connect(panelDock, &QDockWidget::topLevelChanged, panel, &SidePanel::updateWidthLimit);
  if (!restoreState(settings.value(stateKey).toByteArray())) {
    // The panels need the room; the interactor's help is a few lines.
    resizeDocks({panelDock}, {std::min(360, width() / 4)}, Qt::Horizontal);
    resizeDocks({panelDock, helpDock}, {560, 140}, Qt::Vertical);
  }
  updateTitle();
  updateCounts();
  updateUndoActions();
}

// The host goes first because its view still points to the graph, then the counter leaves the
// graph, and the graph is destroyed last.
MainWindow::~MainWindow() {
  detachView();
  counter->watch(nullptr);
  currentGraph.reset();
}

// Creates the actions as children of the window. It must run before buildMenus(), which places
// them, and before updateUndoActions(), which enables them.
void MainWindow::buildActions() {
  openAction = new QAction(tr("&Open..."), this);
  openAction->setShortcut(QKeySequence::Open);
  openAction->setObjectName("openAction");
  connect(openAction, &QAction::triggered, this, &MainWindow::open);

  importCsvAction = new QAction(tr("Import &CSV tables..."), this);
  importCsvAction->setObjectName("importCsvAction");
  connect(importCsvAction, &QAction::triggered, this, &MainWindow::importCsvTables);

  saveAction = new QAction(tr("&Save project"), this);
  saveAction->setShortcut(QKeySequence::Save);
  saveAction->setObjectName("saveAction");
  connect(saveAction, &QAction::triggered, this, &MainWindow::save);

  saveAsAction = new QAction(tr("Save project &as..."), this);
  saveAsAction->setShortcut(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_S));
  saveAsAction->setObjectName("saveAsAction");
  connect(saveAsAction, &QAction::triggered, this, &MainWindow::saveAs);

  exportAction = new QAction(tr("&Image..."), this);
  exportAction->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_E));
  exportAction->setObjectName("exportAction");
  connect(exportAction, &QAction::triggered, this, &MainWindow::exportImageAs);

  exportGeoJsonAction = new QAction(tr("&GeoJSON..."), this);
  exportGeoJsonAction->setObjectName("exportGeoJsonAction");
  connect(exportGeoJsonAction, &QAction::triggered, this, &MainWindow::exportGeoJsonAs);

  quitAction = new QAction(tr("&Quit"), this);
  quitAction->setShortcut(QKeySequence::Quit);
  quitAction->setObjectName("quitAction");
  // Quitting goes through close(), so closeEvent() asks about unsaved changes and stores the
  // layout here too.
  connect(quitAction, &QAction::triggered, this, &QWidget::close);

  undoAction = new QAction(tr("&Undo"), this);
  undoAction->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Z));
  undoAction->setObjectName("undoAction");
  connect(undoAction, &QAction::triggered, this, &MainWindow::undo);

  redoAction = new QAction(tr("&Redo"), this);
  redoAction->setShortcuts({QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_Z), QKeySequence(Qt::CTRL + Qt::Key_Y)});
  redoAction->setObjectName("redoAction");
  connect(redoAction, &QAction::triggered, this, &MainWindow::redo);

  centerAction = new QAction(tr("&Center view"), this);
  centerAction->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_0));
  centerAction->setObjectName("centerAction");
  // The shortcut can arrive without a view or in the middle of a view's wait, hence both tests.
  connect(centerAction, &QAction::triggered, this, [this] {
    if (host && !busy) host->view()->centerView();
  });
}

// Fills the menu bar. The recent files and the View menu are left empty here and filled by their
// update methods at the end, which rebuild them whenever their content changes.
void MainWindow::buildMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->addAction(openAction);
  file->addAction(importCsvAction);
  recentMenu = file->addMenu(tr("Open &recent"));
  recentMenu->setObjectName("recentMenu");
  file->addSeparator();
  file->addAction(saveAction);
  file->addAction(saveAsAction);
  QMenu* exportMenu = file->addMenu(tr("&Export"));
  exportMenu->setObjectName("exportMenu");
  exportMenu->addAction(exportAction);
  exportMenu->addAction(exportGeoJsonAction);
  file->addSeparator();
  file->addAction(quitAction);

  QMenu* edit = menuBar()->addMenu(tr("&Edit"));
  edit->addAction(undoAction);
  edit->addAction(redoAction);
  edit->addSeparator();
  // Geocoding answers are kept on disk between runs; this forgets them all.
  QAction* clearCache = edit->addAction(tr("Clear the geocoding cache"), this, [] {
    mapprovider::Settings& settings = mapprovider::Settings::global();
    if (!settings.clearGeocodingCache())
      showUserMessage(MessageLevel::Warning, tr("Geocoding cache"),
                      tr("The geocoding cache in %1 could not be cleared: a file there could not be removed.")
                          .arg(settings.geocodingCacheFolder()),
                      settings.geocodingCacheFolder(), QStringLiteral("a cache file could not be removed."));
  });
  clearCache->setObjectName("clearGeocodingCacheAction");

  viewMenu = menuBar()->addMenu(tr("&View"));
  viewMenu->setObjectName("viewMenu");

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  help->addAction(tr("&Plug-ins..."), this, [this] {
    QMessageBox box(QMessageBox::Information, tr("Plug-ins"), tr("The plug-ins loaded:"), QMessageBox::Close, this);
    // The listing and the problems are read at the click, so what setPluginProblems() stores after
    // construction is shown too.
    QString details = pluginListing();
    if (!pluginProblems.isEmpty()) details += tr("\nNot loaded:\n") + pluginProblems.join('\n') + '\n';
    box.setDetailedText(details);
    box.exec();
  });
  help->addAction(tr("&About"), this, [this] {
    QMessageBox::about(this, tr("About Orvel"),
                       tr("<b>Orvel</b> %1<p>Shows graphs in view plug-ins: GraphML files, CSV tables and projects.</p>")
                           .arg(QApplication::applicationVersion()));
  });

  updateRecentMenu();
  updateViewMenu();
}

// Keeps the reasons for Help > Plug-ins and shows just their number for 15 seconds: two problems
// give "2 plug-in libraries could not be loaded". An empty list clears the earlier reasons without
// a message.
void MainWindow::setPluginProblems(const QStringList& problems) {
  pluginProblems = problems;
  if (!problems.isEmpty())
    statusBar()->showMessage(tr("%1 could not be loaded (Help > Plug-ins tells why)")
                                 .arg(plural(unsigned(problems.size()), "plug-in library", "plug-in libraries")),
                             15000);
}

// Rebuilds the menu from scratch. The check mark and the enabled state are fixed at this moment,
// so it must be called after a change of host and after the first graph arrives.
void MainWindow::updateViewMenu() {
  viewMenu->clear();
  QMenu* views = viewMenu->addMenu(tr("Show &in"));
  auto* group = new QActionGroup(views);
  for (const QString& name : viewPluginNames()) {
    QAction* a = views->addAction(name);
    a->setCheckable(true);
    a->setChecked(host && host->name() == name);
    a->setEnabled(currentGraph != nullptr);
    group->addAction(a);
    connect(a, &QAction::triggered, this, [this, name] { showInView(name); });
  }
  // A disabled entry stands in for the list, so that the submenu is not simply blank.
  if (views->isEmpty()) views->addAction(tr("(no view plug-in loaded)"))->setEnabled(false);
  // The window is this action's parent, so the clear() above takes it off the menu without
  // deleting it; the same holds for the toggle actions, which belong to the docks and the tool
  // bar.
  viewMenu->addAction(centerAction);
  viewMenu->addSeparator();
  viewMenu->addAction(panelDock->toggleViewAction());
  viewMenu->addAction(helpDock->toggleViewAction());
  viewMenu->addAction(toolBar->toggleViewAction());
  centerAction->setEnabled(host != nullptr);
}

void MainWindow::updateRecentMenu() {
  recentMenu->clear();
  const QVector<RecentFile> entries = RecentFiles::load();
  int n = 0;
  for (const RecentFile& e : entries) {
    ++n;
    // The first nine entries get their digit as the keyboard mnemonic; from the tenth on a second
    // digit would clash with "1", so just the label is shown.
    const QString text = n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(RecentFiles::label(e)) : RecentFiles::label(e);
    QAction* a = recentMenu->addAction(text);
    a->setToolTip(e.edgesPath.isEmpty() ? e.path : e.path + '\n' + e.edgesPath);
    a->setStatusTip(a->toolTip());
    // The entry is copied into the slot, since the list it comes from is gone by the time of the
    // click.
    connect(a, &QAction::triggered, this, [this, e] { openRecent(e); });
  }
  if (!entries.isEmpty()) {
    recentMenu->addSeparator();
    recentMenu->addAction(tr("&Clear list"), this, [this] {
      RecentFiles::clear();
      updateRecentMenu();
    });
  }
  recentMenu->setEnabled(!entries.isEmpty());
}

// A file that has vanished is reported and dropped from the list here, before openFile() would ask
// about unsaved changes for nothing.
void MainWindow::openRecent(const RecentFile& entry) {
  if (busy) return;
  if (!QFileInfo::exists(entry.path)) {
    showError(tr("Open recent"), QFileInfo(entry.path).fileName() +
                                     tr(": the file does not exist any more; it is taken off the list."));
    RecentFiles::remove(entry);
    updateRecentMenu();
    return;
  }
  openFile(entry.path, entry.edgesPath);
}

// Counts rather than sets a flag, so each setBusy(true) needs its setBusy(false). Apply comes back
// just when there is a host with panels; since the count falls after openFile() or showInView()
// has changed the host, the button follows the new view.
void MainWindow::setBusy(bool on) {
  busy += on ? 1 : -1;
  menuBar()->setEnabled(busy == 0);
  toolBar->setEnabled(busy == 0);
  panel->applyButton()->setEnabled(busy == 0 && host && !host->panels().isEmpty());
  // A close refused while busy is made up for here. It waits for the event loop because the caller
  // that was busy is still on the stack.
  if (busy == 0 && closeRequested) QTimer::singleShot(0, this, &QWidget::close);
}

namespace {

// GraphML files from this size on show how far their reading is, with a Cancel button.
constexpr qint64 progressFileSize = 4 << 20;

// The reading of a large file, in the status bar: how far it is, and Cancel. Meanwhile the rest of
// the window takes no input, so that the graph shown stays exactly as it was when the reading is
// cancelled; a close asked for meanwhile cancels it too.
class OpenProgress {
 public:
  // closeRequested is held by reference, not copied: closeEvent() sets it while step() runs the
  // event loop, and the same step() must see the change. The window therefore has to outlive this
  // object.
  OpenProgress(QMainWindow* window, const QString& fileName, const bool& closeRequested) : closing(closeRequested) {
    QList<QWidget*> blocked{window->centralWidget()};
    for (QDockWidget* dock : window->findChildren<QDockWidget*>()) blocked.push_back(dock);
    // Widgets that were disabled already are not noted, so the destructor does not enable
    // something that was off before the reading.
    for (QWidget* w : blocked)
      if (w && w->isEnabled()) {
        w->setEnabled(false);
        disabled.push_back(w);
      }
    bar = new QProgressBar;
    bar->setObjectName("openProgress");
    bar->setRange(0, steps);
    bar->setValue(0);
    bar->setFormat(QObject::tr("Opening %1: %p%").arg(fileName));
    cancel = new QPushButton(QObject::tr("Cancel"));
    cancel->setObjectName("openCancel");
    QObject::connect(cancel, &QPushButton::clicked, [this] { cancelled = true; });
    // No taller than the status bar is now, so that the view keeps its size; and a message shown
    // in the status bar would cover them.
    QStatusBar* status = window->statusBar();
    // A status bar 24 pixels high gives 18; below 18 pixels the minimum of 12 takes over.
    const int height = std::max(12, status->height() - 6);
    bar->setMaximumHeight(height);
    cancel->setMaximumHeight(height);
    window->statusBar()->clearMessage();
    window->statusBar()->addWidget(bar, 1);
    window->statusBar()->addWidget(cancel);
    bar->show();
    cancel->show();
  }
  // Runs on success, cancellation and failure alike, through the unique_ptr in openFile().
  // Deleting the bar and the button takes them out of the status bar and ends the button's
  // connection to this object.
  ~OpenProgress() {
    delete bar;
    delete cancel;
    for (const QPointer<QWidget>& w : disabled)
      if (w) w->setEnabled(true);
  }
  OpenProgress(const OpenProgress&) = delete;
  OpenProgress& operator=(const OpenProgress&) = delete;

  // The reader's progress function: shows done (0 to 1) and lets the window answer the user.
  bool step(double done) {
    // The bar counts in thousandths: 0.25 becomes 250 of 1000, shown as 25%.
    bar->setValue(int(done * steps));
    // A click on Cancel or a request to close is delivered in here, so the flags are read after
    // it. Returning false asks the reader to stop.
    QCoreApplication::processEvents();
    return !cancelled && !closing;
  }

 private:
  static constexpr int steps = 1000;
  const bool& closing;
  bool cancelled = false;
  QProgressBar* bar = nullptr;
  QPushButton* cancel = nullptr;
  // Guarded pointers, because the events run by step() could delete a widget before it is enabled
  // again.
  QList<QPointer<QWidget>> disabled;
};

}  // namespace

// Opens path in three stages: read the file, settle on a view, then swap. A return of false in the
// first two leaves the graph and view shown untouched. Returns true once the new graph is shown,
// even when there are warnings. The swap cannot be turned back, so a new check that may fail
// belongs before it.
bool MainWindow::openFile(const QString& path, const QString& edgesPath) {
  if (busy) return false;
  // This has to come before setBusy(true): the question may lead to save(), which refuses to work
  // while busy. A cancelled or failed save also stops the opening.
  if (!maybeSave()) return false;
  setBusy(true);
  // Lowers the count on every return below. It is declared before the other locals and so
  // destroyed after them: the progress widgets are gone before the menus come back.
  struct Done {
    MainWindow* w;
    ~Done() { w->setBusy(false); }
  } done{this};

  std::unique_ptr<OpenProgress> progress;
  // Other kinds get no progress bar, since openGraphFile() reports progress for GraphML alone; a
  // file of 4 MiB or more gets one.
  if (graphFileKind(path) == GraphFileKind::GraphML && QFileInfo(path).size() >= progressFileSize)
    progress = std::make_unique<OpenProgress>(this, QFileInfo(path).fileName(), closeRequested);
  OpenedGraph opened =
      openGraphFile(path, edgesPath, progress ? ImportProgress([&](double d) { return progress->step(d); }) : ImportProgress());
  // The widgets must go before a status message is shown, and the blocked parts of the window are
  // enabled again for the view that follows.
  progress.reset();
  // Tested before ok(): a cancelled reading has no graph either and may carry an error text, but
  // the user asked for it and gets no error box.
  if (opened.cancelled) {
    statusBar()->showMessage(tr("Opening %1 was cancelled; the graph shown is as it was.").arg(QFileInfo(path).fileName()),
                             10000);
    return false;
  }
  if (!opened.ok()) {
    statusBar()->showMessage(tr("Not opened: %1").arg(opened.error), 10000);
    showError(tr("Open"), opened.error);
    return false;
  }

  const QStringList views = viewPluginNames();
  QString name;
  int shownIndex = -1;
  // The first saved view whose plug-in is loaded is shown. With views A and B saved and just B
  // loaded, name is B and shownIndex is 1; with neither loaded it stays -1.
  for (int i = 0; i < int(opened.views.size()); ++i)
    if (views.contains(QString::fromStdString(opened.views[i].pluginName))) {
      name = QString::fromStdString(opened.views[i].pluginName);
      shownIndex = i;
      break;
    }
  const QString file = QFileInfo(path).fileName();
  if (shownIndex < 0 && !opened.views.empty()) {
    QStringList missing;
    for (const ProjectView& v : opened.views) missing.push_back(QString::fromStdString(v.pluginName));
    opened.warnings.push_back(
        file + tr(": the project's view \"%1\" is not loaded; the graph is shown in another view, and the saved "
                  "state is kept for the next save.").arg(missing.join("\", \"")));
  }
  // The order of choice is the project's own view, the view now shown, the one asked for at the
  // start, and the default one.
  if (name.isEmpty()) name = host ? host->name() : preferredView;
  if (name.isEmpty()) name = defaultViewName();
  if (name.isEmpty()) {
    showError(tr("Open"), file + tr(": no view plug-in is loaded, so the graph cannot be shown."));
    return false;
  }
  // The name asked for at the start has not been checked until now; it may name a plug-in that is
  // not loaded.
  if (!views.contains(name)) {
    showError(tr("Open"), file + tr(": there is no view plug-in called \"%1\" to show it in.").arg(name));
    return false;
  }

  std::unique_ptr<Graph> graph = std::move(opened.graph);
  // A host of the same name is kept and given the new graph, which also keeps its interactors and
  // panels.
  const bool newView = !host || host->name() != name;
  std::unique_ptr<ViewHost> created;
  if (newView) {
    QString error;
    // Created while the old host is still in place, so a failure here changes nothing on screen.
    created = ViewHost::create(name, error);
    if (!created) {
      showError(tr("Open"), file + ": " + error);
      return false;
    }
  }
  // From here on the file is shown; the previous graph goes once no view shows it.
  std::unique_ptr<Graph> previous = std::move(currentGraph);
  if (newView) {
    // The old host is destroyed in here while previous still holds its graph, so the view can look
    // at that graph as it goes.
    detachView();
    host = std::move(created);
    attachView();
  }
  // The window holds the new graph while the view takes it (the view's waits run the event loop).
  counter->watch(nullptr);
  currentGraph = std::move(graph);
  host->setGraph(currentGraph.get());
  // The state is applied to the graph just set. A view that stands in for a missing plug-in gets
  // none, since the saved states belong to other views.
  if (shownIndex >= 0) host->setState(opened.views[shownIndex].state);
  if (newView) {
    host->installInteractors();
    toolBar->setInteractors(host->interactors(), host->currentInteractor());
    chooseInteractor(host->currentInteractor());
  } else if (Interactor* i = host->currentInteractor()) {
    // What the interactor held named elements of the graph that is gone.
    i->undoIsDone();
  }
  // The view shows the new graph: the old one can go.
  previous.reset();

  // All saved views are kept, shown or not, because saveProjectAs() writes them back.
  projectViews = std::move(opened.views);
  projectShownIndex = shownIndex;
  sourceFile = path;
  // Empty for an imported file, which makes save() ask for a project name instead of writing over
  // the GraphML or CSV file.
  projectFile = opened.kind == GraphFileKind::Project ? path : QString();
  counter->watch(currentGraph.get());
  // Done after the view has taken the graph: the undo count at this point becomes the saved one,
  // so the title starts without the mark for changes.
  watchUndoStack();
  RecentFiles::add(RecentFile{path, edgesPath});
  updateRecentMenu();
  updateViewMenu();
  updateTitle();
  updateCounts();
  statusBar()->showMessage(tr("Opened %1").arg(file), 5000);
  // The warnings wait until the graph is on screen, since the message box blocks until it is
  // closed.
  if (!opened.warnings.isEmpty())
    QMessageBox::warning(this, tr("Open"), opened.warnings.join('\n'));
  return true;
}

// Shows the same graph in another view. Graph, file names and undo count stay as they are, so
// there is no question about saving.
void MainWindow::showInView(const QString& viewName) {
  if (busy || !currentGraph || (host && host->name() == viewName)) return;
  setBusy(true);
  struct Done {
    MainWindow* w;
    ~Done() { w->setBusy(false); }
  } done{this};
  QString error;
  // The new host is made before the old one is given up; if that fails, the view shown stays.
  std::unique_ptr<ViewHost> created = ViewHost::create(viewName, error);
  if (!created) {
    showError(tr("Show in view"), error);
    // The click has already moved the check mark to the view that failed; rebuilding the menu puts
    // it back on the one shown.
    updateViewMenu();
    return;
  }
  detachView();
  host = std::move(created);
  attachView();
  host->setGraph(currentGraph.get());
  host->installInteractors();
  toolBar->setInteractors(host->interactors(), host->currentInteractor());
  chooseInteractor(host->currentInteractor());
  updateViewMenu();
}

// Puts the widgets of a new host into the window. It expects that detachView() has cleared out the
// old host and that host is set; the graph and the interactors come afterwards from the caller.
void MainWindow::attachView() {
  if (QGraphicsView* gv = host->graphicsView()) {
    central->addWidget(gv);
    central->setCurrentWidget(gv);
    gv->show();
  }
  panel->setPanels(host->panels());
  centerAction->setEnabled(true);
  connect(host->view(), &View::statusMessage, viewRemark, &QLabel::setText);
}

// Undoes attachView() in an order that matters: help widget, tool bar actions, panels and graphics
// view are taken out of the window while the host still exists, and the host is destroyed after
// that. Does nothing without a host, so the destructor can call it at any time.
void MainWindow::detachView() {
  if (!host) return;
  chooseInteractor(nullptr);
  toolBar->setInteractors({}, nullptr);
  panel->takePanels();
  if (QGraphicsView* gv = host->graphicsView()) central->removeWidget(gv);
  central->setCurrentWidget(placeholder);
  viewRemark->clear();
  host.reset();
  centerAction->setEnabled(false);
}

// Makes interactor the current one and shows its help. Null clears the help dock and leaves the
// host's current interactor alone, which detachView() uses before the interactors go.
void MainWindow::chooseInteractor(Interactor* interactor) {
  auto* helpStack = static_cast<QStackedWidget*>(helpDock->widget());
  // The help widgets are the interactors': they are only shown here.
  for (int i = helpStack->count() - 1; i >= 0; --i) {
    // The loop runs from the end because taking out a page shifts the ones after it.
    QWidget* w = helpStack->widget(i);
    if (w == noHelp) continue;
    helpStack->removeWidget(w);
    w->hide();
    // Without a parent the widget is not deleted along with the stack; it remains for its
    // interactor.
    w->setParent(nullptr);
  }
  helpStack->setCurrentWidget(noHelp);
  if (!interactor || !host) {
    helpDock->setWindowTitle(tr("Interactor"));
    return;
  }
  host->setCurrentInteractor(interactor);
  if (QWidget* help = interactor->configurationWidget()) {
    helpStack->addWidget(help);
    helpStack->setCurrentWidget(help);
    help->show();
  }
  // The action's text is preferred to the internal name, and its mnemonic mark is dropped:
  // "&Select" gives "Interactor: Select".
  QString text = interactor->action() ? interactor->action()->text() : QString::fromStdString(interactor->name());
  text.remove('&');
  helpDock->setWindowTitle(tr("Interactor: %1").arg(text));
}

// Passes the choice to the host and explains a refusal, listing the types there are. Without a
// host it returns false and shows no message.
bool MainWindow::selectViewType(const QString& name) {
  if (!host) return false;
  if (host->selectViewType(name)) return true;
  const QStringList types = host->viewTypes();
  showError(tr("View type"), types.isEmpty()
                                 ? tr("The view \"%1\" has no view types.").arg(host->name())
                                 : tr("The view \"%1\" has no view type \"%2\" (its types are: %3).")
                                       .arg(host->name(), name, types.join(", ")));
  return false;
}

// Makes the graph's present state count as saved and follows its undo stack. The unique connection
// keeps a second call for the same graph from running undoStackChanged() twice per change.
void MainWindow::watchUndoStack() {
  GraphUndoStack* stack = GraphUndoStack::of(currentGraph.get());
  if (stack) connect(stack, &GraphUndoStack::changed, this, &MainWindow::undoStackChanged, Qt::UniqueConnection);
  savedUndoCount = stack ? stack->undoCount() : 0;
  updateUndoActions();
}

// Follows edits as well as undo and redo. Saved at 5 steps, undone to 4 and then edited, the count
// is 5 again but the content differs; savedUndoCount becomes -1, which no count equals, so the
// graph stays modified until the next save.
void MainWindow::undoStackChanged() {
  GraphUndoStack* stack = GraphUndoStack::existing(currentGraph.get());
  if (!stack) return;
  // A new step recorded below the saved point: the saved state cannot be reached again.
  if (recordingUndo && stack->undoCount() <= savedUndoCount) savedUndoCount = -1;
  updateUndoActions();
  updateTitle();
}

// Compares step counts, not contents: undoing back to the saved count makes the graph unmodified
// again. A graph without a stack counts as unmodified.
bool MainWindow::isModified() const {
  GraphUndoStack* stack = GraphUndoStack::existing(currentGraph.get());
  return stack && stack->undoCount() != savedUndoCount;
}

void MainWindow::undo() {
  GraphUndoStack* stack = GraphUndoStack::existing(currentGraph.get());
  if (busy || !stack) return;
  // While this is false, undoStackChanged() does not take the falling count for a new edit;
  // otherwise undoing past the saved point would lose that point for good.
  recordingUndo = false;
  const bool done = stack->undo();
  recordingUndo = true;
  // The interactor may still hold elements that the undo has just removed, so it is told to look
  // again.
  if (done && host && host->currentInteractor()) host->currentInteractor()->undoIsDone();
  if (!done) statusBar()->showMessage(tr("Nothing to undo"), 3000);
  updateUndoActions();
  updateTitle();
}

void MainWindow::redo() {
  GraphUndoStack* stack = GraphUndoStack::existing(currentGraph.get());
  if (busy || !stack) return;
  // As in undo(): the steps that come back are old ones, and reaching the saved count again must
  // clear the mark for changes.
  recordingUndo = false;
  const bool done = stack->redo();
  recordingUndo = true;
  if (done && host && host->currentInteractor()) host->currentInteractor()->undoIsDone();
  if (!done) statusBar()->showMessage(tr("Nothing to redo"), 3000);
  updateUndoActions();
  updateTitle();
}

// Besides undo and redo this sets the actions for saving and exporting. The image export needs a
// view, while saving as GeoJSON or as a project is offered as soon as there is a graph.
void MainWindow::updateUndoActions() {
  GraphUndoStack* stack = GraphUndoStack::existing(currentGraph.get());
  undoAction->setEnabled(stack && stack->canUndo());
  redoAction->setEnabled(stack && stack->canRedo());
  saveAction->setEnabled(currentGraph != nullptr);
  saveAsAction->setEnabled(currentGraph != nullptr);
  exportAction->setEnabled(host != nullptr);
  exportGeoJsonAction->setEnabled(currentGraph != nullptr);
}

QString MainWindow::countsText() const {
  if (!currentGraph) return tr("No graph");
  return plural(currentGraph->numberOfNodes(), "node", "nodes") + ", " +
         plural(currentGraph->numberOfEdges(), "edge", "edges");
}

void MainWindow::updateCounts() { counts->setText(countsText()); }

void MainWindow::updateTitle() {
  const QString name = sourceFile.isEmpty() ? tr("No graph") : QFileInfo(sourceFile).fileName();
  // Qt shows "[*]" as an asterisk while the window is marked modified and hides it otherwise, so
  // it has to stay in the title.
  setWindowTitle(name + QStringLiteral("[*] - Orvel"));
  setWindowModified(isModified());
}

// Returns true when the caller may go on and drop the graph: nothing to save, saved, or discarded.
// Cancel gives false, and so does a save that fails or whose file dialog is cancelled.
bool MainWindow::maybeSave() {
  if (!isModified()) return true;
  const QMessageBox::StandardButton answer =
      QMessageBox::question(this, tr("Unsaved changes"),
                            tr("The graph has changes that are not saved in a project. Save them?"),
                            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  if (answer == QMessageBox::Save) return save();
  return answer == QMessageBox::Discard;
}

void MainWindow::open() {
  if (busy) return;
  const QString start = sourceFile.isEmpty() ? QString() : QFileInfo(sourceFile).absolutePath();
  const QString path = QFileDialog::getOpenFileName(this, tr("Open a graph or a project"), start, graphFileFilter());
  if (!path.isEmpty()) openFile(path);
}

void MainWindow::importCsvTables() {
  if (busy) return;
  const QString start = sourceFile.isEmpty() ? QString() : QFileInfo(sourceFile).absolutePath();
  const QString nodes =
      QFileDialog::getOpenFileName(this, tr("The nodes table"), start, tr("CSV tables (*.csv *.txt);;All files (*)"));
  if (nodes.isEmpty()) return;
  // The edges table may be left out: a graph of nodes only.
  const QString edges = QFileDialog::getOpenFileName(this, tr("The edges table (cancel for none)"),
                                                     QFileInfo(nodes).absolutePath(),
                                                     tr("CSV tables (*.csv *.txt);;All files (*)"));
  // Cancelling the second dialog gives an empty path, which openFile() takes as no edges table.
  openFile(nodes, edges);
}

bool MainWindow::save() {
  if (busy) return false;
  if (projectFile.isEmpty()) return saveAs();
  return saveProjectAs(projectFile);
}

bool MainWindow::saveAs() {
  if (busy || !currentGraph) return false;
  QString suggestion = projectFile;
  // A graph that came from another kind of file gets a name beside it: towns.graphml suggests
  // towns.orvel, and a.b.csv suggests a.b.orvel.
  if (suggestion.isEmpty() && !sourceFile.isEmpty()) {
    const QFileInfo source(sourceFile);
    suggestion = source.absoluteDir().filePath(source.completeBaseName() + ".orvel");
  }
  QString path = QFileDialog::getSaveFileName(this, tr("Save project"), suggestion, tr("Projects (*.orvel)"));
  if (path.isEmpty()) return false;
  // Only a name without a suffix is completed: "map" becomes "map.orvel", while "map.json" is
  // kept.
  if (QFileInfo(path).suffix().isEmpty()) path += ".orvel";
  return saveProjectAs(path);
}

// Writes the graph and all views of the project to path. The window's own record changes after the
// writing has succeeded, so a failed save leaves the file names, the views and the mark for
// changes as they were.
bool MainWindow::saveProjectAs(const QString& path) {
  if (busy) return false;
  if (!currentGraph || !host) {
    showError(tr("Save project"), tr("There is no graph to save."));
    return false;
  }
  // The views of the project keep their order; the one shown gets its current state.
  std::vector<ProjectView> views = projectViews;
  ProjectView shown{host->name().toStdString(), host->state()};
  // With A and B saved and B shown at index 1, B's entry is replaced. With index -1 the view shown
  // goes in front of A and B, whose saved states are kept.
  if (projectShownIndex >= 0 && projectShownIndex < int(views.size())) views[projectShownIndex] = shown;
  else views.insert(views.begin(), shown);
  QString error;
  if (!orv::saveProject(path, *currentGraph, views, error)) {
    showError(tr("Save project"), error);
    return false;
  }
  projectViews = views;
  // A view that was put in front is now entry 0, so the next save replaces it instead of adding
  // another.
  projectShownIndex = projectShownIndex >= 0 ? projectShownIndex : 0;
  projectFile = path;
  sourceFile = path;
  GraphUndoStack* stack = GraphUndoStack::existing(currentGraph.get());
  // The present step becomes the saved one; this also ends the -1 set by undoStackChanged().
  savedUndoCount = stack ? stack->undoCount() : 0;
  RecentFiles::add(RecentFile{path, QString()});
  updateRecentMenu();
  updateTitle();
  statusBar()->showMessage(tr("Saved %1").arg(QFileInfo(path).fileName()), 5000);
  return true;
}

// Asks for the name, suggesting the source file's name with .png, and leaves the work and the
// messages to exportImage().
void MainWindow::exportImageAs() {
  if (busy || !host) return;
  QString suggestion;
  if (!sourceFile.isEmpty()) {
    const QFileInfo source(sourceFile);
    suggestion = source.absoluteDir().filePath(source.completeBaseName() + ".png");
  }
  QString path = QFileDialog::getSaveFileName(this, tr("Export image"), suggestion, tr("PNG images (*.png)"));
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += ".png";
  exportImage(path);
}

// Takes the picture from the host as it is shown now and needs no dialog for the name.
bool MainWindow::exportImage(const QString& path) {
  if (busy) return false;
  if (!host) {
    showError(tr("Export image"), tr("There is no view to export."));
    return false;
  }
  QString error;
  if (!savePng(host->grab(), path, error)) {
    showError(tr("Export image"), error);
    return false;
  }
  statusBar()->showMessage(tr("Exported %1").arg(QFileInfo(path).fileName()), 5000);
  return true;
}

void MainWindow::exportGeoJsonAs() {
  if (busy || !currentGraph) return;
  QString suggestion;
  if (!sourceFile.isEmpty()) {
    const QFileInfo source(sourceFile);
    suggestion = source.absoluteDir().filePath(source.completeBaseName() + ".geojson");
  }
  QString path = QFileDialog::getSaveFileName(
      this, tr("Export GeoJSON (a polygon map shown goes to NAME.regions.geojson beside it)"), suggestion,
      tr("GeoJSON files (*.geojson)"));
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += ".geojson";
  exportGeoJson(path);
}

// Positions come from the view if it can supply them, since it may place nodes that carry no
// coordinates. Otherwise the graph's own coordinate properties are used, and with neither nothing
// is written.
bool MainWindow::exportGeoJson(const QString& path) {
  if (busy) return false;
  if (!currentGraph) {
    showError(tr("Export GeoJSON"), tr("There is no graph to export."));
    return false;
  }
  std::unique_ptr<GeographicExportSource> source = host ? host->view()->geographicExportSource() : nullptr;
  if (!source) source = coordinatePropertySource(*currentGraph);
  if (!source) {
    showError(tr("Export GeoJSON"),
              tr("%1: nothing was exported: the graph has no positions (no view places it, and it has no double "
                 "properties named latitude and longitude, or lat and lon, lng or long).")
                  .arg(QFileInfo(path).fileName()));
    return false;
  }
  GeoJsonExportReport report;
  QString error;
  if (!orv::exportGeoJson(path, *currentGraph, *source, report, error)) {
    showError(tr("Export GeoJSON"), error);
    return false;
  }
  statusBar()->showMessage(tr("Exported %1: %2").arg(QFileInfo(path).fileName(), report.summary()), 10000);
  return true;
}

void MainWindow::showError(const QString& title, const QString& text) { QMessageBox::critical(this, title, text); }

// Refuses to close while busy or when the user cancels the question about changes. The layout is
// stored once the close is certain.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (busy) {
    // The view is inside one of its waits: the window closes once it is out.
    closeRequested = true;
    event->ignore();
    return;
  }
  // Cleared before the question, so that a cancelled close is not repeated at the end of the next
  // busy spell.
  closeRequested = false;
  if (!maybeSave()) {
    event->ignore();
    return;
  }
  QSettings settings;
  settings.setValue(geometryKey, saveGeometry());
  settings.setValue(stateKey, saveState());
  event->accept();
}

// Takes a drag whose first item is a local file; its kind is looked at later, in openFile(), which
// reports what it cannot read.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls() && !event->mimeData()->urls().isEmpty() &&
      event->mimeData()->urls().first().isLocalFile())
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  const QString first = urls.first().toLocalFile();
  // Two CSV tables dropped together: the nodes and the edges, in the order given.
  const QString second = urls.size() == 2 && urls[1].isLocalFile() ? urls[1].toLocalFile() : QString();
  // nodes.csv and edges.csv dropped together open as one graph. With towns.graphml and edges.csv,
  // or with three files, just the first is opened.
  const bool pair = !second.isEmpty() && graphFileKind(first) == GraphFileKind::Csv &&
                    graphFileKind(second) == GraphFileKind::Csv;
  // Opening runs nested event loops: not from inside the drop.
  QTimer::singleShot(0, this, [this, first, second, pair] { openFile(first, pair ? second : QString()); });
}

}  // namespace orv
