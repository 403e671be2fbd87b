/*
 * Turns edge modes into text names and back, the reading side comparing with the names the writing
 * side gives.
 */
#include "geoview/edges/EdgeMode.h"

namespace orv {

QString edgeModeName(EdgeMode mode) {
  switch (mode) {
    case EdgeMode::GreatCircle:
      return QStringLiteral("great-circle");
    case EdgeMode::ShortestStraight:
      return QStringLiteral("shortest");
    case EdgeMode::Straight:
      break;
  }
  return QStringLiteral("straight");
}

// Leaves mode untouched when it returns false; " Shortest " matches, so names must stay lower
// case.
bool edgeModeFromName(const QString& name, EdgeMode& mode) {
  const QString n = name.trimmed().toLower();
  // A mode left out here could be named but not read back.
  for (EdgeMode m : {EdgeMode::Straight, EdgeMode::GreatCircle, EdgeMode::ShortestStraight})
    if (n == edgeModeName(m)) {
      mode = m;
      return true;
    }
  return false;
}

}  // namespace orv
