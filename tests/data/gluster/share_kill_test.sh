#!/usr/bin/env bash
# Runs of the shared-folder test that are killed, and what they leave behind.
#
#   share_kill_test.sh killed <share_test.sh arguments...>
#     - a glusterd that is no run's is refused with the test's message and
#       left running;
#     - a run is started in a process group of its own; once its volume is
#       mounted on both workstations and a workstation works, a second run
#       beside it is refused and leaves the first one as it is; then the whole
#       process group of the first run is killed (SIGKILL), and within a minute
#       nothing of it is left: no process, no mount, no folder;
#     - a run given 20 s says that it ran out of its time, and leaves nothing;
#     - one more run is started and killed the same way together with its guard:
#       its glusterd, brick, fuse clients and mounts stay behind for the next
#       run (test_gluster_share), which must stop them and pass.
#   share_kill_test.sh left
#     nothing of any run of the test is left (no process naming a run's
#     folder, no mount in one, no such folder, no volume's run-time folder)
#     and no glusterd answers; what is found is named, stopped and the check
#     fails.
#
# Every run it starts is a child of this script (in a process group of its
# own) and has its guard, so that ending this script ends them too.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=share_runs.sh
. "$here/share_runs.sh"
mode=$1
shift

say() { echo "[kill] $* (at $SECONDS s)"; }
die() {
  echo "[kill] FAILED: $*" >&2
  exit 1
}
refusal="another glusterd is running; stop it first"
short=20 # seconds for a run that is to run out of its time

# Prints the folder of a run from its output, once it has made its volume.
run_folder() { # <log>
  sed -n 's|^\[share\] volume vudishare[0-9]* on .*:\('"${share_base//./\\.}"'[A-Za-z0-9]\{6\}\)/brick$|\1|p' "$1"
}

# Starts a run in a process group of its own; its output goes to <log>.
start_run() { # <log> <share_test.sh arguments...>
  local log=$1
  shift
  setsid bash "$here/share_test.sh" "$@" >"$log" 2>&1 &
  run_pid=$!
  runs+=("$run_pid")
}

# Waits until the run's volume is mounted on both workstations and the first
# workstation works; prints the run's folder.
wait_working() { # <pid> <log>
  local folder="" end=$((SECONDS + 120))
  while [ $SECONDS -lt $end ]; do
    share_process_start "$1" >/dev/null || { sed 's/^/    /' "$2" >&2; die "the run ended before it was killed"; }
    [ -n "$folder" ] || folder=$(run_folder "$2")
    if [ -n "$folder" ] && grep -F "[share] two workstations:" "$2" >/dev/null && [ -e "$folder/sync-solo/go" ]; then
      echo "$folder"
      return 0
    fi
    sleep 0.1
  done
  sed 's/^/    /' "$2" >&2
  die "the run does not get its volume mounted in 120 s"
}

# The glusterd of a run, by the volume file it was started with.
run_glusterd() { # <folder>
  local pid
  for pid in $(share_run_processes "$1"); do
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = glusterd ] && echo "$pid" && return 0
  done
  return 1
}

# True when nothing of any run is left (a guard that is ending is given a few
# seconds).
nothing_left() {
  local end=$((SECONDS + 10))
  while [ $SECONDS -lt $end ]; do
    [ -z "$(share_runs)" ] && ! compgen -G "$share_volumes/vudishare*" >/dev/null && return 0
    sleep 0.1
  done
  return 1
}

describe_runs() {
  local run vol found=()
  for run in $(share_runs); do found+=("$run: $(share_describe_run "$run")"); done
  for vol in "$share_volumes"/vudishare*; do [ -e "$vol" ] && found+=("$vol"); done
  printf "%s; " "${found[@]}"
}

# Runs the test beside something that holds glusterd's port: it must be
# refused at once.
refused_beside() { # <what runs beside> <share_test.sh arguments...>
  local what=$1 out rc=0
  shift
  out=$(timeout 120 bash "$here/share_test.sh" "$@" 2>&1) || rc=$?
  [ $rc != 0 ] && grep -F "$refusal" <<<"$out" >/dev/null || {
    sed 's/^/    /' <<<"$out" >&2
    die "a run beside $what is not refused with \"$refusal\" (exit status $rc)"
  }
}

case "$mode" in
  killed)
    [ "$(id -u)" = 0 ] || die "needs root (glusterd and FUSE mounts)"
    work=$(mktemp -d /var/tmp/vudi-kill-test.XXXXXX)
    runs=()
    finish() {
      local rc=$?
      set +e
      for pid in "${runs[@]}"; do kill -KILL -- "-$pid" 2>/dev/null; done
      [ -n "${other:-}" ] && share_stop_run "$other"
      [ -n "${other_guard:-}" ] && kill -TERM "$other_guard" 2>/dev/null
      rm -rf "$work"
      exit $rc
    }
    trap finish EXIT
    trap 'exit 143' TERM INT

    # ---- a glusterd that is no run's
    other=$(mktemp -d /var/tmp/vudi-other-glusterd.XXXXXX)
    (setsid bash "$here/share_guard.sh" $$ "$(share_process_start $$)" "$other" 600 </dev/null >/dev/null 2>&1 &)
    mkdir -p "$other/glusterd"
    cat >"$other/glusterd.vol" <<EOF
