/*
 * Builds the table row by row through one local helper, so that every row gets a read-only cell, a
 * tooltip with the same text and its name as header.
 */
#include "geoview/polygons/regionInformation.h"

#include <QStandardItemModel>
#include <cmath>

#include "geoview/polygons/FeatureRegion.h"

namespace orv {

QStandardItemModel* regionInformationModel(const GlComplexPolygon* polygon, const std::string& key, bool hasValue,
                                           double value, const QString& valueTitle, QObject* parent) {
  const auto* region = dynamic_cast<const FeatureRegion*>(polygon);
  if (!region && !hasValue) return nullptr;
  auto* model = new QStandardItemModel(0, 1, parent);
  model->setHorizontalHeaderLabels({QStringLiteral("Value")});
  auto add = [model](const QString& name, const QString& text) {
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setToolTip(text);
    // Read before the append, the row count is the index of the new row: with two rows present it
    // is 2, and the name lands beside the text just added.
    const int row = model->rowCount();
    model->appendRow(item);
    model->setVerticalHeaderItem(row, new QStandardItem(name));
  };
  add(QStringLiteral("region"), QString::fromStdString(key));
  if (region)
    for (const FeatureProperty& p : region->getProperties()) add(QString::fromStdString(p.first), QString::fromStdString(p.second));
  // Ten significant digits: 1234567.891234 shows as 1234567.891.
  if (hasValue) add(valueTitle, std::isnan(value) ? QStringLiteral("no nodes") : QString::number(value, 'g', 10));
  return model;
}

}  // namespace orv
