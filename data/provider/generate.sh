#!/usr/bin/env bash
# Regenerates the offline map provider's embedded data in mapprovider/resources/.
# The region names come from Debian's libgeonames (package libgeonames-dev).
set -euo pipefail
cd "$(dirname "$0")/../.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cc data/provider/dump-region-names.c -o "$scratch/dump-region-names" $(pkg-config --cflags --libs geonames)
"$scratch/dump-region-names" > "$scratch/regions.tsv"
node data/provider/make-tile-vectors.js
node data/provider/make-gazetteer.js "$scratch/regions.tsv"
node data/provider/make-satellite.js
node data/provider/make-accuracy-sets.js "$scratch/regions.tsv"
