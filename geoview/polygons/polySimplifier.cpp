#include "geoview/polygons/polySimplifier.h"

#include <QFile>
#include <QRandomGenerator>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <map>

#include "geoview/polygons/PointReplacementTable.h"
#include "geoview/polygons/polyParser.h"

namespace orv {

namespace {

// The output grows in this buffer and goes to the file in pieces of about this size.
constexpr std::size_t flushSize = 1 << 20;

void appendNumber(std::string& out, float v) {
  char buf[32];
  // %g with 6 significant digits: the default number form of a text stream.
  const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::general, 6);
  out.append(buf, r.ptr);
}

class Writer {
 public:
  Writer(float threshold, std::string& text) : minDistance(threshold), out(text) {}

  void name(const std::string& n) {
    out += n;
    // A name without terminator (the last line of a file) would run into the next line.
    if (n.empty() || n.back() != '\n') out += '\n';
  }

  // "2" for an outer ring, "!2" for a hole ring, which reads back as a hole of the same polygon.
  void ringHeader(std::size_t number, bool hole) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, number);
    if (hole) out += '!';
    out.append(buf, r.ptr);
    out += '\n';
  }

  void point(const Coord& q) {
    if (!haveReference) {
      write(q);
      return;
    }
    const float d = q.dist(reference);
    if (d <= minDistance) {
      if (!replacements.find(q)) replacements.insert(q, reference);
      return;
    }
    if (const Coord* merged = replacements.find(q))
      write(*merged);
    else
      write(q);
  }

 private:
  void write(const Coord& p) {
    reference = p;
    haveReference = true;
    appendNumber(out, p[0]);
    out += ' ';
    appendNumber(out, p[1]);
    out += '\n';
  }

  float minDistance;
  std::string& out;
  Coord reference;
  bool haveReference = false;
  PointReplacementTable replacements;
};

// Calls sink(text) with the output in pieces; the regions are taken in byte-wise name order.
template <typename Sink>
void simplify(const std::vector<NamedContours>& regions, float minDistance, Sink&& sink) {
  std::map<std::string, const NamedContours*> byName;  // a repeated name keeps its last rings
  for (const NamedContours& r : regions) byName[r.name] = &r;
  std::string out;
  out.reserve(flushSize + 4096);
  Writer writer(minDistance, out);
  for (const auto& [name, region] : byName) {
    writer.name(name);
    std::size_t number = 0;
    for (const Contour& ring : region->contours) {
      writer.ringHeader(number + 1, region->isHole(number));
      ++number;
      for (const Coord& p : ring) {
        writer.point(p);
        if (out.size() >= flushSize) {
          sink(out);
          out.clear();
        }
      }
      out += "END\n";
    }
  }
  sink(out);
}

// Whether both paths lead to the same file (the same device and inode, through any link).
bool sameFile(const QString& a, const QString& b) {
  struct stat sa, sb;
  return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A new file written beside the output and renamed over it once complete: a link at the output
// path is replaced, never written through, and an interrupted run leaves the old output whole.
class ReplacingFile {
 public:
  explicit ReplacingFile(const QString& path) : target(QFile::encodeName(path)) {}
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ~ReplacingFile() {
    if (fd >= 0) ::close(fd);
    if (!temporary.isEmpty()) ::unlink(temporary.constData());
  }

  bool open() {
    const int slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray() : target.left(slash + 1);
    const QByteArray base = target.mid(slash + 1).left(200);  // room for the suffix in a file name
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
      const QByteArray name = folder + "." + base + "." + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
      // Created as open() creates any new file (0666 less the umask), and never an existing one.
      fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0)
        temporary = name;
      else if (errno != EEXIST)
        return false;
    }
    if (fd < 0) return false;
    // A copy that replaces an earlier one keeps its permissions, as rewriting it in place did.
    struct stat existing;
    if (::lstat(target.constData(), &existing) == 0 && S_ISREG(existing.st_mode)) ::fchmod(fd, existing.st_mode & 07777);
    return true;
  }

  void write(const std::string& piece) {
    const char* p = piece.data();
    std::size_t left = piece.size();
    while (ok && left > 0) {
      const ssize_t n = ::write(fd, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = false;
        break;
      }
      p += n;
      left -= static_cast<std::size_t>(n);
    }
  }

  // Puts the new file in place; false (and the output left as it was) when anything failed.
  bool commit() {
    if (!ok || ::fsync(fd) != 0) return false;
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0 || ::rename(temporary.constData(), target.constData()) != 0) return false;
    temporary.clear();
    return true;
  }

 private:
  QByteArray target, temporary;
  int fd = -1;
  bool ok = true;
};

}  // namespace

QString simplifiedPolyPath(const QString& path, float minDistance) {
  QString result = path;
  return result.replace(QLatin1String(".poly"), "_" + QString::number(static_cast<double>(minDistance), 'g', 6) + ".poly");
}

std::string simplifyPolyRegions(const std::vector<NamedContours>& regions, float minDistance) {
  std::string text;
  simplify(regions, minDistance, [&](const std::string& piece) { text += piece; });
  return text;
}

PolySimplifyStatus writeSimplifiedPolyFile(const QString& path, float minDistance, QString* outputPath) {
  const QString output = simplifiedPolyPath(path, minDistance);
  if (outputPath) *outputPath = output;
  std::vector<NamedContours> regions;
  QString problem;
  const PolygonFileStatus read = readPolyRegionsStatus(path, regions, &problem);
  if (read == PolygonFileStatus::BeyondLimit) {
    std::fprintf(stderr, "polygon simplifier: %s: %s\n", qPrintable(path), qPrintable(problem));
    std::fflush(stderr);
  }
  if (read == PolygonFileStatus::Missing || read == PolygonFileStatus::Unopenable || read == PolygonFileStatus::BeyondLimit)
    return PolySimplifyStatus::InputUnreadable;
  // Without ".poly" in the path the rule gives the input path itself; a symbolic or a hard link
  // named like the output could also be the input. Writing would destroy the input, so refuse.
  if (output == path || sameFile(path, output)) {
    std::fprintf(stderr, "polygon simplifier: the output path %s is the input file itself; nothing written\n",
                 qPrintable(output));
    std::fflush(stderr);
    return PolySimplifyStatus::SameAsInput;
  }
  std::printf("create : %s\n", output.toLocal8Bit().constData());
  std::fflush(stdout);
  ReplacingFile file(output);
  if (!file.open()) return PolySimplifyStatus::OutputUnwritable;
  simplify(regions, minDistance, [&](const std::string& piece) { file.write(piece); });
  return file.commit() ? PolySimplifyStatus::Written : PolySimplifyStatus::OutputUnwritable;
}

void simplifyPolyFile(QString path, float minDistance) { writeSimplifiedPolyFile(path, minDistance); }

}  // namespace orv
