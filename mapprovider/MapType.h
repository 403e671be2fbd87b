#pragma once

#include <QString>

namespace mapprovider {

// The four looks of the map, with the ids the page-side API uses ("roadmap", "satellite",
// "hybrid", "terrain").
enum class MapType { RoadMap, Satellite, Hybrid, Terrain };

QString mapTypeId(MapType type);
// The type of an id; false when the id names none.
bool mapTypeFromId(const QString& id, MapType* type);

} // namespace mapprovider
