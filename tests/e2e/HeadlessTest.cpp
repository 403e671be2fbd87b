// The headless mode, as a batch job runs it, in the two view types without a web map: the
// capitals sample over the built-in world map (Polygon) and on the textured sphere (Globe).
// The pictures are measured: the size asked for, the map or the sphere where it belongs, and
// the nodes drawn over them.

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

#include "orvel/app/io/Project.h"
#include "orvel/core/DoubleProperty.h"

namespace {

struct Run {
  bool ok = false;
  QString err;
};

Run runOrvel(const QStringList& args, const QString& config) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", config);
  process.setProcessEnvironment(env);
  process.start(QStringLiteral(ORVEL_BIN_DIR "/orvel"), args);
  Run run;
  if (!process.waitForStarted(10000) || !process.waitForFinished(120000)) {
    process.kill();
    process.waitForFinished(5000);
    run.err = "did not run to its end";
    return run;
  }
  run.err = QString("exit %1%2:\n").arg(process.exitCode()).arg(process.exitStatus() == QProcess::CrashExit ? " (crashed)" : "") +
            QString::fromUtf8(process.readAllStandardError());
  run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  return run;
}

// The nodes' default colour, (255, 95, 95), and its antialiased edge.
bool nodeColoured(QRgb p) { return qRed(p) > 200 && qGreen(p) < 150 && qBlue(p) < 150 && qRed(p) - qGreen(p) > 70; }

}  // namespace

class HeadlessTest : public QObject {
  Q_OBJECT
 private slots:
  void drawsTheCapitalsWithoutTheWebMap_data();
  void drawsTheCapitalsWithoutTheWebMap();
  void warnsInsteadOfShowingABox();

 private:
  QTemporaryDir dir;
};

void HeadlessTest::drawsTheCapitalsWithoutTheWebMap_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<QSize>("size");
  QTest::newRow("Polygon") << "Polygon" << QSize(800, 600);
  QTest::newRow("Globe") << "Globe" << QSize(700, 700);
}

void HeadlessTest::drawsTheCapitalsWithoutTheWebMap() {
  QFETCH(QString, type);
  QFETCH(QSize, size);
  QVERIFY(dir.isValid());
  const QString out = dir.filePath(type + ".png");
  const Run run = runOrvel({"--screenshot", out, "--size", QString("%1x%2").arg(size.width()).arg(size.height()), "--wait-ms",
                            "800", "--view-type", type, QStringLiteral(ORVEL_SOURCE_DIR "/data/samples/european-capitals.graphml")},
                           dir.path());
  QVERIFY2(run.ok, qPrintable(run.err));
  QImage image;
  QVERIFY(image.load(out, "PNG"));
  QCOMPARE(image.size(), size);
  image = image.convertToFormat(QImage::Format_RGB32);

  std::map<QRgb, int> colours;
  int nodePixels = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      ++colours[image.pixel(x, y)];
      nodePixels += nodeColoured(image.pixel(x, y));
    }
  const int largest = std::max_element(colours.begin(), colours.end(), [](auto& a, auto& b) { return a.second < b.second; })->second;
  if (type == "Polygon") {
    // Fifty-two nodes of a few pixels each at least.
    QVERIFY2(nodePixels > 52 * 6, qPrintable(QString("%1 node pixels (%2)").arg(nodePixels).arg(out)));
    // The background (sea) and the land polygons: two colours share most of the picture.
    std::vector<int> counts;
    for (const auto& c : colours) counts.push_back(c.second);
    std::sort(counts.rbegin(), counts.rend());
    QVERIFY2(counts.size() > 2 && counts[1] > image.width() * image.height() / 20, qPrintable(out));
    QVERIFY2(largest < image.width() * image.height() * 9 / 10, qPrintable(out));
  } else {
    // The sphere in the middle, textured (many colours), the background at the corners.
    const QRgb corner = image.pixel(2, 2);
    QCOMPARE(image.pixel(image.width() - 3, image.height() - 3), corner);
    std::map<QRgb, int> middle;
    for (int y = image.height() / 2 - 40; y < image.height() / 2 + 40; y += 4)
      for (int x = image.width() / 2 - 40; x < image.width() / 2 + 40; x += 4) ++middle[image.pixel(x, y)];
    QVERIFY2(middle.size() > 30 && !middle.count(corner), qPrintable(out));
    QVERIFY2(colours.size() > 500, qPrintable(out));
    // The nodes are small spheres on it (the sample's own sizes), some of them seen.
    QVERIFY2(nodePixels > 20, qPrintable(QString("%1 node pixels (%2)").arg(nodePixels).arg(out)));
    // The sphere's top, up the middle column; above it, only the edges arching over Europe
    // differ from the background.
    int top = image.height() / 2;
    while (top > 0 && image.pixel(image.width() / 2, top - 1) != corner) --top;
    QVERIFY(top > 20 && top < image.height() / 2 - 100);
    int arching = 0;
    for (int y = 60; y < top - 3; ++y)
      for (int x = 0; x < image.width(); ++x) arching += image.pixel(x, y) != corner;
    QVERIFY2(arching > 300, qPrintable(QString("%1 pixels above the sphere (%2)").arg(arching).arg(out)));
  }
}

void HeadlessTest::warnsInsteadOfShowingABox() {
  // A project whose Polygon map is a file that is gone: a box would wait for an answer that
  // nobody gives; the run says what it would have said and makes the picture over the built-in
  // map.
  QVERIFY(dir.isValid());
  orv::Graph graph;
  auto* lat = graph.getLocalProperty<orv::DoubleProperty>("latitude");
  auto* lng = graph.getLocalProperty<orv::DoubleProperty>("longitude");
  for (const auto& p : {std::make_pair(48.8566, 2.3522), std::make_pair(52.52, 13.405)}) {
    const orv::node n = graph.addNode();
    lat->setNodeValue(n, p.first);
    lng->setNodeValue(n, p.second);
  }
  const QString gone = dir.filePath("gone.poly");
  orv::DataSet options;
  options.set("polyFileType", 2);
  options.set("polyFileName", gone.toStdString());
  orv::DataSet state;
  state.set("configurationWidget", options);
  state.set("viewType", 4);
  const QString project = dir.filePath("gone.orvel");
  QString error;
  QVERIFY2(orv::saveProject(project, graph, {{"Geo View (Google Maps)", state}}, error), qPrintable(error));

  const QString out = dir.filePath("gone.png");
  const Run run = runOrvel({"--screenshot", out, "--size", "400x300", project}, dir.path());
  QVERIFY2(run.ok, qPrintable(run.err));
  QVERIFY2(run.err.contains("orvel: " + gone + ": The file does not exist.\n"), qPrintable(run.err));
  QVERIFY2(!run.err.contains("did not settle"), qPrintable(run.err));
  QImage image;
  QVERIFY(image.load(out, "PNG"));
  QCOMPARE(image.size(), QSize(400, 300));
}

QTEST_GUILESS_MAIN(HeadlessTest)
#include "HeadlessTest.moc"
