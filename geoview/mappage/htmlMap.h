#pragma once
// The map page: one HTML document with an inline script, loaded once into the map page widget.

#include <QString>

namespace orv {

// The page text; "%MAP_API_HOST%" stands for the host of the map scripting API's endpoint.
extern const QString htmlMap;

// The page text for the given API host (a bare host name, such as "maps.example.org").
// A host that is not a plain host name (letters, digits, '.', '-', ':' and a port) is refused
// and the page falls back to the built-in offline provider, so that a setting can never
// inject markup into the page.
QString mapPageHtml(const QString& apiHost);

}  // namespace orv
