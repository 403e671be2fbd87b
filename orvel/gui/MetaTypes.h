#pragma once
// Host value types carried in QVariants by the element models, the delegate and the editors.
// A coordinate or a size travels as an orv::Coord (three floats), a colour as a QColor; bends of
// an edge travel as their text form, "((x,y,z),(x,y,z))".

#include <QColor>
#include <QMetaType>

#include "orvel/core/Color.h"
#include "orvel/core/Vector.h"

Q_DECLARE_METATYPE(orv::Coord)

namespace orv {

inline QColor toQColor(const Color& c) { return QColor(c.r, c.g, c.b, c.a); }
inline Color toColor(const QColor& c) { return Color(c.red(), c.green(), c.blue(), c.alpha()); }

}  // namespace orv
