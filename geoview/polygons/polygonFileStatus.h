#pragma once
// Why a polygon file gave no polygon map, for the message that refuses it.

#include <QString>

namespace orv {

enum class PolygonFileStatus {
  Read,        // the file holds at least one ring with points
  Missing,     // nothing exists at the path
  Unopenable,  // something exists there but cannot be opened for reading (a folder, no permission)
  NoRing,      // the file opens but holds no ring with points (empty, text, another format)
  BeyondLimit, // the file breaks a limit of its reader (the reader's problem text says which)
};

// One sentence for the user: "The file does not exist.", "The file cannot be opened.",
// "The file holds no polygon ring.", "The file is beyond what the reader takes."; empty for Read.
QString polygonFileProblem(PolygonFileStatus status);

// Missing or Unopenable for a path that could not be opened, as the file system tells.
PolygonFileStatus unopenedFileStatus(const QString& path);

}  // namespace orv
