#pragma once
// What every interactor of the geographic view shares: the one view it works in and the
// credit line it reports.

#include <string>

// True exactly for the geographic view's plug-in name (same bytes, same length).
bool isGeoViewName(const std::string& viewName);

// The author line of every interactor of the view.
std::string geoViewInteractorsAuthor();
