// The headless mode, as a batch job runs it, in the two view types without a web map: the
// capitals sample over the built-in world map (Polygon) and on the textured sphere (Globe).
// The pictures are measured: the size asked for, the map or the sphere where it belongs, and
// the nodes drawn over them. Then what a batch job chooses: the picture framed on the data in
// every view type, the nodes placed by properties named on the command line or by geocoding
// one, with what the geocoder could not decide told on standard error.

#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

#include "../mapprovider/LoopbackServer.h"
#include "NodeBlobs.h"
#include "orvel/app/OrvelProcess.h"
#include "orvel/app/io/Project.h"
#include "orvel/core/DoubleProperty.h"

namespace {

using pictures::nodeBlobs;
using pictures::nodeColoured;

// A GraphML file of places, each node with its name and any other string or double values.
struct FixtureNode {
  QString name;
  QMap<QString, QVariant> values;
};

bool writeGraphML(const QString& path, const QVector<FixtureNode>& nodes) {
  QMap<QString, QString> keys;  // name -> type
  for (const FixtureNode& n : nodes)
    for (auto it = n.values.begin(); it != n.values.end(); ++it)
      keys[it.key()] = it.value().type() == QVariant::Double ? "double" : "string";
  QString text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n"
                 "  <key id=\"name\" for=\"node\" attr.name=\"name\" attr.type=\"string\"/>\n";
  for (auto it = keys.begin(); it != keys.end(); ++it)
    text += QString("  <key id=\"%1\" for=\"node\" attr.name=\"%1\" attr.type=\"%2\"/>\n").arg(it.key(), it.value());
  text += "  <graph edgedefault=\"undirected\">\n";
  for (int i = 0; i < nodes.size(); ++i) {
    text += QString("    <node id=\"n%1\"><data key=\"name\">%2</data>").arg(i).arg(nodes[i].name);
    for (auto it = nodes[i].values.begin(); it != nodes[i].values.end(); ++it)
      text += QString("<data key=\"%1\">%2</data>").arg(it.key(), it.value().toString());
    text += "</node>\n";
  }
  for (int i = 1; i < nodes.size(); ++i) text += QString("    <edge source=\"n0\" target=\"n%1\"/>\n").arg(i);
  text += "  </graph>\n</graphml>\n";
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0;
}

QRectF boxOf(const QVector<QPointF>& points) {
  if (points.isEmpty()) return QRectF();
  double left = points[0].x(), right = left, top = points[0].y(), bottom = top;
  for (const QPointF& p : points) {
    left = std::min(left, p.x());
    right = std::max(right, p.x());
    top = std::min(top, p.y());
    bottom = std::max(bottom, p.y());
  }
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

}  // namespace

class HeadlessTest : public QObject {
  Q_OBJECT
 private slots:
  void drawsTheCapitalsWithoutTheWebMap_data();
  void drawsTheCapitalsWithoutTheWebMap();
  void warnsInsteadOfShowingABox();
  void framesTheDataInEveryViewType_data();
  void framesTheDataInEveryViewType();
  void opensARealNetworkWithNoOption_data();
  void opensARealNetworkWithNoOption();
  void placesByTheNamedProperties();
  void placesByGeocodedAddresses();
  void onlineTilesCarryTheirCreditIntoThePicture();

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
  const apptest::OrvelRun run = apptest::runOrvel({"--screenshot", out, "--size", QString("%1x%2").arg(size.width()).arg(size.height()), "--wait-ms",
                            "800", "--view-type", type, QStringLiteral(ORVEL_SOURCE_DIR "/data/samples/european-capitals.graphml")});
  QVERIFY2(run.ok(), qPrintable(run.report()));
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
    // The globe turned to the nodes and brought as close as they allow: the textured sphere
    // (many colours) in the middle, the nodes on it (small spheres of the sample's own sizes).
    // framesTheDataInEveryViewType checks where they are.
    std::map<QRgb, int> middle;
    for (int y = image.height() / 2 - 40; y < image.height() / 2 + 40; y += 4)
      for (int x = image.width() / 2 - 40; x < image.width() / 2 + 40; x += 4) ++middle[image.pixel(x, y)];
    QVERIFY2(middle.size() > 30, qPrintable(out));
    QVERIFY2(colours.size() > 500, qPrintable(out));
    QVERIFY2(nodePixels > 20, qPrintable(QString("%1 node pixels (%2)").arg(nodePixels).arg(out)));
    QVERIFY(largest < image.width() * image.height() / 2);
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
  const apptest::OrvelRun run = apptest::runOrvel({"--screenshot", out, "--size", "400x300", project});
  QVERIFY2(run.ok(), qPrintable(run.report()));
  QVERIFY2(run.err.contains("orvel: " + gone + ": The file does not exist.\n"), qPrintable(run.report()));
  QVERIFY2(!run.err.contains("did not settle"), qPrintable(run.report()));
  QImage image;
  QVERIFY(image.load(out, "PNG"));
  QCOMPARE(image.size(), QSize(400, 300));
}


void HeadlessTest::framesTheDataInEveryViewType_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<int>("visible");  // capitals at least seen: the globe hides those behind others
  // The share of the picture's width or height that the nodes' box takes at least: the globe
  // is seen whole, Europe on a part of its face.
  QTest::addColumn<double>("fill");
  QTest::newRow("RoadMap") << "RoadMap" << 40 << 0.4;
  QTest::newRow("Polygon") << "Polygon" << 40 << 0.4;
  QTest::newRow("Globe") << "globe" << 20 << 0.15;
}

