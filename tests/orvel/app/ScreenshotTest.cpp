// The headless mode, run as a batch job would run it: the picture of the capitals sample over the
// offline map, measured. It must have the size asked for, show the map (sea and land where they
// are), and show every capital as node-coloured pixels at its place, north up, in the Mercator
// plane (the same scale across and up).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <map>

#include "NodeBlobs.h"
#include "OrvelProcess.h"
#include "orvel/app/io/GraphMLImport.h"
#include "orvel/app/io/Project.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/StringProperty.h"

using apptest::runOrvel;
using apptest::sample;

namespace {

struct Place {
  QString name;
  double latitude, longitude;
};

double mercator(double latitudeDegrees) {
  const double pi = std::acos(-1.0);
  return std::log(std::tan(pi / 4 + latitudeDegrees * pi / 360)) * 180 / pi;
}

QVector<Place> capitals() {
  QVector<Place> places;
  orv::ImportResult r = orv::importGraphML(sample("european-capitals.graphml"));
  if (!r.ok()) return places;
  auto* name = r.graph->getLocalProperty<orv::StringProperty>("name");
  auto* lat = r.graph->getLocalProperty<orv::DoubleProperty>("latitude");
  auto* lng = r.graph->getLocalProperty<orv::DoubleProperty>("longitude");
  for (orv::node n : r.graph->nodes())
    places.push_back({QString::fromStdString(name->getNodeValue(n)), lat->getNodeValue(n), lng->getNodeValue(n)});
  return places;
}

using pictures::nodeBlobs;
using pictures::nodeColoured;

bool nodeColouredNear(const QImage& image, QPointF at, int radius) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const QPoint p(qRound(at.x()) + dx, qRound(at.y()) + dy);
      if (image.rect().contains(p) && nodeColoured(image.pixel(p))) return true;
    }
  return false;
}

// The picture's mapping from (longitude, Mercator latitude) to pixels, read off the outermost
// capitals: the westernmost is the leftmost group of node pixels, and so on.
struct Fit {
  double scaleAcross = 0, scaleUp = 0;  // pixels per degree
  QPointF west;                         // pixel of the westernmost capital
  double westLongitude = 0, northMercator = 0, northY = 0;
  QPointF pixel(double latitude, double longitude) const {
    return QPointF(west.x() + (longitude - westLongitude) * scaleAcross, northY + (northMercator - mercator(latitude)) * scaleAcross);
  }
};

Fit fit(const QVector<Place>& places, const QVector<QPointF>& blobs) {
  Fit f;
  auto byLng = std::minmax_element(places.begin(), places.end(), [](auto& a, auto& b) { return a.longitude < b.longitude; });
  auto byLat = std::minmax_element(places.begin(), places.end(), [](auto& a, auto& b) { return a.latitude < b.latitude; });
  auto byX = std::minmax_element(blobs.begin(), blobs.end(), [](auto& a, auto& b) { return a.x() < b.x(); });
  auto byY = std::minmax_element(blobs.begin(), blobs.end(), [](auto& a, auto& b) { return a.y() < b.y(); });
  f.scaleAcross = (byX.second->x() - byX.first->x()) / (byLng.second->longitude - byLng.first->longitude);
  f.scaleUp = (byY.second->y() - byY.first->y()) / (mercator(byLat.second->latitude) - mercator(byLat.first->latitude));
  f.west = *byX.first;
  f.westLongitude = byLng.first->longitude;
  f.northMercator = mercator(byLat.second->latitude);
  f.northY = byY.first->y();
  return f;
}

// The colour most of a small square around the point has (labels and lines aside).
QRgb groundAt(const QImage& image, QPointF at) {
  std::map<QRgb, int> count;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      const QPoint p(qRound(at.x()) + dx, qRound(at.y()) + dy);
      if (image.rect().contains(p)) ++count[image.pixel(p) & 0xFFFFFF];
    }
  return std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

QString rgb(QRgb c) { return QString("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)); }

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class ScreenshotTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void showsTheCapitalsOverTheMap_data();
  void showsTheCapitalsOverTheMap();
  void failsWithAMessageAndWritesNothing_data();
  void failsWithAMessageAndWritesNothing();
  void waitsForSlowTiles();
  void hidesTheControlsUnlessAsked();

 private:
  QTemporaryDir dir;
  QVector<Place> places;
};

void ScreenshotTest::initTestCase() {
  QVERIFY(dir.isValid());
  places = capitals();
  QCOMPARE(places.size(), 52);
  // A project of the sample whose view state asks for the satellite map.
  orv::ImportResult graph = orv::importGraphML(sample("european-capitals.graphml"));
  QVERIFY2(graph.ok(), qPrintable(graph.error));
  orv::DataSet state;
  state.set("viewType", 1);
  QString error;
  QVERIFY2(orv::saveProject(dir.filePath("satellite.orvel"), *graph.graph, {{"Geo View (Google Maps)", state}}, error),
           qPrintable(error));
}

void ScreenshotTest::showsTheCapitalsOverTheMap_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QString>("file");  // a sample, or a file of the test's folder
  // Sizes at which the map shows Europe at zoom 3 or more: nodes keep a few pixels.
  QTest::addColumn<QSize>("size");
  QTest::addColumn<bool>("satellite");  // the satellite map rather than the road map
  QTest::newRow("road map") << QStringList{} << sample("european-capitals.graphml") << QSize(800, 600) << false;
  QTest::newRow("satellite by --view-type") << QStringList{"--view-type", "Satellite"}
                                            << sample("european-capitals.graphml") << QSize(720, 540) << true;
  QTest::newRow("satellite by --view-type in another case")
      << QStringList{"--view-type", "sATELLITE"} << sample("european-capitals.graphml") << QSize(720, 540) << true;
  QTest::newRow("satellite from a project") << QStringList{} << dir.filePath("satellite.orvel") << QSize(840, 640) << true;
}

