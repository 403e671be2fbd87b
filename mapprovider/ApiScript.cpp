/*
 * Assembles the map script from text embedded as Qt resources and a configuration object made from
 * the settings. The resource text is read on the first call and then shared by later ones, while
 * the URLs and the credit are worked out anew for each call to text().
 */
#include "mapprovider/ApiScript.h"

#include "mapprovider/Settings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>

namespace mapprovider {

namespace {

// The classes in the order they need each other.
const char* const sources[] = {
    "namespace.js", "WebMercator.js", "LatLng.js", "Point.js", "LatLngBounds.js", "MapTypeId.js",
    "GeocoderStatus.js", "MapCanvasProjection.js", "OverlayView.js", "MapTypeControl.js",
    "Map.js", "Geocoder.js"};

QByteArray readResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QByteArray();
  return file.readAll();
}

struct Parts {
  QByteArray leaflet;
  QByteArray css;
  QByteArray classes;
  bool complete = false;
};

// The resources are read once, and a failed read is not tried again. Callers use the reference
// after the lock is released, which works because nothing writes to cached after the first call.
const Parts& parts() {
  static QMutex mutex;
  static Parts cached;
  static bool loaded = false;
  QMutexLocker lock(&mutex);
  if (!loaded) {
    loaded = true;
    cached.leaflet = readResource(QStringLiteral(":/mapprovider/leaflet/leaflet.js"));
    cached.css = readResource(QStringLiteral(":/mapprovider/leaflet/leaflet.css"));
    cached.complete = !cached.leaflet.isEmpty() && !cached.css.isEmpty();
    for (const char* name : sources) {
      const QByteArray text = readResource(QStringLiteral(":/mapprovider/js/") + QLatin1String(name));
      if (text.isEmpty())
        cached.complete = false;
      // The leading line break keeps this marker off the last line of the file before it.
      cached.classes += "\n// ---- " + QByteArray(name) + "\n" + text;
    }
  }
  return cached;
}

QString providerBase(const Settings& settings) {
  return QStringLiteral("https://") + settings.providerHost();
}

} // namespace

QString ApiScript::tileUrlTemplate(const Settings& settings) {
  return providerBase(settings) + QStringLiteral("/maps/vt/{type}/{z}/{x}/{y}.png");
}

QString ApiScript::geocodeUrl(const Settings& settings) {
  return providerBase(settings) + QStringLiteral("/maps/api/geocode/json");
}

QByteArray ApiScript::text(const Settings& settings) {
  const Parts& p = parts();
  // One missing or empty source withholds the whole script, so a page gets no partial API.
  if (!p.complete)
    return QByteArray();
  QJsonObject config;
  config.insert(QStringLiteral("tileUrl"), tileUrlTemplate(settings));
  config.insert(QStringLiteral("geocodeUrl"), geocodeUrl(settings));
  config.insert(QStringLiteral("css"), QString::fromUtf8(p.css));
  // the online tiles' credit, shown as text at the map's lower right (never read as markup)
  config.insert(QStringLiteral("attribution"),
                settings.onlineTileUrlTemplate().isEmpty() ? QString() : settings.tileAttribution());
  QByteArray script;
  script.reserve(p.leaflet.size() + p.classes.size() + p.css.size() + 512);
  script += "/* Offline map scripting API. Maps drawn from Natural Earth (public domain); places from\n"
            " * GeoNames (CC BY 4.0, geonames.org); countries from countries-list (MIT); Leaflet below. */\n";
  script += p.leaflet;
  // The semicolon ends Leaflet's last statement; without it, the bracket that follows could be
  // read as a call on that statement's value.
  script += "\n;(function (L, provider) {\n'use strict';\n";
  script += p.classes;
  // noConflict() gives window.L back its earlier value and returns Leaflet, which the classes then
  // reach through the parameter L.
  script += "\n})(window.L.noConflict(), ";
  // JSON serves here as a JavaScript object literal, and toJson() escapes the quotes and line
  // breaks of the style sheet.
  script += QJsonDocument(config).toJson(QJsonDocument::Compact);
  script += ");\n";
  return script;
}

} // namespace mapprovider
