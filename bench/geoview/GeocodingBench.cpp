// A whole address run as a user sees it: 1,000 unambiguous addresses geocoded through the map
// page and the offline geocoder, with the run's event processing after each node.
// Needs a display (run it under scripts/with-display.sh).

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <cstdio>

#include "geoview/mappage/GoogleMaps.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "mapprovider/Gazetteer.h"
#include "orvel/core/Graph.h"
#include "orvel/core/StringProperty.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int wanted = 1000;

  // The most populous places whose formatted address names exactly one place.
  const mapprovider::Gazetteer& gazetteer = mapprovider::Gazetteer::shared();
  QStringList addresses;
  for (int i = 0; i < gazetteer.records().size() && addresses.size() < wanted; ++i) {
    const QString address = gazetteer.formattedAddress(i);
    const mapprovider::GeocodeResult r = gazetteer.geocode(address);
    if (r.status == "OK" && r.results.size() == 1 && !addresses.contains(address)) addresses << address;
  }

  orv::Graph graph;
  auto* property = graph.getLocalProperty<orv::StringProperty>("address");
  for (const QString& a : addresses) property->setNodeValue(graph.addNode(), a.toStdString());

  orv::GoogleMapsView view(nullptr);
  view.setupUi();
  orv::GoogleMapsGraphicsView* scene = view.getGoogleMapsGraphicsView();
  scene->resize(1024, 768);
  scene->show();
  view.setGraph(&graph);

  // The floor: the same requests one after the other, without the run around them.
  QElapsedTimer floorTimer;
  floorTimer.start();
  std::pair<double, double> position;
  for (const QString& a : addresses) scene->getGoogleMaps()->getLatLngForAddress(a, position, true);
  const double floorSeconds = floorTimer.nsecsElapsed() / 1e9;

  QElapsedTimer timer;
  timer.start();
  scene->createLayoutWithAddresses("address", false);
  const double seconds = timer.nsecsElapsed() / 1e9;
  const std::size_t placed = scene->getNodeLatLng().size();
  std::printf("address run: %d unambiguous addresses, %zu placed, %.2f s\n", int(addresses.size()), placed, seconds);
  std::printf("  %.0f addresses per second   target > 200\n", addresses.size() / seconds);
  std::printf("  the same requests alone: %.2f s (%.0f per second); the run costs %.2fx that\n", floorSeconds,
              addresses.size() / floorSeconds, seconds / floorSeconds);
  delete scene;
  return placed == std::size_t(addresses.size()) ? 0 : 1;
}
