// Edge modes in headless pictures: a route from Tokyo to San Francisco, framed on its ends (the
// map's middle then lies near longitude 9, over Europe and Africa), is drawn through the middle
// of the picture only with --edges straight; great circles (also the drawing of a new view
// without the option) and the shorter straight line cross the Pacific, out of the sides.

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "orvel/app/OrvelProcess.h"

namespace {

// The fixture's edge colour, pure blue, drawn translucent over the map: far bluer than any colour
// of the map's tiles.
bool edgeBlue(QRgb c) { return qBlue(c) - qRed(c) > 70 && qBlue(c) - qGreen(c) > 70; }

// Edge pixels in the band of columns around the picture's middle.
int edgePixelsInTheMiddle(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = image.width() / 2 - 40; x < image.width() / 2 + 40; ++x)
      if (edgeBlue(image.pixel(x, y))) ++n;
  return n;
}

int edgePixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (edgeBlue(image.pixel(x, y))) ++n;
  return n;
}

}  // namespace

class HeadlessEdgesTest : public QObject {
  Q_OBJECT
 private slots:
  void edgesOptionChoosesTheMode();
};

void HeadlessEdgesTest::edgesOptionChoosesTheMode() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  auto picture = [&](const QString& name, const QStringList& extra) {
    const QString out = dir.filePath(name + ".png");
    const apptest::OrvelRun run = apptest::runOrvel(QStringList{"--screenshot", out, "--size", "800x500"} + extra +
                                                    QStringList{QStringLiteral(ORVEL_SOURCE_DIR "/tests/data/e2e/pacific-route.graphml")});
    if (!run.ok()) qWarning("%s", qPrintable(run.report()));
    return run.ok() ? QImage(out) : QImage();
  };
  const QImage usual = picture("usual", {});
  const QImage great = picture("great-circle", {"--edges", "great-circle"});
  const QImage shortest = picture("shortest", {"--edges", "Shortest"});
  const QImage straight = picture("straight", {"--edges", "straight"});
  QVERIFY(!usual.isNull() && !great.isNull() && !shortest.isNull() && !straight.isNull());
  QVERIFY2(edgePixelsInTheMiddle(straight) > 20, qPrintable(QString::number(edgePixelsInTheMiddle(straight))));
  QCOMPARE(edgePixelsInTheMiddle(great), 0);
  QCOMPARE(edgePixelsInTheMiddle(shortest), 0);
  QVERIFY(usual == great);
  // Both cross the Pacific, by different lines: the arc north of the straight one.
  QVERIFY(great != shortest);
  QVERIFY(edgePixels(great) > 20 && edgePixels(shortest) > 20);
}

QTEST_GUILESS_MAIN(HeadlessEdgesTest)
#include "HeadlessEdgesTest.moc"