volume management
    type mgmt/glusterd
    option working-directory $other/glusterd
    option transport-type socket
    option transport.socket.listen-port 24007
    option event-threads 1
end-volume
EOF
    glusterd -f "$other/glusterd.vol" -p "$other/glusterd.pid" -l "$other/glusterd.log" || die "glusterd does not start"
    end=$((SECONDS + 30))
    while [ $SECONDS -lt $end ]; do
      gluster --mode=script pool list >/dev/null 2>&1 && break
      sleep 0.1
    done
    gluster --mode=script pool list >/dev/null 2>&1 || die "the other glusterd does not answer"
    other_pid=$(cat "$other/glusterd.pid")
    other_start=$(share_process_start "$other_pid") || die "the other glusterd does not run"
    refused_beside "a glusterd that is no run's" "$@"
    [ "$(share_process_start "$other_pid")" = "$other_start" ] || die "the run stopped a glusterd that is no run's"
    gluster --mode=script pool list >/dev/null 2>&1 || die "the other glusterd no longer answers"
    say "a glusterd that is no run's is refused and left running"
    share_stop_run "$other"
    other_guard=$(cat "$other/guard" 2>/dev/null) || true
    other=
    [ -n "$other_guard" ] && kill -TERM "$other_guard" 2>/dev/null
    other_guard=

    # ---- a run killed with its process group: its guard stops what it started
    start_run "$work/first.log" "$@"
    first=$run_pid
    folder=$(wait_working "$first" "$work/first.log")
    gd=$(run_glusterd "$folder") || die "the run has no glusterd"
    gd_start=$(share_process_start "$gd")
    refused_beside "a working run" "$@"
    [ "$(share_process_start "$gd")" = "$gd_start" ] && share_process_start "$first" >/dev/null ||
      die "a run beside a working run stopped it"
    [ "$(share_run_mounts "$folder" | wc -l)" = 2 ] || die "a run beside a working run took its mounts away"
    say "a run beside a working run is refused and leaves it working"
    say "killing the process group of a working run: $(share_describe_run "$folder")"
    kill -KILL -- "-$first"
    wait "$first" 2>/dev/null || true
    gone=no
    end=$((SECONDS + 60))
    while [ $SECONDS -lt $end ]; do
      if [ "$(share_describe_run "$folder")" = nothing ] && [ ! -e "$share_volumes/vudishare$first" ]; then
        gone=yes
        break
      fi
      sleep 0.1
    done
    [ $gone = yes ] || die "a minute after the kill the run's $(share_describe_run "$folder") are still there"
    say "nothing of the killed run is left"

    # ---- a run out of its time: it says so and stops what it started
    rc=0
    out=$(VUDI_SHARE_SECONDS=$short timeout 300 bash "$here/share_test.sh" "$@" 2>&1) || rc=$?
    [ $rc != 0 ] && grep -F "ran out of its time ($short s)" <<<"$out" >/dev/null || {
      sed 's/^/    /' <<<"$out" >&2
      die "a run given $short s does not say it ran out of its time (exit status $rc)"
    }
    nothing_left || die "a run out of its time left $(describe_runs)"
    say "a run out of its time says so: $(grep -F "ran out of its time" <<<"$out" | sed 's/^\[share\] FAILED: //')"

    # ---- a run killed with its guard: what it started stays for the next run
    start_run "$work/second.log" "$@"
    second=$run_pid
    folder=$(wait_working "$second" "$work/second.log")
    guard=$(cat "$folder/guard")
    kill -KILL -- "$guard" "-$second"
    wait "$second" 2>/dev/null || true
    sleep 1
    left=$(share_describe_run "$folder")
    run_glusterd "$folder" >/dev/null && [ "$(share_run_mounts "$folder" | wc -l)" = 2 ] ||
      die "the run killed with its guard left less than its glusterd and mounts: $left"
    runs=()
    say "a run killed with its guard left $left for the next run"
    ;;

  left)
    if ! nothing_left; then
      echo "[kill] left behind: $(describe_runs)" >&2
      share_stop_left_runs >/dev/null
      die "runs of the test left daemons, mounts or folders behind (now stopped)"
    fi
    gluster --mode=script pool list >/dev/null 2>&1 && die "a glusterd answers on port 24007"
    say "nothing of any run is left, no glusterd answers"
    ;;

  *) die "usage: share_kill_test.sh killed <share_test.sh arguments...> | left" ;;
esac
