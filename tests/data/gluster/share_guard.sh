#!/usr/bin/env bash
# The guard of one run of the shared-folder test: a process of its own that
# outlives the run's script. share_test.sh starts it in a session of its own
# and leaves it to init, so that neither a signal to the script's process group
# nor CTest ending the script's processes at its timeout reaches it.
#
# While the script runs, the guard watches the time: when the run's <seconds>
# have gone by, it writes "out-of-time" into the run's folder and asks the
# script to end (SIGTERM), and the processes the script waits for as well, so
# that the script says it ran out of time and cleans up. When the script is
# gone, however it ended, the guard stops whatever of the run is still there
# (share_stop_run) and ends. A SIGTERM to the guard while the script still runs
# ends the guard alone.
#
# Usage: share_guard.sh <script pid> <script start time> <run folder> <seconds>
set -u
pid=$1
start=$2
run=$3
seconds=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=share_runs.sh
. "$here/share_runs.sh"
cd /
echo $$ >"$run/guard"

script_runs() { [ "$(share_process_start "$pid")" = "$start" ]; }

stop() {
  trap '' TERM INT HUP
  script_runs && exit 0
  share_stop_run "$run"
  exit 0
}
trap stop TERM INT HUP

deadline=$(($(date +%s) + seconds))
told=no
while script_runs; do
  if [ $told = no ] && [ "$(date +%s)" -ge "$deadline" ]; then
    told=yes
    echo "$seconds" >"$run/out-of-time"
    kill -TERM "$pid" 2>/dev/null
    # A script waits for the command in front of it before it takes the
    # signal: its children are asked to end too.
    kill -TERM $(pgrep -P "$pid") 2>/dev/null
  fi
  sleep 0.5 &
  wait $!
done
stop
