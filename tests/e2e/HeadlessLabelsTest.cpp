// Labels in headless pictures: the capitals are labelled by their "name" property without
// asking, --label-by chooses another property, and a property that cannot label the nodes is
// told on standard error while the picture is still made with the usual labels.

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "orvel/app/OrvelProcess.h"

namespace {

// Pixels that differ between two pictures of one size.
int differing(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) ++n;
  return n;
}

}  // namespace

class HeadlessLabelsTest : public QObject {
  Q_OBJECT
 private slots:
  void labelByChoosesTheProperty();
};

void HeadlessLabelsTest::labelByChoosesTheProperty() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  auto picture = [&](const QString& name, const QStringList& extra, QString* err) {
    const QString out = dir.filePath(name + ".png");
    const apptest::OrvelRun run =
        apptest::runOrvel(QStringList{"--screenshot", out, "--size", "640x480", "--view-type", "Polygon"} + extra +
                          QStringList{QStringLiteral(ORVEL_SOURCE_DIR "/data/samples/european-capitals.graphml")});
    if (err) *err = run.ok() ? run.err : run.report();
    return run.ok() ? QImage(out) : QImage();
  };
  QString err;
  const QImage usual = picture("usual", {}, &err);
  QVERIFY2(!usual.isNull(), qPrintable(err));
  const QImage byName = picture("by-name", {"--label-by", "name"}, nullptr);
  const QImage byCountry = picture("by-country", {"--label-by", "country"}, nullptr);
  const QImage wrong = picture("by-population", {"--label-by", "population"}, &err);
  QVERIFY(!byName.isNull() && !byCountry.isNull() && !wrong.isNull());
  // Without the option the nodes are labelled by name.
  QCOMPARE(differing(usual, byName), 0);
  QVERIFY2(differing(usual, byCountry) > 200, "--label-by country draws other labels");
  // Numbers cannot label the nodes: said, and the usual labels drawn.
  QVERIFY2(err.contains("european-capitals.graphml: no text property named \"population\" to label the nodes with"),
           qPrintable(err));
  QCOMPARE(differing(usual, wrong), 0);
}

QTEST_GUILESS_MAIN(HeadlessLabelsTest)
#include "HeadlessLabelsTest.moc"
