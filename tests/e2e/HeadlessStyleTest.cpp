// Styles in headless pictures: --color-by draws the legend's ramp (numbers) or swatches
// (categories) at the picture's upper right, --no-legend leaves it out while the nodes keep their
// colours, --size-by adds size circles and grows the nodes, and a property that cannot style is
// told on standard error while the picture is still made.

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "geoview/style/scales.h"
#include "orvel/app/OrvelProcess.h"

using orv::Color;

namespace {

const QString capitals = QStringLiteral(ORVEL_SOURCE_DIR "/data/samples/european-capitals.graphml");

// Where the legend's first section draws in a 640 x 480 picture: the ramp, or the rows of swatches.
const QRect ramp(450, 35, 170, 10);
const int swatchLeft = 450, firstSwatchTop = 36, swatchRow = 15;

bool near(QRgb p, const Color& c, int tolerance = 30) {
  return std::abs(qRed(p) - c.r) + std::abs(qGreen(p) - c.g) + std::abs(qBlue(p) - c.b) < tolerance;
}

// The share of the ramp's pixels drawn in the ramp's colour at their place.
double rampShare(const QImage& picture) {
  int good = 0, all = 0;
  for (int y = ramp.top(); y <= ramp.bottom(); ++y)
    for (int x = ramp.left(); x <= ramp.right(); ++x, ++all) {
      // The ramp spans the legend's inner width, 8 pixels inside its 190-pixel frame.
      const double t = (x + 0.5 - 448) / 174.0;
      if (near(picture.pixel(x, y), orv::scales::sequential(t))) ++good;
    }
  return double(good) / all;
}

// Pixels that differ between two pictures of one size, within rect.
int differing(const QImage& a, const QImage& b, const QRect& rect) {
  int n = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) ++n;
  return n;
}

}  // namespace

class HeadlessStyleTest : public QObject {
  Q_OBJECT
 private slots:
  void legendInThePicture();
  void flagsOfScreenshotOnly();

 private:
  QTemporaryDir dir;
  QImage picture(const QString& name, const QStringList& extra, QString* err = nullptr);
};

QImage HeadlessStyleTest::picture(const QString& name, const QStringList& extra, QString* err) {
  const QString out = dir.filePath(name + ".png");
  const apptest::OrvelRun run = apptest::runOrvel(
      QStringList{"--screenshot", out, "--size", "640x480", "--view-type", "Polygon"} + extra + QStringList{capitals});
  if (err) *err = run.ok() ? run.err : run.report();
  if (!run.ok()) qWarning("%s", qPrintable(run.report()));
  return run.ok() ? QImage(out) : QImage();
}

void HeadlessStyleTest::legendInThePicture() {
  QVERIFY(dir.isValid());
  QString err;
  const QImage plain = picture("plain", {});
  const QImage coloured = picture("coloured", {"--color-by", "population"});
  const QImage noLegend = picture("no-legend", {"--color-by", "population", "--no-legend"});
  const QImage sized = picture("sized", {"--color-by", "population", "--size-by", "population"});
  const QImage byCountry = picture("by-country", {"--color-by", "country"});
  const QImage wrong = picture("wrong", {"--color-by", "nowhere"}, &err);
  for (const QImage* p : {&plain, &coloured, &noLegend, &sized, &byCountry, &wrong}) QVERIFY(!p->isNull());

  // The ramp, violet to yellow along its width, at the upper right; absent without a style and
  // with --no-legend, whose nodes are coloured all the same.
  QVERIFY2(rampShare(coloured) > 0.9, qPrintable(QString::number(rampShare(coloured))));
  QVERIFY2(rampShare(plain) < 0.1, qPrintable(QString::number(rampShare(plain))));
  QVERIFY2(rampShare(noLegend) < 0.1, qPrintable(QString::number(rampShare(noLegend))));
  const QRect map(0, 0, 430, 480);
  QVERIFY2(differing(plain, noLegend, map) > 50, "the nodes take their colours without the legend");
  QCOMPARE(differing(coloured, noLegend, map), 0);

  // Sizes: the nodes grow, the legend gets its circles under the ramp.
  QVERIFY(differing(coloured, sized, map) > 50);
  QVERIFY(differing(coloured, sized, QRect(440, 75, 190, 60)) > 100);
  QVERIFY(rampShare(sized) > 0.9);

  // Categories: a swatch per country in palette order.
  for (int row : {0, 1, 2}) {
    const QRgb p = byCountry.pixel(swatchLeft + 5, firstSwatchTop + row * swatchRow + 5);
    QVERIFY2(near(p, orv::scales::qualitative(row)),
             qPrintable(QString("swatch %1: %2").arg(row).arg(QColor(p).name())));
  }

  // A property the graph lacks: told, and the picture made as without it.
  QVERIFY2(err.contains("european-capitals.graphml: the graph has no node property named \"nowhere\" to colour the "
                        "nodes by; they keep their colours"),
           qPrintable(err));
  QCOMPARE(differing(plain, wrong, plain.rect()), 0);
}

void HeadlessStyleTest::flagsOfScreenshotOnly() {
  const apptest::OrvelRun alone = apptest::runOrvel({"--no-legend", capitals});
  QCOMPARE(alone.exitCode, 2);
  QVERIFY2(alone.err.contains("--no-legend is an option of --screenshot"), qPrintable(alone.err));
  const apptest::OrvelRun empty = apptest::runOrvel({"--screenshot", dir.filePath("x.png"), "--size-by", " ", capitals});
  QCOMPARE(empty.exitCode, 2);
  QVERIFY2(empty.err.contains("--size-by needs a property name"), qPrintable(empty.err));
}

QTEST_GUILESS_MAIN(HeadlessStyleTest)
#include "HeadlessStyleTest.moc"
