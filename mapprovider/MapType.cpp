/*
 * Maps each map type to its id and back, with the reverse lookup built on the forward one.
 */
#include "mapprovider/MapType.h"

namespace mapprovider {

QString mapTypeId(MapType type) {
  switch (type) {
  case MapType::RoadMap: return QStringLiteral("roadmap");
  case MapType::Satellite: return QStringLiteral("satellite");
  case MapType::Hybrid: return QStringLiteral("hybrid");
  case MapType::Terrain: return QStringLiteral("terrain");
  }
  return QString();
}

// The match is case-sensitive, and *type is left untouched when it fails.
bool mapTypeFromId(const QString& id, MapType* type) {
  for (MapType t : {MapType::RoadMap, MapType::Satellite, MapType::Hybrid, MapType::Terrain})
    if (id == mapTypeId(t)) {
      *type = t;
      return true;
    }
  return false;
}

} // namespace mapprovider
