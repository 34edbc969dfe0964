#!/usr/bin/env bash
# Runs the offscreen tests of a build beside CPU load, as on a machine busy
# with other builds: BUSY processes that only spin (by default twice as many
# as there are cores) run while ctest runs with JOBS jobs (by default as many
# as there are cores). The busy processes are ended by their process ids when
# the run ends, however it ends. Prints the time of the run, the load and
# ctest's own summary; the exit status is ctest's.
#
#   scripts/test-under-load.sh [build folder] [ctest arguments...]
#
# Not part of the test command: a measure of how the tests stand up to load.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
busy=${BUSY:-$((2 * $(nproc)))}
jobs=${JOBS:-$(nproc)}
[ -f "$build/CTestTestfile.cmake" ] || { echo "no build in $build (build it first)" >&2; exit 2; }

pids=()
stop_busy() {
    if [ ${#pids[@]} -gt 0 ]; then
        kill "${pids[@]}" 2>/dev/null || true
        wait "${pids[@]}" 2>/dev/null || true
    fi
}
trap stop_busy EXIT
for _ in $(seq "$busy"); do
    sh -c 'while :; do :; done' &
    pids+=($!)
done

echo "load beside the tests: $busy busy processes on $(nproc) cores; ctest -j $jobs"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(date +%s)
status=0
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" -LE desktop "$@") || status=$?
end=$(date +%s)
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "offscreen tests beside load: $((end - start)) s, ctest exit status $status"
exit "$status"
