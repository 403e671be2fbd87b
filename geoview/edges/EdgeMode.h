#pragma once
// How the geographic view draws its edges, and the names the saved state and the command line
// give the modes.
//
//   straight      segments through the bends in the Mercator plane; arcs through the two high
//                 bends on the globe (the drawing of views saved before the mode existed)
//   great-circle  along the great circle from end to end (bend to bend); on the globe raised
//                 above the sphere by a height that grows with the length
//   shortest      straight Mercator segments taking the shorter way across the 180th meridian;
//                 on the globe as "straight"

#include <QString>

namespace orv {

enum class EdgeMode { Straight, GreatCircle, ShortestStraight };

// "straight", "great-circle", "shortest".
QString edgeModeName(EdgeMode mode);
// The mode of a name, in any case and with surrounding spaces ignored; false, mode untouched,
// for another text.
bool edgeModeFromName(const QString& name, EdgeMode& mode);

}  // namespace orv
