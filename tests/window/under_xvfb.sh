#!/usr/bin/env bash
# Runs a windowed test program on a virtual display with Mesa's software renderer:
#   under_xvfb.sh PROGRAM [ARGS...]
# Exits 77 (a skip for CTest) when xvfb-run is missing.
set -euo pipefail
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "skipped: xvfb-run is missing (install xvfb and xauth: scripts/setup)"
  exit 77
fi
export LIBGL_ALWAYS_SOFTWARE=1
# Two rasteriser threads: the machine is shared, and the test pictures are small.
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
# No desktop session bus on a virtual display.
export DBUS_SESSION_BUS_ADDRESS=disabled:
# In the sanitizer build the X and Mesa libraries keep a few hundred bytes for the life of the
# process, in stacks the leak checker cannot unwind (so no suppression can name them): leak
# checking is off for the windowed programs only; every other address and undefined-behaviour
# check stays on, and the game's own code is leak-checked by all the other tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
exec xvfb-run -a -s "-screen 0 1280x720x24" "$@"
