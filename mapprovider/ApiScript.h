#pragma once

#include <QByteArray>
#include <QString>

namespace mapprovider {

class Settings;

// The map scripting API served at /maps/api/js: Leaflet, then the google.maps classes of
// the js/ folder wrapped in one function that receives Leaflet and the provider's
// configuration (its tile and geocoding URLs on the provider host, Leaflet's style sheet).
class ApiScript {
public:
  // The script for pages of the given settings. Empty when the embedded sources are missing.
  static QByteArray text(const Settings& settings);
  // The tile URL template the page uses: https://HOST/maps/vt/{type}/{z}/{x}/{y}.png.
  static QString tileUrlTemplate(const Settings& settings);
  // https://HOST/maps/api/geocode/json
  static QString geocodeUrl(const Settings& settings);
};

} // namespace mapprovider
