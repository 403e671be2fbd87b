#pragma once
// The host's panel of scene options for one GlMainWidget: what the graph shows (nodes, edges,
// labels, how many labels at most), the background colour and antialiasing. Changes apply at
// once and redraw the widget. setGlMainWidget binds the panel and reads the widget's current
// settings; without a widget the controls are disabled.
//
// Antialiasing is the widget's multisampling; where the GL offers none, that box stays disabled
// and says so.

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QSpinBox;

namespace orv {

class ColorButton;
class GlMainWidget;

class SceneConfigWidget : public QWidget {
  Q_OBJECT
 public:
  explicit SceneConfigWidget(QWidget* parent = nullptr);

  void setGlMainWidget(GlMainWidget* widget);
  GlMainWidget* glMainWidget() const;

  // The controls, by their object names: "showNodes", "showEdges", "showLabels", "maxLabels",
  // "backgroundColor", "antialiasing".
  QCheckBox* showNodes() const { return nodes; }
  QCheckBox* showEdges() const { return edges; }
  QCheckBox* showLabels() const { return labels; }
  QSpinBox* maxLabels() const { return labelCount; }
  ColorButton* backgroundColor() const { return background; }
  QCheckBox* antialiasing() const { return smooth; }

 public slots:
  // Reads the widget's settings into the controls.
  void resetChanges();
  // Writes the controls into the widget and redraws it.
  void applySettings();

 signals:
  void settingsApplied();

 private:
  QPointer<GlMainWidget> widget;
  QCheckBox* nodes;
  QCheckBox* edges;
  QCheckBox* labels;
  QSpinBox* labelCount;
  ColorButton* background;
  QCheckBox* smooth;
  bool reading = false;
};

}  // namespace orv