void ScreenshotTest::showsTheCapitalsOverTheMap() {
  QFETCH(QStringList, args);
  QFETCH(QString, file);
  QFETCH(QSize, size);
  QFETCH(bool, satellite);
  const QString out = dir.filePath(QString("%1.png").arg(QTest::currentDataTag()).replace(' ', '-'));
  const QString sizeText = QString("%1x%2").arg(size.width()).arg(size.height());
  const apptest::OrvelRun run =
      runOrvel(QStringList{"--screenshot", out, "--size", sizeText, "--wait-ms", "1200"} + args + QStringList{file});
  QVERIFY2(run.finished && !run.crashed && run.exitCode == 0, qPrintable(QString("exit %1:\n%2").arg(run.exitCode).arg(run.err)));
  QImage image;
  QVERIFY2(image.load(out, "PNG"), qPrintable(out));
  QCOMPARE(image.size(), size);
  image = image.convertToFormat(QImage::Format_RGB32);

  // Not blank: no colour covers most of the picture, and at least two cover a good part of it.
  std::map<QRgb, int> colours;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) ++colours[image.pixel(x, y)];
  const int samples = ((image.width() + 1) / 2) * ((image.height() + 1) / 2);
  int largest = 0;
  for (const auto& c : colours) largest = std::max(largest, c.second);
  QVERIFY2(largest < samples * 8 / 10, qPrintable(QString("one colour covers %1 of %2").arg(largest).arg(samples)));
  QVERIFY(colours.size() > 50);

  // Every capital where its latitude and longitude put it, north up, Mercator scale.
  const QVector<QPointF> blobs = nodeBlobs(image);
  QVERIFY2(blobs.size() >= 30, qPrintable(QString("%1 groups of node pixels").arg(blobs.size())));
  const Fit f = fit(places, blobs);
  QVERIFY2(f.scaleAcross > 1, qPrintable(QString::number(f.scaleAcross)));
  QVERIFY2(std::abs(f.scaleUp / f.scaleAcross - 1) < 0.03,
           qPrintable(QString("%1 pixels per degree across, %2 up").arg(f.scaleAcross).arg(f.scaleUp)));
  QStringList missing;
  for (const Place& p : places)
    if (!nodeColouredNear(image, f.pixel(p.latitude, p.longitude), 3))
      missing.push_back(QString("%1 at (%2, %3)").arg(p.name).arg(f.pixel(p.latitude, p.longitude).x()).arg(f.pixel(p.latitude, p.longitude).y()));
  QVERIFY2(missing.isEmpty(), qPrintable("no node at: " + missing.join(", ")));

  // The map under them: sea in the Atlantic west of Portugal and in the Norwegian Sea, land in
  // central Poland and in Finland's interior.
  const QRgb atlantic = groundAt(image, f.pixel(42.0, -14.0)), norwegianSea = groundAt(image, f.pixel(68.0, 2.0));
  const QRgb poland = groundAt(image, f.pixel(51.8, 19.5)), finland = groundAt(image, f.pixel(63.5, 26.5));
  for (QRgb sea : {atlantic, norwegianSea}) QVERIFY2(qBlue(sea) > qRed(sea) + 30, qPrintable("sea " + rgb(sea)));
  for (QRgb land : {poland, finland}) QVERIFY2(qBlue(land) <= qRed(land) + 10, qPrintable("land " + rgb(land)));
  const int seaBrightness = qRed(atlantic) + qGreen(atlantic) + qBlue(atlantic);
  // The road map's sea is light, the satellite's deep blue.
  if (satellite) QVERIFY2(seaBrightness < 300, qPrintable("satellite sea " + rgb(atlantic)));
  else QVERIFY2(seaBrightness > 450, qPrintable("road map sea " + rgb(atlantic)));
}

