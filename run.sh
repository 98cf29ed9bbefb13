#!/usr/bin/env bash
# Sets up, builds and starts the program with the given arguments. With an
# .ocl script as argument the program runs that script in batch mode.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"

bash "$root/scripts/setup"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target orvane16 ov_tables

exec "$root/build/bin/orvane16" "$@"
