#include "geoview/polygons/polygonFileStatus.h"

#include <QFileInfo>

namespace orv {

QString polygonFileProblem(PolygonFileStatus status) {
  switch (status) {
    case PolygonFileStatus::Read:
      return QString();
    case PolygonFileStatus::Missing:
      return QStringLiteral("The file does not exist.");
    case PolygonFileStatus::Unopenable:
      return QStringLiteral("The file cannot be opened.");
    case PolygonFileStatus::NoRing:
      return QStringLiteral("The file holds no polygon ring.");
    case PolygonFileStatus::BeyondLimit:
      return QStringLiteral("The file is beyond what the reader takes.");
  }
  return QString();
}

PolygonFileStatus unopenedFileStatus(const QString& path) {
  // A dangling symbolic link exists as a name but leads nowhere: it counts as missing.
  return QFileInfo::exists(path) ? PolygonFileStatus::Unopenable : PolygonFileStatus::Missing;
}

}  // namespace orv
