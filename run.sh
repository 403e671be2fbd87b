#!/usr/bin/env bash
# Installs what is missing, builds, and opens the European capitals sample in the
# geographic view over the offline map.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh
sample=data/samples/european-capitals.graphml
if [ -x build/bin/orvel ] && [ -f "$sample" ]; then
  exec build/bin/orvel "$sample" "$@"
fi
echo "The host application or the sample graph is not built yet; what exists was built and its tests can be run with ./test.sh."
