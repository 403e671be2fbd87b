/*
 * Builds the form where the user picks colours, sizes, labels and the legend, and turns user edits
 * into three signals. The receiver reads the picks back through chosen and chosenLabel, as the
 * signals for style and label carry no value. Property boxes keep each name as item data, with
 * empty data for "None", so that fill, select and selected work on the data and not on the text
 * shown. Setters run with the flag showing raised, because Qt's change signals fire for program
 * changes too and the handlers test the flag before emitting.
 */
#include "geoview/style/StylePanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orv {

namespace {

// The width hint comes from twelve characters, not from the longest entry, so a long property name
// does not widen the panel.
QComboBox* comboNamed(const char* name, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->setMinimumContentsLength(12);
  return box;
}

// The order of the entries matters: showChoices and chosen take index 1 to mean quantiles.
QComboBox* scaleBox(const char* name, QWidget* parent) {
  QComboBox* box = comboNamed(name, parent);
  box->addItems({QStringLiteral("Linear"), QStringLiteral("Quantiles")});
  box->setToolTip(QStringLiteral("Numbers spread along the colour ramp by their value (Linear) or by their rank "
                                 "(Quantiles)."));
  return box;
}

// Refills a box and keeps its selection when that name is still offered, otherwise takes the first
// entry. Clearing and adding move the current index and so fire its signal: call this only with
// showing raised.
void fill(QComboBox* box, const std::vector<std::string>& names, bool withNone) {
  // Read before clear, which would lose it.
  const QString kept = box->currentData().toString();
  box->clear();
  if (withNone) box->addItem(QStringLiteral("None"), QString());
  for (const std::string& name : names) box->addItem(QString::fromStdString(name), QString::fromStdString(name));
  const int i = box->findData(kept);
  box->setCurrentIndex(i >= 0 ? i : 0);
}

// An unknown name selects the first entry: "None" in the property boxes, the first label in the
// label box.
void select(QComboBox* box, const std::string& name) {
  const int i = box->findData(QString::fromStdString(name));
  box->setCurrentIndex(i >= 0 ? i : 0);
}

// Gives an empty string for "None", and also for a box without entries, whose current data is
// invalid.
std::string selected(const QComboBox* box) { return box->currentData().toString().toStdString(); }

// The range is set before the value, since a spin box cuts a value to the range it has at that
// moment. The limits match those StyleState::fromState applies.
QSpinBox* pixelsBox(const char* name, int value, QWidget* parent) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setRange(1, 200);
  box->setSuffix(QStringLiteral(" px"));
  box->setValue(value);
  return box;
}

}  // namespace

