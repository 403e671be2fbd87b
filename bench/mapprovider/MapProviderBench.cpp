// Figures of the offline map provider:
//   tiles       ms per tile (median and worst) over a zoom 0-12 sweep, for each map type,
//               drawn anew (no cache), and the cost of the PNG the provider serves
//   geocoder    lookups per second over the gazetteer's own names
//   projection  the cost of one projection call from C++ (an evaluateJavaScript round trip)
//               in a real page on the provider
// Targets: a tile under 10 ms median, a lookup under 20 us, a projection call under 0.2 ms.
// Needs a display for the projection figure (run under xvfb-run); the others run anywhere.

#include "mapprovider/Gazetteer.h"
#include "mapprovider/NetworkAccessManager.h"
#include "mapprovider/Settings.h"
#include "mapprovider/TileRenderer.h"
#include "mapprovider/TileVectors.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QTextStream>
#include <QTimer>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace mapprovider;

namespace {

// Runs four measurements in turn and writes their figures as text to one shared stream: reading
// the data, drawing tiles, looking up addresses, and calling into a web page. The first builds its
// own vectors and gazetteer from the embedded resources, so its times don't depend on what the
// others have loaded. The tile section draws the list that the sweep builds for every map type and
// sums up the times as medians. Targets are printed beside the figures but not compared with them,
// so the exit code is 0 however slow a run is.
QTextStream out(stdout);

// Takes its vector by value so that the sort leaves the caller's order alone; benchTiles still
// pairs times with tiles by index after asking for a median. An even count gives the upper of the
// two middle values: 1, 2, 3, 4 gives 3.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Tile {
  int z, x, y;
};

// Up to 3 x 3 tiles around each of a few places at every zoom from 0 to 12: cities, coasts,
// open sea and ice, so that the sweep sees dense and empty tiles alike.
std::vector<Tile> sweep() {
  // Latitude and longitude in degrees. The row formula below diverges at the poles, so a place
  // added here must stay clear of 90 and -90.
  const double places[][2] = {{48.8566, 2.3522}, {40.7128, -74.006},  {35.6762, 139.6503}, {-33.8688, 151.2093},
                              {-22.9068, -43.1729}, {30.0444, 31.2357}, {55.7558, 37.6173}, {0.0, -160.0},
                              {30.0, -40.0},     {-80.0, 0.0},        {64.9631, -19.0208}, {1.3521, 103.8198}};
  std::vector<Tile> tiles;
  for (int z = 0; z <= 12; ++z) {
    // The map is n tiles wide and n high, 32 at zoom 5.
    const int n = 1 << z;
    for (const auto& p : places) {
      // Web Mercator: longitude maps linearly to columns, latitude through the logarithm to rows
      // counted from the north. For 48.8566, 2.3522 at zoom 5, the column is 182.3522 / 360 * 32 =
      // 16.2, so 16, and the row is 0.344 * 32 = 11.01, so 11.
      const double s = std::sin(p[0] * M_PI / 180);
      const int cx = int((p[1] + 180) / 360 * n);
      const int cy = int((0.5 - std::log((1 + s) / (1 - s)) / (4 * M_PI)) * n);
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = cx + dx, y = cy + dy;
          // Neighbours past the edge are dropped, not wrapped round; at zoom 0 the eight around
          // the only tile all fall outside.
          if (!TileRenderer::isValidTile(z, x, y))
            continue;
          // At low zooms the places share tiles, and repeats would weigh on the medians. A linear
          // search will do, as 12 places, 13 zooms and 9 tiles give at most 1,404 entries.
          bool seen = false;
          for (const Tile& t : tiles)
            seen = seen || (t.z == z && t.x == x && t.y == y);
          if (!seen)
            tiles.push_back({z, x, y});
        }
    }
  }
  return tiles;
}

