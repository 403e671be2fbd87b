// Project loading from bytes; a project that loads is saved, loaded again and saved again, and
// both saves must be the same bytes: loading keeps the whole graph and its views.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "FuzzChecks.h"
#include "orvel/app/io/Project.h"

namespace {

// Writes the project to path and returns the file's bytes as read back from disk. It dereferences
// project.graph, so check ok() on the load result first.
QByteArray saved(const QString& path, const orv::ProjectLoadResult& project) {
  QString error;
  FUZZ_CHECK(orv::saveProject(path, *project.graph, project.views, error), "a loaded project cannot be saved: %s",
             qPrintable(error));
  QFile f(path);
  FUZZ_CHECK(f.open(QIODevice::ReadOnly), "the saved project cannot be opened");
  return f.readAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static, so one directory serves every input in the process and each run reuses the same file
  // name in it.
  static QTemporaryDir folder;
  // fromRawData makes no copy: bytes borrows data, which must stay valid while bytes is in use.
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size));
  const orv::ProjectLoadResult first = orv::loadProjectData(bytes, QStringLiteral("fuzz.orvel"));
  if (fuzzVerbose()) std::fprintf(stderr, "%s\n", first.ok() ? "loaded" : qPrintable(first.error));
  // Refused input is a normal outcome; only its message is checked, which must start with the name
  // passed to loadProjectData.
  if (!first.ok()) {
    FUZZ_CHECK(first.error.startsWith(QLatin1String("fuzz.orvel")), "the message does not name the file: %s",
               qPrintable(first.error));
    return 0;
  }
  const QString path = folder.filePath(QStringLiteral("project.orvel"));
  const QByteArray text = saved(path, first);
  const orv::ProjectLoadResult second = orv::loadProject(path);
  FUZZ_CHECK(second.ok(), "a saved project does not load: %s", qPrintable(second.error));
  // Comparing the two saves alone would miss an edge dropped by the first save, since both files
  // would then lack it equally.
  FUZZ_CHECK(second.graph->numberOfNodes() == first.graph->numberOfNodes() &&
                 second.graph->numberOfEdges() == first.graph->numberOfEdges() &&
                 second.views.size() == first.views.size(),
             "the graph loaded again has other counts");
  const QByteArray again = saved(path, second);
  FUZZ_CHECK(again == text, "the project saved again differs:\n%s\n----\n%s", text.constData(), again.constData());
  return 0;
}
