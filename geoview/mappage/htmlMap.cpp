/*
 * Holds the map page as a template and makes the page for a given API host from it. The loaded
 * page has no map yet: init has to run first, since it creates the map, the projection accessor
 * and the geocoder that the statements work on. Geocoding is asynchronous: codeAddress returns at
 * once, the callback stores the answer in fields added to the geocoder object, and the reading
 * functions are polled for it.
 */
#include "geoview/mappage/htmlMap.h"

#include <QRegularExpression>

#include "mapprovider/Settings.h"

namespace orv {

// The API script tag must stay ahead of the inline script, which uses google.maps while it loads
// to set up the accessor's prototype. The accessor is an overlay that draws nothing; it exists
// because an overlay gives access to the map's projection, for converting between pixels and
// coordinates. codeAddress clears the results before asking, so after a refusal geocodingDone is
// true while the count is 0, and only the status tells why. Status constants are translated to
// fixed names, which C++ compares as text; one not listed gives undefined.
const QString htmlMap = QStringLiteral(R"HTML(<html>
<head>
<script type="text/javascript" src="https://%MAP_API_HOST%/maps/api/js?sensor=false"></script>
<script type="text/javascript">
var map;
var mapProjectionAccessor;
var geocoder;
var mapBounds;

function MapProjectionAccessor(map) {
  this.setMap(map);
}
MapProjectionAccessor.prototype = new google.maps.OverlayView();
MapProjectionAccessor.prototype.onAdd = function() {};
MapProjectionAccessor.prototype.onRemove = function() {};
MapProjectionAccessor.prototype.draw = function() {};
MapProjectionAccessor.prototype.getPixelPositionOnScreenForLatLng = function(lat, lng) {
  var latLng = new google.maps.LatLng(lat, lng);
  return this.getProjection().fromLatLngToContainerPixel(latLng).toString();
};
MapProjectionAccessor.prototype.getLatLngForPixelPosition = function(x, y) {
  var point = new google.maps.Point(x, y);
  return this.getProjection().fromContainerPixelToLatLng(point).toString();
};

function init(lat, lng) {
  var options = {
    zoom: 5,
    center: new google.maps.LatLng(lat, lng),
    mapTypeControl: false,
    mapTypeControlOptions: {style: google.maps.MapTypeControlStyle.DROPDOWN_MENU},
    disableDefaultUI: true,
    mapTypeId: google.maps.MapTypeId.ROADMAP
  };
  map = new google.maps.Map(document.getElementById("map_canvas"), options);
  mapProjectionAccessor = new MapProjectionAccessor(map);
  geocoder = new google.maps.Geocoder();
  geocoder.results = null;
  geocoder.done = false;
  geocoder.requestStatus = null;
  geocoder.request = 0;
}

function setMapBounds(latLngArray) {
  var latLngBounds = new google.maps.LatLngBounds();
  for (var i = 0; i < latLngArray.length; ++i) {
    latLngBounds.extend(latLngArray[i]);
  }
  map.setCenter(latLngBounds.getCenter());
  map.fitBounds(latLngBounds);
}

// Every request gets a number, and the page keeps the answer of the last request started only:
// the answer of a request given up on, arriving late, is dropped rather than taken for the
// next request's. The reading functions take the number (without it they read the last
// request's state as it stands) and answer for that request only, once its callback has run.
function geocodeResult(results, status, request) {
  if (request !== undefined && request !== geocoder.request) return;
  if (status == google.maps.GeocoderStatus.OK) {
    geocoder.results = results;
  }
  geocoder.done = true;
  geocoder.requestStatus = status;
}

function codeAddress(address) {
  var request = ++geocoder.request;
  geocoder.done = false;
  geocoder.results = null;
  geocoder.geocode({'address': address}, function(results, status) {
    geocodeResult(results, status, request);
  });
  return request;
}

function geocodingAnswered(request) {
  return request === undefined || (request === geocoder.request && geocoder.done);
}

function geocodingDone(request) {
  return geocoder.done && geocodingAnswered(request);
}

function getGeocodingStatus(request) {
  if (!geocodingAnswered(request)) return;
  var s = geocoder.requestStatus, S = google.maps.GeocoderStatus;
  if (s == S.OK) return "OK";
  if (s == S.UNKNOWN_ERROR) return "UNKNOWN_ERROR";
  if (s == S.OVER_QUERY_LIMIT) return "OVER_QUERY_LIMIT";
  if (s == S.REQUEST_DENIED) return "REQUEST_DENIED";
  if (s == S.INVALID_REQUEST) return "INVALID_REQUEST";
  if (s == S.ZERO_RESULTS) return "ZERO_RESULTS";
  if (s == S.ERROR) return "ERROR";
}

function getGeocodingNumberOfResults(request) {
  return geocodingAnswered(request) && geocoder.results ? geocoder.results.length : 0;
}

function getGeocodingResultAddress(idx, request) {
  return geocodingAnswered(request) && geocoder.results ? geocoder.results[idx].formatted_address.toString() : null;
}

function getGeocodingResultLatLng(idx, request) {
  return geocodingAnswered(request) && geocoder.results ? geocoder.results[idx].geometry.location.toString() : null;
}

// False while tiles of the shown map are on their way; true without a map, or when the map
// does not tell.
function tilesLoaded() {
  return !map || typeof map.tilesLoaded !== "function" || map.tilesLoaded() !== false;
}

function switchToSatelliteView() {
  map.setMapTypeId(google.maps.MapTypeId.SATELLITE);
}
function switchToRoadMapView() {
  map.setMapTypeId(google.maps.MapTypeId.ROADMAP);
}
function switchToHybridView() {
  map.setMapTypeId(google.maps.MapTypeId.HYBRID);
}
function switchToTerrainView() {
  map.setMapTypeId(google.maps.MapTypeId.TERRAIN);
}
</script>
</head>
<body style="margin:0px; padding:0px;">
<div id="map_canvas" style="width:100%; height:100%"></div>
</body>
</html>
)HTML");

QString mapPageHtml(const QString& apiHost) {
  // Static, so the pattern is compiled on the first call only. "maps.example.org:8080" passes;
  // "maps.example.org/x" fails on the slash, and an empty host fails because at least one
  // character is needed.
  static const QRegularExpression plainHost(QStringLiteral("^[A-Za-z0-9.-]+(:[0-9]{1,5})?$"));
  // A refused host is replaced without a message, so a caller that wants to tell the user has to
  // compare the hosts itself.
  const QString host = plainHost.match(apiHost).hasMatch() ? apiHost : mapprovider::Settings::defaultProviderHost();
  // Works on a copy: the shared template must keep its placeholder for the next call, which may
  // name another host.
  QString page = htmlMap;
  page.replace(QStringLiteral("%MAP_API_HOST%"), host);
  return page;
}

}  // namespace orv
