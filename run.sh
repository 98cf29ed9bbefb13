#!/usr/bin/env bash
# Sets up, builds and starts the program with the given arguments. With an
# .ocl script as argument the program runs that script in batch mode.
# Without arguments and without a display it runs the demo (samples/demo.ocl)
# in batch mode in a copy of samples/ under build/demo and says where the
# grid, the 2D plot file and the PNG of the map were written; with a display
# it opens the program.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"

bash "$root/scripts/setup"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target orvane16 ov15to16converter ov_tables

if [ "$#" -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  demo="$root/build/demo"
  rm -rf "$demo"
  mkdir -p "$demo"
  cp "$root/samples/demo.ocl" "$root/samples/Survey.ovDat" "$demo/"
  echo "No display: running the demo script $demo/demo.ocl in batch mode ..."
  status=0
  "$root/build/bin/orvane16" "$demo/demo.ocl" || status=$?
  for file in Demo_Elevation.OvGrd Demo_Map.Ov2D Demo_Map.png; do
    if [ -f "$demo/$file" ]; then
      case "$file" in
        *.OvGrd) what="grid" ;;
        *.Ov2D) what="2D plot file" ;;
        *) what="PNG of the map" ;;
      esac
      echo "The $what was written to $demo/$file"
    else
      echo "Not written: $demo/$file"
      status=1
    fi
  done
  exit "$status"
fi

exec "$root/build/bin/orvane16" "$@"
