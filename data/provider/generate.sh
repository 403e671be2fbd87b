#!/usr/bin/env bash
# Regenerates the offline map provider's embedded data in mapprovider/resources/.
set -euo pipefail
cd "$(dirname "$0")/../.."
node data/provider/make-tile-vectors.js
node data/provider/make-gazetteer.js
node data/provider/make-satellite.js
