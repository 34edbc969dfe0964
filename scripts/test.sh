#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: offscreen,
# and the tests labelled "desktop" once more on screens of their own with a
# window manager (scripts/on-desktop.sh). Arguments go to that ctest run.
#
# Then the offscreen suites run once more, built in a second build folder with
# AddressSanitizer and UndefinedBehaviorSanitizer (-DVUDI_SANITIZE=ON, Debug),
# so that a memory fault or undefined behaviour fails the run: above all in the
# code that reads other people's files (tables and indexes, expressions, the
# settings files, templates, the registry store), but in the windows as well.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build=${VUDI_BUILD_DIR:-$root/build}
jobs=$(nproc)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$jobs"
export QT_QPA_PLATFORM=offscreen
(cd "$build" && ctest --output-on-failure -j "$jobs" "$@")

san=${VUDI_SANITIZE_BUILD_DIR:-$root/build-san}
cmake -S "$root" -B "$san" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVUDI_SANITIZE=ON
cmake --build "$san" -j "$jobs"
# Qt keeps some memory to the end by design, so leaks are not reported; UBSan
# stops the test at its first report, so that it fails.
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Every offscreen test runs; left out are the GlusterFS tests (label
# "gluster": a cluster of their own on a fixed port) and the desktop runs,
# which the plain run has made.
(cd "$san" && ctest --output-on-failure -j "$jobs" -LE '^(desktop|gluster)$')
