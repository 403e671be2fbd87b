#include "geoview/polygons/polySimplifier.h"

#include <QFile>
#include <QFileInfo>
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

  void ringHeader(std::size_t number) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, number);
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
  std::map<std::string, const Contours*> byName;  // a repeated name keeps its last rings
  for (const NamedContours& r : regions) byName[r.name] = &r.contours;
  std::string out;
  out.reserve(flushSize + 4096);
  Writer writer(minDistance, out);
  for (const auto& [name, rings] : byName) {
    writer.name(name);
    std::size_t number = 0;
    for (const Contour& ring : *rings) {
      writer.ringHeader(++number);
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
  if (!readPolyRegions(path, regions)) return PolySimplifyStatus::InputUnreadable;
  // Without ".poly" in the path the rule gives the input path itself; a link could also lead
  // the output back to the input. Writing would destroy the input, so refuse.
  const QFileInfo in(path), outInfo(output);
  if (output == path || (outInfo.exists() && in.canonicalFilePath() == outInfo.canonicalFilePath())) {
    std::fprintf(stderr, "polygon simplifier: the output path %s is the input file itself; nothing written\n",
                 qPrintable(output));
    std::fflush(stderr);
    return PolySimplifyStatus::SameAsInput;
  }
  std::printf("create : %s\n", output.toLocal8Bit().constData());
  std::fflush(stdout);
  QFile file(output);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return PolySimplifyStatus::OutputUnwritable;
  bool written = true;
  simplify(regions, minDistance, [&](const std::string& piece) {
    if (written && file.write(piece.data(), static_cast<qint64>(piece.size())) != static_cast<qint64>(piece.size())) written = false;
  });
  return written ? PolySimplifyStatus::Written : PolySimplifyStatus::OutputUnwritable;
}

void simplifyPolyFile(QString path, float minDistance) { writeSimplifiedPolyFile(path, minDistance); }

}  // namespace orv
