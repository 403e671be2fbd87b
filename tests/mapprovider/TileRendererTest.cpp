// Tiles drawn from the embedded Natural Earth vectors (public domain): land where land is,
// water where water is, for every map type, and no band across the map from rings that cross
// the 180th meridian.

#include "mapprovider/TileRenderer.h"
#include "mapprovider/TileVectors.h"

#include <QtTest>
#include <cmath>

using mapprovider::MapType;
using mapprovider::TileRenderer;

namespace {

struct TilePixel {
  int x, y;    // tile
  int px, py;  // pixel in it
};

TilePixel locate(double lat, double lng, int zoom) {
  const double n = std::pow(2.0, zoom);
  const double s = std::sin(lat * M_PI / 180);
  const double wx = (lng + 180) / 360 * n * 256;
  const double wy = (0.5 - std::log((1 + s) / (1 - s)) / (4 * M_PI)) * n * 256;
  return {int(wx / 256), int(wy / 256), int(wx) % 256, int(wy) % 256};
}

// Water is clearly blue in every look; land (green, tan, light grey, ice) is not.
bool isWater(QRgb c) { return qBlue(c) - qRed(c) > 30; }

// Most of the 5 x 5 pixels around a pixel, so that a border line or a name does not decide.
bool mostlyWater(const QImage& tile, int px, int py) {
  int water = 0, total = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const int x = qBound(0, px + dx, 255), y = qBound(0, py + dy, 255);
      water += isWater(tile.pixel(x, y));
      ++total;
    }
  return water * 2 > total;
}

const MapType allTypes[] = {MapType::RoadMap, MapType::Satellite, MapType::Hybrid, MapType::Terrain};

} // namespace

class TileRendererTest : public QObject {
  Q_OBJECT
  TileRenderer renderer;

private slots:
  void initTestCase() { QVERIFY2(!mapprovider::TileVectors::shared().isEmpty(), "the tile vectors did not load"); }

