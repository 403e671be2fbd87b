#!/usr/bin/env bash
# Runs a command under a virtual X display of its own, so that tests which move the pointer or
# take the focus never disturb each other when they run in parallel. Xvfb picks a free display
# number itself (-displayfd), so parallel starts cannot collide.
set -u
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
server=$!
for _ in $(seq 200); do
  [ -s "$dir/display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$dir/display" ]; then
  echo "could not start a virtual display:" >&2
  cat "$dir/xvfb.log" >&2
  rm -rf "$dir"
  exit 1
fi
# Qt wants a private runtime folder; one that lives as long as the display will do.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  mkdir -m 700 "$dir/runtime"
  export XDG_RUNTIME_DIR="$dir/runtime"
fi
DISPLAY=":$(cat "$dir/display")" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$dir"
exit $status
