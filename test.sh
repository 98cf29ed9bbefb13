#!/usr/bin/env bash
# Sets up, builds and runs every test. Widgets run off screen, OpenGL under
# xvfb-run, database tests against a throw-away PostgreSQL cluster.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/setup

# Module folders are libraries on tiers: an include between two folders in
# both directions fails here, before the build spends time on it.
python3 scripts/check_include_cycles
# Top folders are tiers too: a newcomer opening src/ sees the architecture, so
# two top folders whose modules include each other fail here.
python3 scripts/check_include_cycles --top-folders
# Engines take their options as typed values from their commands: a file
# outside commands/, ui/ and render/ that reads the settings store fails
# here unless the check's list names it with its reason.
python3 scripts/check_engine_settings
# Engines report through the progress and message procedures and leave
# questions to their windows: a message box or question outside ui/ and
# render/ fails here unless the check's list allows it, with its reason.
python3 scripts/check_engine_messages

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"

export QT_QPA_PLATFORM=offscreen
ctest_cmd=(ctest --test-dir build --output-on-failure -j"$jobs")

# pg_virtualenv starts a private cluster, exports PGHOST/PGPORT/PGUSER/
# PGPASSWORD/PGDATABASE for the command and removes the cluster afterwards.
if command -v pg_virtualenv >/dev/null 2>&1; then
  OV_PG_TESTS=1 pg_virtualenv -t -o 'fsync=off' xvfb-run -a "${ctest_cmd[@]}"
else
  xvfb-run -a "${ctest_cmd[@]}"
fi
