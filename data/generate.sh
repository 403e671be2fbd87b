#!/bin/sh
# Regenerates every generated data file of data/ and the plug-in's embedded resources from the
# npm packages of package-lock.json and the OpenFlights files in ../shared/data. The results are
# committed, so a normal build never runs this; running it again changes nothing.
set -eu
cd "$(dirname "$0")/.."

if [ ! -d node_modules/world-atlas ]; then
  echo "generate.sh: node_modules is missing; install the npm packages first (npm ci)" >&2
  exit 1
fi

mkdir -p geoview/resources data/samples
node data/make-world-map.js geoview/resources/MAPAGR4.txt
node data/make-world-countries.js geoview/resources/world-countries.geojson
node data/make-planisphere.js geoview/resources/planisphere.jpg
node data/make-help-icon.js geoview/resources/help-contents.png
node data/make-samples.js data/samples
