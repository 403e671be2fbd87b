#pragma once
// The host's panel listing the layers of a GlMainWidget's scene and the entities in them, each
// with a check box that shows or hides it (the widget redraws). The tree follows the scene: it
// is brought up to date whenever the widget draws, rebuilt only when layers or entities came or
// went. The layer the interactors draw their overlays in is not listed.

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace orv {

class GlComposite;
class GlMainWidget;
class GlSimpleEntity;

class SceneLayersConfigWidget : public QWidget {
  Q_OBJECT
 public:
  explicit SceneLayersConfigWidget(QWidget* parent = nullptr);

  void setGlMainWidget(GlMainWidget* widget);
  GlMainWidget* glMainWidget() const;
  QTreeWidget* tree() const { return view; }

 public slots:
  // Brings the tree in line with the scene.
  void refresh();

 protected:
  void showEvent(QShowEvent* event) override;

 private slots:
  void itemChanged(QTreeWidgetItem* item, int column);

 private:
  QStringList signature() const;
  void rebuild();
  void updateChecks(QTreeWidgetItem* item);
  void addEntities(QTreeWidgetItem* parent, GlComposite* composite);

  QPointer<GlMainWidget> widget;
  QTreeWidget* view;
  QStringList shown;  // what the tree was built from
  bool building = false;
};

}  // namespace orv
