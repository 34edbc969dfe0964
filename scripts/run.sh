#!/usr/bin/env bash
# Installs what is missing, builds the program, stages a program folder and a
# data folder inside the build tree and starts the program from there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build=${VUDI_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"
if [ ! -x "$build/stage/program/vudi" ]; then
  echo "The program is not built yet: the launcher and the application library do not exist in this checkout." >&2
  exit 1
fi
exec "$build/stage/start.sh" "$@"
