#pragma once
// The application's main window: one graph shown in one view plug-in.
//
// The view's graphics view is the central widget, its configuration panels are the tabs of the
// side panel (with Apply), its compatible interactors form a tool bar (highest priority first,
// the first current), and a right click shows its context menu. The File menu opens graph files
// and projects, saves projects, exports what the view shows as a PNG or the graph as GeoJSON
// (the Export submenu) and lists recent files;
// Edit undoes and redoes graph edits (Ctrl+Z, Ctrl+Shift+Z); the status bar counts the graph's
// nodes and edges. The window's geometry and the recent files are kept in QSettings.
//
// Opening runs the view's own waits (its page start-up, its state's settling), during which the
// event loop runs: the window ignores its commands until the file is shown, and a close asked for
// meanwhile happens once it is. A refused file leaves what was shown as it was.

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "orvel/app/io/Project.h"
#include "orvel/core/Graph.h"

class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QStackedWidget;

namespace orv {

class GraphUndoStack;
class Interactor;
class InteractorToolBar;
class SidePanel;
class ViewHost;
struct RecentFile;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // viewName: the view plug-in that shows graph files; empty for the default view.
  explicit MainWindow(const QString& viewName = QString(), QWidget* parent = nullptr);
  ~MainWindow() override;

  // File > Open: a GraphML file, a CSV nodes table (with its edges table) or a project. False,
  // after a message box naming the file, the line and the problem, when it is not shown.
  bool openFile(const QString& path, const QString& edgesPath = QString());
  // File > Save project to path (atomically); false after a message box when it failed.
  bool saveProjectAs(const QString& path);
  // File > Export > Image: what the view shows, as a PNG; false after a message box.
  bool exportImage(const QString& path);
  // File > Export > GeoJSON: the graph's placed nodes and their edges as GeoJSON features, placed
  // as the view shows them (else by the graph's coordinate properties), and the view's map
  // regions beside it (regionsPathFor); false after a message box naming the file and the
  // problem, or saying that the graph has no positions.
  bool exportGeoJson(const QString& path);
  // Shows the view type of that display name, as the view's own chooser would; false after a
  // message box when the view has none of that name.
  bool selectViewType(const QString& name);

  // The plug-in libraries that did not load, with why: shown in the status bar and under
  // Help > Plug-ins.
  void setPluginProblems(const QStringList& problems);

  Graph* graph() const { return currentGraph.get(); }
  ViewHost* viewHost() const { return host.get(); }
  SidePanel* sidePanel() const { return panel; }
  InteractorToolBar* interactorToolBar() const { return toolBar; }
  // The project file the graph was opened from or last saved to; empty for a graph file.
  QString projectPath() const { return projectFile; }
  bool isBusy() const { return busy > 0; }
  bool isModified() const;
  // "52 nodes, 130 edges"
  QString countsText() const;

 public slots:
  void undo();
  void redo();
  void open();
  void importCsvTables();
  // Save project: to projectPath(), or asks for a file.
  bool save();
  bool saveAs();
  void exportImageAs();
  void exportGeoJsonAs();
  // Shows the graph in another view plug-in.
  void showInView(const QString& viewName);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildActions();
  void buildMenus();
  void attachView();
  void detachView();
  void chooseInteractor(Interactor* interactor);
  void updateCounts();
  void updateUndoActions();
  void updateTitle();
  void updateRecentMenu();
  void updateViewMenu();
  void undoStackChanged();
  void watchUndoStack();
  void openRecent(const RecentFile& entry);
  bool maybeSave();
  void showError(const QString& title, const QString& text);
  void setBusy(bool on);

  class GraphCounter;

  QString preferredView;
  QStringList pluginProblems;
  std::unique_ptr<Graph> currentGraph;
  std::unique_ptr<ViewHost> host;
  // The views of the project, in its order, kept for its save; projectShownIndex is the one shown
  // (-1: the shown view is not one of them).
  std::vector<ProjectView> projectViews;
  int projectShownIndex = -1;
  QString sourceFile;                   // what the graph was read from, for the title
  QString projectFile;
  int savedUndoCount = 0;
  bool recordingUndo = true;
  int busy = 0;
  bool closeRequested = false;
  std::unique_ptr<GraphCounter> counter;

  QStackedWidget* central = nullptr;
  QLabel* placeholder = nullptr;
  SidePanel* panel = nullptr;
  QDockWidget* panelDock = nullptr;
  QDockWidget* helpDock = nullptr;
  QLabel* noHelp = nullptr;
  InteractorToolBar* toolBar = nullptr;
  QLabel* counts = nullptr;
  QLabel* viewRemark = nullptr;  // the shown view's standing remark
  QMenu* recentMenu = nullptr;
  QMenu* viewMenu = nullptr;
  QAction* openAction = nullptr;
  QAction* importCsvAction = nullptr;
  QAction* saveAction = nullptr;
  QAction* saveAsAction = nullptr;
  QAction* exportAction = nullptr;
  QAction* exportGeoJsonAction = nullptr;
  QAction* quitAction = nullptr;
  QAction* undoAction = nullptr;
  QAction* redoAction = nullptr;
  QAction* centerAction = nullptr;
};

}  // namespace orv