// A resource that cannot be opened gives an empty array, the same as an empty one.
QByteArray resource(const char* path) {
  QFile file(QString::fromLatin1(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// How long the embedded data takes to read, once per process.
void benchLoading() {
  QElapsedTimer timer;
  timer.start();
  const TileVectors vectors(resource(":/mapprovider/resources/tiles.bin"));
  const double vectorMs = timer.nsecsElapsed() / 1e6;
  timer.restart();
  const Gazetteer gazetteer(resource(":/mapprovider/resources/gazetteer.bin"));
  const double gazetteerMs = timer.nsecsElapsed() / 1e6;
  timer.restart();
  // The same tile is drawn twice: the first draw also pays for one-off preparation, the second
  // only for drawing. Their difference is printed as the cost of the place names, so any other
  // first-use work counts in it too.
  TileRenderer renderer(&vectors, &gazetteer);
  renderer.renderUncached(MapType::RoadMap, 5, 16, 11);
  const double firstNamedMs = timer.nsecsElapsed() / 1e6;
  timer.restart();
  renderer.renderUncached(MapType::RoadMap, 5, 16, 11);
  const double againMs = timer.nsecsElapsed() / 1e6;
  out << "Reading the embedded data (once per process, on a worker thread while the page loads):\n"
      << "  tile vectors " << QString::number(vectorMs, 'f', 0) << " ms, gazetteer "
      << QString::number(gazetteerMs, 'f', 0) << " ms, place names for the tiles "
      << QString::number(firstNamedMs - againMs, 'f', 0) << " ms\n";
  // Shows these figures before the long tile sweep starts.
  out.flush();
}

void benchTiles() {
  TileRenderer renderer;
  const std::vector<Tile> tiles = sweep();
  // Read the vectors, the satellite colours and the place names before timing.
  for (MapType type : {MapType::RoadMap, MapType::Satellite, MapType::Hybrid, MapType::Terrain})
    renderer.renderUncached(type, 3, 4, 2);
  out << "Tiles: " << tiles.size() << " tiles per map type over zooms 0-12, drawn anew each time\n";
  out << "  type        median ms   worst ms   (worst z/x/y)     png median ms\n";
  for (MapType type : {MapType::RoadMap, MapType::Satellite, MapType::Hybrid, MapType::Terrain}) {
    // One entry per tile, in the order of the sweep; the grouping by zoom below relies on it.
    std::vector<double> times, encodes;
    double worst = 0;
    Tile worstTile{0, 0, 0};
    for (const Tile& t : tiles) {
      QElapsedTimer timer;
      timer.start();
      const QImage image = renderer.renderUncached(type, t.z, t.x, t.y);
      const double ms = timer.nsecsElapsed() / 1e6;
      times.push_back(ms);
      if (ms > worst) {
        worst = ms;
        worstTile = t;
      }
      // Encoding is timed apart from drawing, and includes the conversion to RGB32. For PNG, Qt
      // reads the quality as a compression setting: a higher number compresses less.
      timer.restart();
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      image.convertToFormat(QImage::Format_RGB32).save(&buffer, "PNG", 80);
      encodes.push_back(timer.nsecsElapsed() / 1e6);
    }
    // A field width stays in force until it is changed, so it goes back to 0 before the tile's
    // name.
    out << "  " << mapTypeId(type).leftJustified(10) << qSetFieldWidth(11) << QString::number(median(times), 'f', 2)
        << QString::number(worst, 'f', 2) << qSetFieldWidth(0) << "   (" << QStringLiteral("%1/%2/%3)").arg(worstTile.z).arg(worstTile.x).arg(worstTile.y).leftJustified(17)
        << QString::number(median(encodes), 'f', 2) << qSetFieldWidth(0) << "\n";
    // One bucket for each zoom from 0 to 12; a wider range in the sweep needs more buckets here
    // and a longer loop below.
    std::vector<double> perZoom[13];
    for (size_t i = 0; i < tiles.size(); ++i)
      perZoom[tiles[i].z].push_back(times[i]);
    out << "    median by zoom:";
    for (int z = 0; z <= 12; ++z)
      out << " " << z << ":" << QString::number(median(perZoom[z]), 'f', 1);
    out << "\n";
  }
  out << "  target: median under 10 ms\n";
  out.flush();
}

void benchGeocoder() {
  const Gazetteer& g = Gazetteer::shared();
  QStringList names, withCountry;
  // Both lists are built before the clock starts, so formatting the addresses is not part of a
  // lookup's time.
  for (int i = 0; i < g.records().size(); ++i) {
    names << g.records()[i].name;
    withCountry << g.formattedAddress(i);
  }
  out << "Geocoder: " << names.size() << " places, each looked up by its own name\n";
  for (const auto& run : {std::make_pair(QStringLiteral("name alone"), &names),
                          std::make_pair(QStringLiteral("formatted address"), &withCountry)}) {
    int found = 0;
    QElapsedTimer timer;
    timer.start();
    for (const QString& address : *run.second)
      found += g.geocode(address).status == QLatin1String("OK") ? 1 : 0;
    // Seconds for the whole list: 50,000 lookups in 0.5 s print as 100,000 lookups/s and 10 us
    // each.
    const double s = timer.nsecsElapsed() / 1e9;
    out << "  " << run.first.leftJustified(18) << QString::number(run.second->size() / s, 'f', 0) << " lookups/s, "
        << QString::number(s * 1e6 / run.second->size(), 'f', 2) << " us per lookup, " << found << " found\n";
  }
  out << "  target: a lookup under 20 us\n";
  out.flush();
}

// The page the map page widget shows, reduced to what the projection calls need.
const char* const page =
    "<html><head>"
    "<script type=\"text/javascript\" src=\"https://%1/maps/api/js?sensor=false\"></script>"
    "<script type=\"text/javascript\">"
    "var map; var mapProjectionAccessor;"
    "function MapProjectionAccessor(map) { this.setMap(map); }"
    "MapProjectionAccessor.prototype = new google.maps.OverlayView();"
    "MapProjectionAccessor.prototype.onAdd = function() {};"
    "MapProjectionAccessor.prototype.onRemove = function() {};"
    "MapProjectionAccessor.prototype.draw = function() {};"
    "MapProjectionAccessor.prototype.getPixelPositionOnScreenForLatLng = function(lat, lng) {"
    "  return this.getProjection().fromLatLngToContainerPixel(new google.maps.LatLng(lat, lng)).toString(); };"
    "MapProjectionAccessor.prototype.getLatLngForPixelPosition = function(x, y) {"
    "  return this.getProjection().fromContainerPixelToLatLng(new google.maps.Point(x, y)).toString(); };"
    "function init(lat, lng) {"
    "  map = new google.maps.Map(document.getElementById('map_canvas'), {zoom: 5,"
    "    center: new google.maps.LatLng(lat, lng), disableDefaultUI: true,"
    "    mapTypeId: google.maps.MapTypeId.ROADMAP});"
    "  mapProjectionAccessor = new MapProjectionAccessor(map); }"
    "</script></head><body style=\"margin:0px; padding:0px;\">"
    "<div id=\"map_canvas\" style=\"width:100%; height:100%\"></div></body></html>";

void benchProjection() {
  if (QGuiApplication::platformName() == QLatin1String("offscreen") ||
      QGuiApplication::platformName() == QLatin1String("minimal")) {
    out << "Projection: skipped (needs a display; run under xvfb-run)\n";
    return;
  }
  QWebView view;
  // Set before the page gets its HTML, so that the request for the map script goes through the
  // provider.
  view.page()->setNetworkAccessManager(new NetworkAccessManager(view.page()));
  view.resize(1024, 768);
  view.show();
  QWebFrame* frame = view.page()->mainFrame();
  // Only %1 is replaced; the per cent signs in the page's styles have no digit after them and stay
  // as they are.
  frame->setHtml(QString::fromLatin1(page).arg(Settings::global().providerHost()));
  QEventLoop loop;
  // The script loads asynchronously, so the event loop has to run before init can be called. The
  // wait is a fixed 1.5 s, not tied to a load signal.
  QTimer::singleShot(1500, &loop, &QEventLoop::quit);
  loop.exec();
  frame->evaluateJavaScript(QStringLiteral("init(44.8084000, -0.5968050)"));
  // Without a map the call throws in the page and comes back as an invalid value, which ends the
  // section before it times failing calls.
  if (!frame->evaluateJavaScript(QStringLiteral("map.getZoom();")).isValid()) {
    out << "Projection: the page has no map\n";
    return;
  }
  const int n = 5000;
  // Runs parallel to the names below. The last statement does no map work, so its row shows the
  // bare cost of a round trip to compare the others with.
  const QString statements[] = {QStringLiteral("mapProjectionAccessor.getPixelPositionOnScreenForLatLng(%1, %2);"),
                                QStringLiteral("mapProjectionAccessor.getLatLngForPixelPosition(%1, %2);"),
                                QStringLiteral("map.getBounds().getSouthWest().toString();"),
                                QStringLiteral("1;")};
  const char* names[] = {"LatLng to pixel", "pixel to LatLng", "getBounds corner", "empty statement"};
  out << "Projection: " << n << " evaluateJavaScript calls each, 1024 x 768 page\n";
  for (int s = 0; s < 4; ++s) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < n; ++i) {
      // Arguments vary from call to call: i = 23 asks for latitude 41.5 and longitude -2. Pixels
      // stay within the 1024 x 768 view. Only the first two statements have placeholders, and
      // filling them in counts in their time.
      QString statement = statements[s];
      if (s == 0)
        statement = statement.arg(40 + i % 10 * 0.5).arg(-3 + i % 7 * 0.5);
      else if (s == 1)
        statement = statement.arg(i % 1024).arg(i % 768);
      frame->evaluateJavaScript(statement);
    }
    out << "  " << QString::fromLatin1(names[s]).leftJustified(18)
        << QString::number(timer.nsecsElapsed() / 1e6 / n, 'f', 4) << " ms per call\n";
  }
  out << "  target: a projection call under 0.2 ms\n";
}

} // namespace

// The application object comes first because the web view and the platform name need it. The
// section that may be skipped for want of a display runs last.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchLoading();
  benchTiles();
  benchGeocoder();
  benchProjection();
  return 0;
}
