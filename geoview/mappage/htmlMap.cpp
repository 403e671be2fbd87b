#include "geoview/mappage/htmlMap.h"

#include <QRegularExpression>

#include "mapprovider/Settings.h"

namespace orv {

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
}

function setMapBounds(latLngArray) {
  var latLngBounds = new google.maps.LatLngBounds();
  for (var i = 0; i < latLngArray.length; ++i) {
    latLngBounds.extend(latLngArray[i]);
  }
  map.setCenter(latLngBounds.getCenter());
  map.fitBounds(latLngBounds);
}

function geocodeResult(results, status) {
  if (status == google.maps.GeocoderStatus.OK) {
    geocoder.results = results;
  }
  geocoder.done = true;
  geocoder.requestStatus = status;
}

function codeAddress(address) {
  geocoder.done = false;
  geocoder.results = null;
  geocoder.geocode({'address': address}, geocodeResult);
}

function geocodingDone() {
  return geocoder.done;
}

function getGeocodingStatus() {
  var s = geocoder.requestStatus;
  if (s == google.maps.GeocoderStatus.OK) return "OK";
  if (s == google.maps.GeocoderStatus.UNKNOWN_ERROR) return "UNKNOWN_ERROR";
  if (s == google.maps.GeocoderStatus.OVER_QUERY_LIMIT) return "OVER_QUERY_LIMIT";
  if (s == google.maps.GeocoderStatus.REQUEST_DENIED) return "REQUEST_DENIED";
  if (s == google.maps.GeocoderStatus.INVALID_REQUEST) return "INVALID_REQUEST";
  if (s == google.maps.GeocoderStatus.ZERO_RESULTS) return "ZERO_RESULTS";
  if (s == google.maps.GeocoderStatus.ERROR) return "ERROR";
}

function getGeocodingNumberOfResults() {
  if (geocoder.results) return geocoder.results.length;
  return 0;
}

function getGeocodingResultAddress(idx) {
  if (geocoder.results) return geocoder.results[idx].formatted_address.toString();
  return null;
}

function getGeocodingResultLatLng(idx) {
  if (geocoder.results) return geocoder.results[idx].geometry.location.toString();
  return null;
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
  static const QRegularExpression plainHost(QStringLiteral("^[A-Za-z0-9.-]+(:[0-9]{1,5})?$"));
  const QString host = plainHost.match(apiHost).hasMatch() ? apiHost : mapprovider::Settings::defaultProviderHost();
  QString page = htmlMap;
  page.replace(QStringLiteral("%MAP_API_HOST%"), host);
  return page;
}

}  // namespace orv
