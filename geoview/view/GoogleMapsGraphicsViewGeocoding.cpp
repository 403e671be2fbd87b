// The address run: each node's address geocoded through the map page, with progress, cancel,
// pauses after refusals, and the user's choices for ambiguous addresses.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGraphicsScene>
#include <QTimeLine>
#include <set>
#include <vector>

#include "geoview/geolocation/AddressSelectionDialog.h"
#include "geoview/geolocation/GeocodingReview.h"
#include "geoview/geolocation/ProgressWidgetGraphicsProxy.h"
#include "geoview/mappage/GoogleMaps.h"
#include "geoview/projection/places.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/StringProperty.h"
#include "orvel/gui/userMessages.h"

namespace orv {

namespace {

constexpr int refusalPauseMs = 3500;
// Each change of the overlay repaints the whole view (map and drawing), which costs far more than
// a request to the offline geocoder; the overlay is brought up to date at most this often, and
// always before anything that waits on the user or pauses.
constexpr int overlayRefreshMs = 40;
// A second pass entry refused this many times in a row is left without a position.
constexpr int secondPassAttempts = 10;

// Holds observers for the run and releases them however the run ends.
struct ObserverHold {
  ObserverHold() { Observable::holdObservers(); }
  ~ObserverHold() { Observable::unholdObservers(); }
};

// The pause after a refused request, with every kind of event processed meanwhile.
void pauseAfterRefusal() {
  QTimeLine pause(refusalPauseMs);
  QEventLoop wait;
  QObject::connect(&pause, &QTimeLine::finished, &wait, &QEventLoop::quit);
  pause.start();
  wait.exec();
}

// The double property of that name, created when missing; null, with a warning shown once per
// run, when a property of that name has another type: positions are then not stored in it.
DoubleProperty* coordinateProperty(Graph* g, const std::string& name, bool& warned) {
  auto* p = g->getLocalProperty<DoubleProperty>(name);
  if (!p && !warned) {
    warned = true;
    showUserMessage(MessageLevel::Warning, QStringLiteral("Geolocalisation"),
                    QStringLiteral("The graph already has a property named \"%1\" that does not hold numbers, so the "
                                   "positions found are not stored in it.")
                        .arg(QString::fromStdString(name)));
  }
  return p;
}

std::string unquoted(std::string address) {
  if (address.size() >= 1 && address.front() == '"' && address.back() == '"')
    address = address.size() >= 2 ? address.substr(1, address.size() - 2) : std::string();
  return address;
}

}  // namespace

void GoogleMapsGraphicsView::createLayoutWithAddresses(const std::string& addressPropertyName,
                                                       bool createLatAndLngProperties) {
  // One run at a time: a second one would share the table and the flags with the first.
  if (geocodingActive || !graph) return;
  // The run processes events, so the scene view may be destroyed meanwhile: after each event
  // processing it asks the guard, and returns at once, touching nothing, once the view is gone.
  AddressRunGuard run(this);
  nodeLatLng.clear();
  latitudeProperty.clear();
  longitudeProperty.clear();
  ObserverHold hold;

  auto* addresses = dynamic_cast<StringProperty*>(graph->getProperty(addressPropertyName));
  if (!addresses) return;
  DoubleProperty* latitudes = nullptr;
  DoubleProperty* longitudes = nullptr;
  if (createLatAndLngProperties) {
    bool warned = false;
    latitudes = coordinateProperty(graph, "latitude", warned);
    longitudes = coordinateProperty(graph, "longitude", warned);
    if (!run.sceneAlive()) return;
    // The user's later moves of these nodes go where their positions are kept.
    latitudeProperty = latitudes && longitudes ? "latitude" : "";
    longitudeProperty = latitudes && longitudes ? "longitude" : "";
  }
  auto store = [&](node n, const std::pair<double, double>& position) {
    nodeLatLng[n] = position;
    if (latitudes) latitudes->setNodeValue(n, position.first);
    if (longitudes) longitudes->setNodeValue(n, position.second);
  };

  std::vector<node> nodes;
  nodes.reserve(graph->numberOfNodes());
  for (node each : graph->nodes()) nodes.push_back(each);
  const int n = static_cast<int>(nodes.size());
  progressProxy->frameColor = Qt::green;
  progressProxy->setProgress(0, n);
  const QRectF box = progressProxy->sceneBoundingRect();
  progressProxy->setPos(width() / 2 - box.width() * 0.5, height() / 2 - box.height() * 0.5);
  progressProxy->setVisible(true);

  // First pass: every node in order; ambiguous addresses are put aside for the second pass.
  // What is not placed is listed once at the end of the run (not after a stop request: the
  // view is going away).
  std::vector<UnplacedAddress> unplaced;
  bool warningsSilenced = false;
  auto leaveUnplaced = [&](node each, const QString& text, const char* reason) {
    unplaced.push_back({each.id, text, QString::fromLatin1(reason)});
  };
  std::vector<std::pair<node, std::string>> deferred;
  std::pair<double, double> position(0.0, 0.0);
  std::size_t next = 0;
  int counter = 0;
  bool advance = true;
  node current;
  QString comment;
  QElapsedTimer sinceRefresh;
  sinceRefresh.start();
  auto refreshOverlay = [&](bool now) {
    if (!now && sinceRefresh.elapsed() < overlayRefreshMs) return;
    progressProxy->setProgress(counter, n);
    progressProxy->setComment(comment);
    sinceRefresh.restart();
  };
  while (true) {
    if (advance && next >= nodes.size()) break;
    if (progressProxy->cancelRequested() || run.stopRequested()) break;
    if (advance) {
      current = nodes[next++];
      ++counter;
    }
    advance = true;
    if (!graph->isElement(current)) continue;  // deleted while the run processed events
    const std::string address = unquoted(addresses->getNodeValue(current));
    if (address.empty()) continue;
    const QString text = QString::fromUtf8(address.c_str(), int(address.size()));
    comment = QStringLiteral("Retrieving latitude and longitude for address : \n") + text;
    refreshOverlay(false);
    if (!nodeLatLng.count(current)) {
      const std::string status = googleMaps->getLatLngForAddress(text, position, true);
      if (!run.sceneAlive()) return;
      if (status == "OK") {
        store(current, position);
      } else if (status == "MULTIPLE_RESULTS") {
        deferred.emplace_back(current, address);
      } else if (status == "ZERO_RESULTS") {
        leaveUnplaced(current, text, "not found");
        if (!warningsSilenced) {
          refreshOverlay(true);
          progressProxy->setVisible(false);
          warnAddressNotFound(text, &warningsSilenced);
          if (!run.sceneAlive()) return;
          progressProxy->setVisible(true);
        }
      } else {
        refreshOverlay(true);
        progressProxy->frameColor = Qt::red;
        progressProxy->setComment(QStringLiteral("Geocoding requests limit reached. \n Waiting 3,5 seconds ..."));
        scene()->update(QRectF());
        pauseAfterRefusal();
        if (!run.sceneAlive()) return;
        progressProxy->frameColor = Qt::green;
        advance = false;
      }
    }
    QCoreApplication::processEvents();
    if (!run.sceneAlive()) return;
  }
  refreshOverlay(true);
  progressProxy->setVisible(false);

  // Second pass: the user picks among the results of each ambiguous address. A refused request
  // is retried after a pause, with the overlay and its Cancel button shown meanwhile, and at most
  // secondPassAttempts times; a stop request (the view closing) ends the pass too.
  // Where nobody can choose, the places found in the first pass tell which of several is meant.
  {
    std::vector<LatLng> found;
    found.reserve(nodeLatLng.size());
    for (const auto& entry : nodeLatLng) found.push_back(entry.second);
    LatLng centre;
    if (sphericalCentre(found, centre)) googleMaps->setGeocodingContext(centre);
  }
  struct ContextEnd {
    GoogleMaps* maps;
    ~ContextEnd() { maps->clearGeocodingContext(); }
  } contextEnd{googleMaps};
  std::map<std::string, std::pair<double, double>> remembered;
  std::set<std::string> rememberedSkips;
  bool cancelled = false;
  std::size_t i = 0;
  for (; i < deferred.size() && !run.stopRequested() && !cancelled; ++i) {
    const node entryNode = deferred[i].first;
    const std::string& address = deferred[i].second;
    if (!graph->isElement(entryNode)) continue;
    const QString text = QString::fromUtf8(address.c_str(), int(address.size()));
    auto cached = remembered.find(address);
    if (cached != remembered.end()) {
      store(entryNode, cached->second);
      continue;
    }
    if (rememberedSkips.count(address)) {
      leaveUnplaced(entryNode, text, "skipped");
      continue;
    }
    bool placed = false, skipped = false;
    for (int attempt = 0; attempt < secondPassAttempts; ++attempt) {
      const std::string status = googleMaps->getLatLngForAddress(text, position, false);
      if (!run.sceneAlive()) return;
      if (status == "OK") {
        store(entryNode, position);
        if (addressDialog->rememberAddressChoice()) remembered[address] = position;
        placed = true;
        break;
      }
      if (status == "SKIPPED") {
        if (addressDialog->rememberAddressChoice()) rememberedSkips.insert(address);
        skipped = true;
        break;
      }
      progressProxy->frameColor = Qt::red;
      progressProxy->setComment(QStringLiteral("Geocoding requests limit reached. \n Waiting 3,5 seconds ..."));
      progressProxy->setVisible(true);
      pauseAfterRefusal();
      if (!run.sceneAlive()) return;
      cancelled = progressProxy->cancelRequested() || run.stopRequested();
      progressProxy->setVisible(false);
      progressProxy->frameColor = Qt::green;
      if (cancelled) break;
    }
    if (!placed) leaveUnplaced(entryNode, text, skipped ? "skipped" : "refused by the geocoder");
  }
  if (run.stopRequested()) return;
  // what the pass did not reach, after a Cancel
  for (; i < deferred.size(); ++i)
    if (graph->isElement(deferred[i].first))
      leaveUnplaced(deferred[i].first, QString::fromStdString(deferred[i].second), "skipped");
  showGeocodingReview(unplaced);
}

}  // namespace orv