void HeadlessTest::framesTheDataInEveryViewType() {
  // The capitals, from Reykjavik to Nicosia and up to Longyearbyen, around the picture's
  // middle; on the maps they fill most of it, no corner of the world left empty around a small
  // Europe; the globe turns Europe to the eye.
  QFETCH(QString, type);
  QFETCH(int, visible);
  QFETCH(double, fill);
  QVERIFY(dir.isValid());
  const QString out = dir.filePath("framed-" + type + ".png");
  const apptest::OrvelRun run = apptest::runOrvel({"--screenshot", out, "--size", "800x600", "--view-type", type,
                            QStringLiteral(ORVEL_SOURCE_DIR "/data/samples/european-capitals.graphml")});
  QVERIFY2(run.ok(), qPrintable(run.report()));
  QImage image;
  QVERIFY(image.load(out, "PNG"));
  image = image.convertToFormat(QImage::Format_RGB32);
  const QVector<QPointF> blobs = nodeBlobs(image);
  QVERIFY2(blobs.size() >= visible, qPrintable(QString("%1 groups of node pixels (%2)").arg(blobs.size()).arg(out)));
  const QRectF box = boxOf(blobs);
  QVERIFY2(box.width() > image.width() * fill || box.height() > image.height() * fill,
           qPrintable(QString("the nodes span %1 x %2 pixels (%3)").arg(box.width()).arg(box.height()).arg(out)));
  // Centred: the middle of the nodes' box within a sixth of the picture from its middle.
  QVERIFY2(std::abs(box.center().x() - image.width() / 2.0) < image.width() / 6.0 &&
               std::abs(box.center().y() - image.height() / 2.0) < image.height() / 6.0,
           qPrintable(QString("the nodes' box is centred at (%1, %2) (%3)").arg(box.center().x()).arg(box.center().y()).arg(out)));
}

void HeadlessTest::opensARealNetworkWithNoOption_data() {
  QTest::addColumn<QString>("file");     // a sample, or a CSV table written here
  QTest::addColumn<QString>("remark");   // what the run says it left out
  QTest::addColumn<int>("fewestGroups"); // of node pixels: nodes of one city may touch
  QTest::addColumn<int>("mostGroups");
  // A Topology Zoo file as it is published: "Latitude" and "Longitude", three nodes without them.
  QTest::newRow("Topology Zoo GraphML") << QStringLiteral(ORVEL_SOURCE_DIR "/data/samples/Geant2012.graphml")
                                        << "3 of 40 nodes have no position and are not drawn" << 30 << 37;
  // A table with "lat" and "lon" columns, one latitude beyond the pole.
  QTest::newRow("CSV with lat and lon") << "cities.csv" << "1 of 5 nodes has no position and is not drawn" << 4 << 4;
}