void ScreenshotTest::failsWithAMessageAndWritesNothing_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QString>("shell");  // a sh command line that runs "$ORVEL"; empty: run it as is
  QTest::addColumn<QString>("message");
  QTest::newRow("unknown view type") << QStringList{"--view-type", "Watercolour"} << QString()
                                     << "has no view type \"Watercolour\" (its types are: \"RoadMap\"";
  // A file size limit far below the picture's: the write fails half-way, as on a full disk.
  QTest::newRow("write fails half-way") << QStringList{} << QString("trap '' XFSZ; ulimit -f 8; exec \"$ORVEL\"")
                                        << "old.png: the picture cannot be written";
}

void ScreenshotTest::failsWithAMessageAndWritesNothing() {
  QFETCH(QStringList, args);
  QFETCH(QString, shell);
  QFETCH(QString, message);
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  const QString out = folder.filePath("old.png");
  QImage old(64, 48, QImage::Format_RGB32);
  old.fill(Qt::darkCyan);
  QVERIFY(old.save(out, "PNG"));
  const QByteArray before = readAll(out);
  const apptest::OrvelRun run =
      runOrvel(QStringList{"--screenshot", out, "--size", "640x480", "--wait-ms", "200"} + args +
                   QStringList{sample("european-capitals.graphml")},
               120000, shell);
  QVERIFY2(run.finished && !run.crashed, qPrintable(run.err));
  QVERIFY2(run.exitCode == 1, qPrintable(QString("exit %1:\n%2").arg(run.exitCode).arg(run.err)));
  QVERIFY2(run.err.contains(message), qPrintable(run.err));
  QCOMPARE(readAll(out), before);
  QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.png"});
}

void ScreenshotTest::waitsForSlowTiles() {
  // Every tile comes 2.5 s after it was asked for, and no extra wait is given: a picture taken
  // on a fixed time would show the page's empty grey.
  const QString out = dir.filePath("slow-tiles.png");
  const apptest::OrvelRun run = runOrvel({"--screenshot", out, "--size", "640x480", "--wait-ms", "0", "--map-tile-delay",
                                          "2500", sample("european-capitals.graphml")});
  QVERIFY2(run.finished && !run.crashed && run.exitCode == 0, qPrintable(QString("exit %1:\n%2").arg(run.exitCode).arg(run.err)));
  QImage image;
  QVERIFY2(image.load(out, "PNG"), qPrintable(out));
  image = image.convertToFormat(QImage::Format_RGB32);
  int empty = 0, sea = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      // The page's background behind missing tiles, (229, 227, 223).
      empty += std::abs(qRed(p) - 229) + std::abs(qGreen(p) - 227) + std::abs(qBlue(p) - 223) < 6;
      sea += qBlue(p) > qRed(p) + 30;
    }
  const int all = image.width() * image.height();
  QVERIFY2(empty < all / 50, qPrintable(QString("%1 of %2 pixels show no tile (%3)").arg(empty).arg(all).arg(out)));
  QVERIFY2(sea > all / 10, qPrintable(QString("%1 of %2 pixels of sea (%3)").arg(sea).arg(all).arg(out)));
}

void ScreenshotTest::hidesTheControlsUnlessAsked() {
  // The same picture twice, with and without --with-controls: they differ where the view type
  // box stands (20 pixels from the top left corner) and nowhere else; the box has its text.
  QImage pictures[2];
  for (int withControls = 0; withControls < 2; ++withControls) {
    const QString out = dir.filePath(QString("controls-%1.png").arg(withControls));
    QStringList args{"--screenshot", out, "--size", "480x360", "--view-type", "Polygon"};
    if (withControls) args << "--with-controls";
    const apptest::OrvelRun run = runOrvel(args + QStringList{sample("european-capitals.graphml")});
    QVERIFY2(run.finished && !run.crashed && run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(pictures[withControls].load(out, "PNG"), qPrintable(out));
    pictures[withControls] = pictures[withControls].convertToFormat(QImage::Format_RGB32);
    QCOMPARE(pictures[withControls].size(), QSize(480, 360));
  }
  const QRect box(16, 16, 130, 36);
  int inside = 0, outside = 0, dark = 0;
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 480; ++x) {
      const QRgb without = pictures[0].pixel(x, y), with = pictures[1].pixel(x, y);
      const bool differs = std::abs(qRed(without) - qRed(with)) + std::abs(qGreen(without) - qGreen(with)) +
                               std::abs(qBlue(without) - qBlue(with)) > 30;
      (box.contains(x, y) ? inside : outside) += differs;
      if (box.contains(x, y) && differs && qGray(with) < 100) ++dark;
    }
  QVERIFY2(inside > 300, qPrintable(QString("%1 pixels differ where the box stands").arg(inside)));
  QVERIFY2(outside < 480 * 360 / 200, qPrintable(QString("%1 pixels differ elsewhere").arg(outside)));
  QVERIFY2(dark > 20, qPrintable(QString("%1 dark pixels of text in the box").arg(dark)));
}

QTEST_GUILESS_MAIN(ScreenshotTest)
#include "ScreenshotTest.moc"
