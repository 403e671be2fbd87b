// GeoJSON graph import from bytes: a whole graph or one message naming the file, never a crash.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "importChecks.h"
#include "orvel/app/io/GeoJsonImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size));
  const QString name = QStringLiteral("fuzz.geojson");
  checkImportResult(orv::importGeoJsonData(bytes, name), name);
  return 0;
}
