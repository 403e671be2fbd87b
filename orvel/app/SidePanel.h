#pragma once
// The side panel of the main window: a view's configuration panels as tabs, with an Apply
// button that makes the view apply their settings.
//
// The panels stay the view's: takePanels() gives them back (unparented) before the view goes.

#include <QList>
#include <QPointer>
#include <QWidget>

class QPushButton;
class QScrollArea;
class QTabWidget;

namespace orv {

class SidePanel : public QWidget {
  Q_OBJECT
 public:
  explicit SidePanel(QWidget* parent = nullptr);
  ~SidePanel() override;

  // Shows the panels as tabs, in order (after taking back any shown before).
  void setPanels(const QList<QWidget*>& panels);
  void takePanels();

  QTabWidget* tabs() const { return tabWidget; }
  // "applyButton"
  QPushButton* applyButton() const { return apply; }

  // The tab text of a panel: its window title, else a name made from its class
  // ("SceneLayersConfigWidget" -> "Scene layers").
  static QString panelTitle(const QWidget* panel);

  // Keeps the panel at most a quarter of window's width while it lies inside that window, as
  // the window is resized; a panel in a window of its own (a floating dock) has no such limit.
  void keepWithinQuarterOf(QWidget* window);

 public slots:
  // Sets the limit anew: when the panel has moved into or out of the window.
  void updateWidthLimit();

 signals:
  void applyRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> limitingWindow;
  QTabWidget* tabWidget;
  QPushButton* apply;
  QList<QPointer<QScrollArea>> areas;
};

}  // namespace orv