void HeadlessTest::opensARealNetworkWithNoOption() {
  // The picture shows the placed nodes framed, and the run says what it left out.
  QFETCH(QString, file);
  QFETCH(QString, remark);
  QFETCH(int, fewestGroups);
  QFETCH(int, mostGroups);
  QVERIFY(dir.isValid());
  if (!QFileInfo(file).isAbsolute()) {
    file = dir.filePath(file);
    QFile csv(file);
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("id,name,lat,lon\n1,Dublin,53.35,-6.26\n2,Vienna,48.21,16.37\n3,Helsinki,60.17,24.94\n"
              "4,Seville,37.39,-5.98\n5,Nowhere,123.4,10.0\n");
  }
  const QString out = dir.filePath(QFileInfo(file).completeBaseName() + ".png");
  const apptest::OrvelRun run = apptest::runOrvel({"--screenshot", out, "--size", "960x640", file});
  QVERIFY2(run.ok(), qPrintable(run.report()));
  QVERIFY2(run.err.contains("orvel: " + QFileInfo(file).fileName() + ": " + remark + "\n"), qPrintable(run.report()));
  QImage image;
  QVERIFY(image.load(out, "PNG"));
  image = image.convertToFormat(QImage::Format_RGB32);
  const QVector<QPointF> blobs = nodeBlobs(image);
  QVERIFY2(blobs.size() >= fewestGroups && blobs.size() <= mostGroups,
           qPrintable(QString("%1 groups of node pixels (%2)").arg(blobs.size()).arg(out)));
  const QRectF box = boxOf(blobs);
  QVERIFY2(box.width() > image.width() * 0.4 || box.height() > image.height() * 0.4,
           qPrintable(QString("the nodes span %1 x %2 pixels (%3)").arg(box.width()).arg(box.height()).arg(out)));
}

void HeadlessTest::placesByTheNamedProperties() {
  // Coordinates under names the view would not guess: the command line names them. Oslo is
  // the northernmost, Lisbon the westernmost, Athens the easternmost; taken the wrong way
  // round, Oslo would be the easternmost.
  QVERIFY(dir.isValid());
  const QString file = dir.filePath("named.graphml");
  QVERIFY(writeGraphML(file, {{"Oslo", {{"north", 59.91}, {"east", 10.75}}},
                              {"Lisbon", {{"north", 38.72}, {"east", -9.14}}},
                              {"Athens", {{"north", 37.98}, {"east", 23.73}}},
                              {"Warsaw", {{"north", 52.23}, {"east", 21.01}}}}));
  const QString out = dir.filePath("named.png");
  const apptest::OrvelRun run = apptest::runOrvel({"--screenshot", out, "--size", "640x480", "--latitude", "north", "--longitude", "east", file});
  QVERIFY2(run.ok(), qPrintable(run.report()));
  QImage image;
  QVERIFY(image.load(out, "PNG"));
  image = image.convertToFormat(QImage::Format_RGB32);
  const QVector<QPointF> blobs = nodeBlobs(image);
  QVERIFY2(blobs.size() == 4, qPrintable(QString("%1 groups of node pixels (%2)").arg(blobs.size()).arg(out)));
  auto byX = std::minmax_element(blobs.begin(), blobs.end(), [](auto& a, auto& b) { return a.x() < b.x(); });
  auto byY = std::minmax_element(blobs.begin(), blobs.end(), [](auto& a, auto& b) { return a.y() < b.y(); });
  // Oslo top; Lisbon left; Athens right and bottom; the four spread over the picture.
  const QPointF oslo = *byY.first, lisbon = *byX.first, athens = *byX.second;
  QVERIFY2(oslo != athens && lisbon != oslo, qPrintable(out));
  QCOMPARE(*byY.second, athens);
  QVERIFY2(athens.x() - lisbon.x() > image.width() / 3, qPrintable(out));
}