  void landAndWater_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<bool>("land");
    QTest::addColumn<int>("fromZoom");  // small features are checked where they are a few pixels wide
    QTest::newRow("Sahara") << 23.0 << 10.0 << true << 2;
    QTest::newRow("central Australia") << -25.0 << 133.0 << true << 2;
    QTest::newRow("Amazonia") << -5.0 << -62.0 << true << 2;
    QTest::newRow("Siberia") << 62.0 << 100.0 << true << 2;
    QTest::newRow("Chukotka near 180") << 66.0 << 175.0 << true << 2;
    QTest::newRow("Chukotka east of 180") << 65.5 << -175.0 << true << 2;
    QTest::newRow("Fiji's Vanua Levu") << -16.5 << 179.3 << true << 8;
    QTest::newRow("Antarctica") << -80.0 << 0.0 << true << 2;
    QTest::newRow("Greenland") << 72.0 << -40.0 << true << 2;
    QTest::newRow("mid-Atlantic") << 30.0 << -40.0 << false << 2;
    QTest::newRow("Pacific") << 0.0 << -150.0 << false << 2;
    QTest::newRow("Indian Ocean") << -30.0 << 80.0 << false << 2;
    QTest::newRow("Mediterranean") << 35.0 << 18.0 << false << 2;
    QTest::newRow("Caspian Sea, a hole in the land") << 42.0 << 50.5 << false << 5;
    QTest::newRow("Bering Sea") << 58.0 << -178.0 << false << 2;
  }
  void landAndWater() {
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(bool, land);
    QFETCH(int, fromZoom);
    for (int zoom : {2, 5, 8})
      if (zoom >= fromZoom)
      for (MapType type : allTypes) {
        const TilePixel at = locate(latitude, longitude, zoom);
        const QImage tile = renderer.render(type, zoom, at.x, at.y);
        QCOMPARE(tile.size(), QSize(256, 256));
        QVERIFY2(mostlyWater(tile, at.px, at.py) != land,
                 qPrintable(QStringLiteral("%1 at zoom %2").arg(mapprovider::mapTypeId(type)).arg(zoom)));
      }
  }

  // Rings that cross the 180th meridian, drawn flat without being cut there, become bands of
  // land across the whole width of the map.
  void noBandsAcrossTheMap_data() {
    QTest::addColumn<double>("latitude");
    QTest::newRow("equator") << 0.0;
    QTest::newRow("Fiji's latitude") << -17.0;
    QTest::newRow("Aleutians' latitude") << 52.5;
    QTest::newRow("Antarctic coast") << -70.0;
  }
  void noBandsAcrossTheMap() {
    QFETCH(double, latitude);
    // across the Pacific, where these latitudes cross open sea, at zoom 3
    int land = 0, samples = 0;
    for (double lng = -165; lng <= -125; lng += 0.5) {
      const TilePixel at = locate(latitude < -60 ? -60.5 : latitude, lng, 3);
      const QImage tile = renderer.render(MapType::RoadMap, 3, at.x, at.y);
      land += !isWater(tile.pixel(at.px, at.py));
      ++samples;
    }
    QVERIFY2(land * 10 < samples, qPrintable(QStringLiteral("%1 of %2 samples are land").arg(land).arg(samples)));
  }

  // Neighbouring tiles continue each other: the same land and water on both sides of an edge
  // (on the satellite map, where no name crosses an edge). A coastline that crosses the edge
  // aslant makes a pixel or two differ; a gap or an offset along the edge makes long runs.
  void tilesMeetAtTheirEdges_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("Europe, zoom 4") << 4 << 8 << 5;
    QTest::newRow("Denmark, zoom 7") << 7 << 68 << 39;
    QTest::newRow("Greek islands, zoom 9") << 9 << 290 << 197;
    QTest::newRow("Fiji, zoom 6, across 180") << 6 << 63 << 34;
  }
  void tilesMeetAtTheirEdges() {
    QFETCH(int, zoom);
    QFETCH(int, x);
    QFETCH(int, y);
    const QImage left = renderer.render(MapType::Satellite, zoom, x, y);
    const QImage right = renderer.render(MapType::Satellite, zoom, (x + 1) % (1 << zoom), y);
    const QImage below = renderer.render(MapType::Satellite, zoom, x, y + 1);
    int longest = 0, runRight = 0, runBelow = 0;
    for (int i = 0; i < 256; ++i) {
      runRight = isWater(left.pixel(255, i)) != isWater(right.pixel(0, i)) ? runRight + 1 : 0;
      runBelow = isWater(left.pixel(i, 255)) != isWater(below.pixel(i, 0)) ? runBelow + 1 : 0;
      longest = qMax(longest, qMax(runRight, runBelow));
    }
    QVERIFY2(longest <= 4, qPrintable(QStringLiteral("%1 edge pixels in a row change between land and water").arg(longest)));
  }

  void typesLookDifferent() {
    const QImage road = renderer.render(MapType::RoadMap, 3, 4, 2);
    for (MapType other : {MapType::Satellite, MapType::Hybrid, MapType::Terrain})
      QVERIFY(renderer.render(other, 3, 4, 2) != road);
    QVERIFY(renderer.render(MapType::Satellite, 3, 4, 2) != renderer.render(MapType::Hybrid, 3, 4, 2));
  }

  void placeNames() {
    // Paris at zoom 6: named on the road map and the hybrid map, not on the satellite map
    const TilePixel at = locate(48.8566, 2.3522, 6);
    QRect name(at.px + 4, at.py - 8, 40, 16);
    name = name.intersected(QRect(0, 0, 256, 256));
    auto darkPixels = [&](const QImage& tile) {
      int n = 0;
      for (int y = name.top(); y <= name.bottom(); ++y)
        for (int x = name.left(); x <= name.right(); ++x)
          n += qGray(tile.pixel(x, y)) < 110;
      return n;
    };
    auto lightPixels = [&](const QImage& tile) {
      int n = 0;
      for (int y = name.top(); y <= name.bottom(); ++y)
        for (int x = name.left(); x <= name.right(); ++x)
          n += qGray(tile.pixel(x, y)) > 200;
      return n;
    };
    QVERIFY(darkPixels(renderer.render(MapType::RoadMap, 6, at.x, at.y)) > 20);
    QVERIFY(lightPixels(renderer.render(MapType::Hybrid, 6, at.x, at.y)) > 20);
    QCOMPARE(lightPixels(renderer.render(MapType::Satellite, 6, at.x, at.y)), 0);
  }

  void tileCoordinates_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("valid");
    QTest::newRow("whole world") << 0 << 0 << 0 << true;
    QTest::newRow("last of zoom 3") << 3 << 7 << 7 << true;
    QTest::newRow("beyond zoom 3") << 3 << 8 << 0 << false;
    QTest::newRow("negative") << 2 << -1 << 0 << false;
    QTest::newRow("deepest zoom") << 20 << 530000 << 360000 << true;
    QTest::newRow("too deep") << 21 << 0 << 0 << false;
  }
  void tileCoordinates() {
    QFETCH(int, zoom);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, valid);
    QCOMPARE(TileRenderer::isValidTile(zoom, x, y), valid);
    QCOMPARE(renderer.render(MapType::RoadMap, zoom, x, y).isNull(), !valid);
    QCOMPARE(renderer.renderPng(MapType::RoadMap, zoom, x, y).isEmpty(), !valid);
  }

  void pngIsTheTile() {
    const QByteArray png = renderer.renderPng(MapType::Terrain, 4, 8, 5);
    QImage decoded;
    QVERIFY(decoded.loadFromData(png, "PNG"));
    QCOMPARE(decoded.convertToFormat(QImage::Format_RGB32),
             renderer.render(MapType::Terrain, 4, 8, 5).convertToFormat(QImage::Format_RGB32));
    // cached: the same bytes again, and what a fresh drawing gives
    QCOMPARE(renderer.renderPng(MapType::Terrain, 4, 8, 5), png);
    QCOMPARE(renderer.renderUncached(MapType::Terrain, 4, 8, 5), renderer.render(MapType::Terrain, 4, 8, 5));
    renderer.setCacheCapacity(0, 0);
    QCOMPARE(renderer.renderPng(MapType::Terrain, 4, 8, 5), png);
    renderer.setCacheCapacity(256, 1024);
  }

  void withoutVectorsAllIsWater() {
    const mapprovider::TileVectors none;
    TileRenderer bare(&none);
    const TilePixel at = locate(23.0, 10.0, 4);
    QVERIFY(isWater(bare.render(MapType::RoadMap, 4, at.x, at.y).pixel(at.px, at.py)));
    QVERIFY(mapprovider::TileVectors(QByteArray("GVTV\x01", 5)).isEmpty());
    QVERIFY(mapprovider::TileVectors(qCompress(QByteArray("GVTV\x01\x01\x00\x10\x05", 9))).isEmpty());
  }
};

QTEST_MAIN(TileRendererTest)
#include "TileRendererTest.moc"
