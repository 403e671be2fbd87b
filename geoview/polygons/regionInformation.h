#pragma once
// What get-information shows of a region of the polygon map: its name, the properties of its
// GeoJSON feature, and the value "Colour regions" gave it.

#include <QString>
#include <string>

class QObject;
class QStandardItemModel;

namespace orv {

class GlComplexPolygon;

// A read-only table, one value column, one row per item with its name as the row header:
// "region" (its key in the map), then the feature's properties in file order, then the
// measure's title with the value ("no nodes" for NaN) when hasValue. Null for a polygon that is
// no GeoJSON region and has no value: that one shows its drawing attributes as before.
QStandardItemModel* regionInformationModel(const GlComplexPolygon* polygon, const std::string& key, bool hasValue,
                                           double value, const QString& valueTitle, QObject* parent);

}  // namespace orv