void HeadlessTest::placesByGeocodedAddresses() {
  // A town name that the gazetteer knows in several countries, one it knows once and one it
  // does not know: the picture is made, the first place of the ambiguous name is taken, and
  // both the ambiguous and the unknown names are told.
  QVERIFY(dir.isValid());
  const QString file = dir.filePath("addresses.graphml");
  QVERIFY(writeGraphML(file, {{"a", {{"town", "Paris"}}}, {"b", {{"town", "Reykjavik"}}},
                              {"c", {{"town", "Qqxzv Nowhere"}}}}));
  const QString out = dir.filePath("addresses.png");
  const apptest::OrvelRun run = apptest::runOrvel({"--screenshot", out, "--size", "640x480", "--address", "town", file});
  QVERIFY2(run.ok(), qPrintable(run.report()));
  QVERIFY2(run.err.contains(QRegularExpression("the address \"Paris\" has \\d+ places; (the first|the nearest to the places found), \"[^\"]+\", was taken")),
           qPrintable(run.report()));
  QVERIFY2(run.err.contains("no place was found for the address \"Qqxzv Nowhere\""), qPrintable(run.report()));
  QImage image;
  QVERIFY(image.load(out, "PNG"));
  image = image.convertToFormat(QImage::Format_RGB32);
  // Paris and Reykjavik, where the map is framed on them.
  const QVector<QPointF> blobs = nodeBlobs(image);
  QVERIFY2(blobs.size() >= 2, qPrintable(QString("%1 groups of node pixels (%2)").arg(blobs.size()).arg(out)));
}

void HeadlessTest::onlineTilesCarryTheirCreditIntoThePicture() {
  // Online tiles from a tile server of the test's own on the loopback address (flat grey
  // tiles), with and without their credit: the credit shows at the picture's lower right.
  QVERIFY(dir.isValid());
  QImage flat(256, 256, QImage::Format_RGB32);
  flat.fill(QColor(90, 140, 90));
  QByteArray tile;
  QBuffer buffer(&tile);
  buffer.open(QIODevice::WriteOnly);
  flat.save(&buffer, "PNG");
  testing::LoopbackServer server([&tile](const testing::HttpRequest&) {
    testing::HttpResponse r;
    r.contentType = "image/png";
    r.body = tile;
    return r;
  });
  const QString templateUrl = server.base() + "/{z}/{x}/{y}.png";
  const QString sample = QStringLiteral(ORVEL_SOURCE_DIR "/data/samples/european-capitals.graphml");
  auto picture = [&](const QString& name, const QStringList& extra) {
    const QString out = dir.filePath(name);
    const apptest::OrvelRun run = apptest::runOrvel(QStringList{"--screenshot", out, "--size", "640x400", "--map-tiles", templateUrl,
                                               "--tile-cache", "off"} + extra + QStringList{sample},
                                   120000, QString(), true);
    QImage image;
    if (!run.ok() || !image.load(out, "PNG")) qWarning("%s", qPrintable(run.report()));
    return image.convertToFormat(QImage::Format_RGB32);
  };
  const QImage plain = picture("tiles.png", {});
  const QImage credited = picture("credited.png", {"--map-tiles-attribution", "Tiles of the test's own server"});
  QVERIFY(!plain.isNull() && !credited.isNull());
  QVERIFY2(!server.requests.isEmpty(), "no tile was asked for");
  // The tiles are the server's: the map's middle is their grey-green.
  const QRgb middle = plain.pixel(plain.width() / 2 + 7, 40);
  QVERIFY2(qAbs(qRed(middle) - 90) < 12 && qAbs(qGreen(middle) - 140) < 12, qPrintable(dir.filePath("tiles.png")));
  // The credit: pixels of the lower right corner differ, nowhere else outside the nodes.
  int corner = 0, elsewhere = 0;
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x) {
      if (plain.pixel(x, y) == credited.pixel(x, y)) continue;
      (x > plain.width() - 260 && y > plain.height() - 24 ? corner : elsewhere) += 1;
    }
  QVERIFY2(corner > 200, qPrintable(QString("%1 pixels of the credit (%2)").arg(corner).arg(dir.filePath("credited.png"))));
  QVERIFY2(elsewhere < corner / 4, qPrintable(QString("%1 pixels differ elsewhere").arg(elsewhere)));
}

QTEST_GUILESS_MAIN(HeadlessTest)
#include "HeadlessTest.moc"