StylePanel::StylePanel(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Style"));
  setObjectName(QStringLiteral("StylePanel"));
  // Takes the starting sizes and legend choice from StyleState, so the defaults are written in one
  // place.
  const StyleState defaults;
  nodeColorBy = comboNamed("nodeColorBy", this);
  nodeColorScale = scaleBox("nodeColorScale", this);
  edgeColorBy = comboNamed("edgeColorBy", this);
  edgeColorScale = scaleBox("edgeColorScale", this);
  nodeSizeBy = comboNamed("nodeSizeBy", this);
  nodeSizeMin = pixelsBox("nodeSizeMin", defaults.sizeMinPixels, this);
  nodeSizeMax = pixelsBox("nodeSizeMax", defaults.sizeMaxPixels, this);
  labelBy = comboNamed("labelBy", this);
  showLegend = new QCheckBox(QStringLiteral("Show the legend"), this);
  showLegend->setObjectName(QStringLiteral("showLegend"));
  showLegend->setChecked(defaults.legendVisible);
  const QString sharing = QStringLiteral(
      "The colours and sizes are written to the graph's shared properties, or to the view's own ones when "
      "the options panel's \"size\" box is cleared.");
  for (QWidget* w : std::initializer_list<QWidget*>{nodeColorBy, edgeColorBy, nodeSizeBy}) w->setToolTip(sharing);

  auto* nodes = new QGroupBox(QStringLiteral("Nodes"), this);
  auto* nodeForm = new QFormLayout(nodes);
  nodeForm->addRow(QStringLiteral("Colour by"), nodeColorBy);
  nodeForm->addRow(QStringLiteral("Colour scale"), nodeColorScale);
  nodeForm->addRow(QStringLiteral("Size by"), nodeSizeBy);
  nodeForm->addRow(QStringLiteral("Smallest"), nodeSizeMin);
  nodeForm->addRow(QStringLiteral("Largest"), nodeSizeMax);
  nodeForm->addRow(QStringLiteral("Label by"), labelBy);
  auto* edges = new QGroupBox(QStringLiteral("Edges"), this);
  auto* edgeForm = new QFormLayout(edges);
  edgeForm->addRow(QStringLiteral("Colour by"), edgeColorBy);
  edgeForm->addRow(QStringLiteral("Colour scale"), edgeColorScale);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(nodes);
  layout->addWidget(edges);
  layout->addWidget(showLegend);
  layout->addStretch(1);

  // One choice of the user's is reported once, also when it moves the other box.
  auto follow = [this](QSpinBox* other, int v) {
    // The old flag is put back rather than cleared: when showChoices moves a box, the flag was
    // already up and must stay up after this returns.
    const bool was = showing;
    showing = true;
    other->setValue(v);
    showing = was;
  };
  auto report = [this] {
    if (!showing) emit styleChosen();
  };
  for (QComboBox* box : {nodeColorBy, nodeColorScale, edgeColorBy, edgeColorScale, nodeSizeBy})
    connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, report);
  // The smallest never passes the largest: moving one past the other takes it along.
  connect(nodeSizeMin, QOverload<int>::of(&QSpinBox::valueChanged), this, [this, follow, report](int v) {
    // With 2 and 14 shown, typing 20 as the smallest sets the largest to 20 silently, then report
    // emits styleChosen once.
    if (nodeSizeMax->value() < v) follow(nodeSizeMax, v);
    report();
  });
  connect(nodeSizeMax, QOverload<int>::of(&QSpinBox::valueChanged), this, [this, follow, report](int v) {
    if (nodeSizeMin->value() > v) follow(nodeSizeMin, v);
    report();
  });
  connect(labelBy, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
    if (!showing) emit labelChosen();
  });
  connect(showLegend, &QCheckBox::toggled, this, [this](bool on) {
    if (!showing) emit legendChosen(on);
  });
}

// Raises showing around the refill, so a selection lost because its property is gone is not taken
// for a user's choice.
void StylePanel::setChoices(const std::vector<std::string>& nodeColors, const std::vector<std::string>& edgeColors,
                            const std::vector<std::string>& sizes, const std::vector<std::string>& labels) {
  const bool was = showing;
  showing = true;
  fill(nodeColorBy, nodeColors, true);
  fill(edgeColorBy, edgeColors, true);
  fill(nodeSizeBy, sizes, true);
  fill(labelBy, labels, false);
  showing = was;
}

// The size handlers still run here, only silently. Going from 20 and 40 to 2 and 14, setting the
// largest to 14 pulls the smallest down to 14, and the next line sets it to 2.
void StylePanel::showChoices(const StyleState& state, const std::string& label) {
  const bool was = showing;
  showing = true;
  select(nodeColorBy, state.nodeColorBy);
  nodeColorScale->setCurrentIndex(state.nodeColorQuantiles ? 1 : 0);
  select(edgeColorBy, state.edgeColorBy);
  edgeColorScale->setCurrentIndex(state.edgeColorQuantiles ? 1 : 0);
  select(nodeSizeBy, state.sizeBy);
  nodeSizeMax->setValue(state.sizeMaxPixels);
  nodeSizeMin->setValue(state.sizeMinPixels);
  select(labelBy, label);
  showLegend->setChecked(state.legendVisible);
  showing = was;
}

// Starts from a copy of base because the panel has no box for the legend's place; without it each
// choice would send the legend back to its corner.
StyleState StylePanel::chosen(const StyleState& base) const {
  StyleState s = base;
  s.nodeColorBy = selected(nodeColorBy);
  s.nodeColorQuantiles = nodeColorScale->currentIndex() == 1;
  s.edgeColorBy = selected(edgeColorBy);
  s.edgeColorQuantiles = edgeColorScale->currentIndex() == 1;
  s.sizeBy = selected(nodeSizeBy);
  s.sizeMinPixels = nodeSizeMin->value();
  s.sizeMaxPixels = nodeSizeMax->value();
  s.legendVisible = showLegend->isChecked();
  return s;
}

std::string StylePanel::chosenLabel() const { return selected(labelBy); }

}  // namespace orv
