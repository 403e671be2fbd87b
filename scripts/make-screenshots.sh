#!/usr/bin/env bash
# Regenerates the README's pictures in docs/: the European capitals sample in each of the six
# view types, the airports sample styled by its properties, and a real network file opened with no
# option, taken by the host application's headless mode over the offline map.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
mkdir -p docs
sample=data/samples/european-capitals.graphml
for type in RoadMap Satellite Terrain Hybrid Polygon Globe; do
  out="docs/view-$(echo "$type" | tr '[:upper:]' '[:lower:]').png"
  # The view type box stays in these pictures: it names the type shown.
  scripts/with-display.sh build/bin/orvel --screenshot "$out" --size 960x640 --with-controls --view-type "$type" "$sample"
  echo "wrote $out"
done
out=docs/style-a-network.png
scripts/with-display.sh build/bin/orvel --screenshot "$out" --size 1280x800 --color-by degree --size-by degree \
  --label-by city data/samples/world-airports.graphml
echo "wrote $out"
out=docs/open-your-own-network.png
scripts/with-display.sh build/bin/orvel --screenshot "$out" --size 960x640 data/samples/Geant2012.graphml
echo "wrote $out"
out=docs/edges-great-circles.png
scripts/with-display.sh build/bin/orvel --screenshot "$out" --size 1280x640 --size-by degree --label-by city --no-legend \
  data/samples/world-airports.graphml
echo "wrote $out"
