#pragma once
// The view's "Style" panel: colour the nodes and the edges by a property (linear or by
// quantiles), size the nodes by a numeric property between two pixel sizes, the property
// labelling the nodes, and whether the legend is shown.
//
// It only holds and reports choices: the view's style (ViewStyle) offers the properties, shows
// the choices in force and carries out what the user picks. A change made by the user emits
// styleChosen, labelChosen or legendChosen; choices shown by the program emit nothing.
//
// Object names: "nodeColorBy", "nodeColorScale", "edgeColorBy", "edgeColorScale", "nodeSizeBy",
// "nodeSizeMin", "nodeSizeMax", "labelBy", "showLegend". The property boxes start with "None".

#include <QWidget>
#include <string>
#include <vector>

#include "geoview/style/StyleState.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace orv {

class StylePanel : public QWidget {
  Q_OBJECT
 public:
  explicit StylePanel(QWidget* parent = nullptr);

  // The properties offered by each box (the label box offers no "None").
  void setChoices(const std::vector<std::string>& nodeColors, const std::vector<std::string>& edgeColors,
                  const std::vector<std::string>& sizes, const std::vector<std::string>& labels);
  // Shows the choices in force; a property the box does not offer shows as "None".
  void showChoices(const StyleState& state, const std::string& label);

  // The user's choices; the legend's place comes from base.
  StyleState chosen(const StyleState& base) const;
  std::string chosenLabel() const;

  QComboBox* nodeColorBy;
  QComboBox* nodeColorScale;
  QComboBox* edgeColorBy;
  QComboBox* edgeColorScale;
  QComboBox* nodeSizeBy;
  QSpinBox* nodeSizeMin;
  QSpinBox* nodeSizeMax;
  QComboBox* labelBy;
  QCheckBox* showLegend;

 signals:
  void styleChosen();
  void labelChosen();
  void legendChosen(bool visible);

 private:
  bool showing = false;  // the program is filling the boxes: nothing is reported
};

}  // namespace orv
