# shellcheck shell=bash
# What a run of the shared-folder test starts, found again and stopped.
# Sourced by share_test.sh, share_guard.sh and share_kill_test.sh.
#
# A run works in a folder of its own, /var/tmp/vudi-share.XXXXXX, and names its
# volume vudishare<process id>. The first thing it writes there is "owner": the
# process id and start time of its script, so that a run whose script is gone
# is told from one that still works. Everything the run starts names that
# folder on its command line (glusterd its volume file, the brick's glusterfsd
# its brick, each fuse client its mount point and log, the workstations their
# firm folders), and its two mounts lie in it. So what a run left behind is
# found by its folder alone, never by a process name, and a glusterd that is no
# run's is never touched.

share_base=/var/tmp/vudi-share.
share_volumes=/var/run/gluster/vols

# Prints the start time of a process (in clock ticks after boot); fails when
# the process is gone or only a zombie is left of it.
share_process_start() { # <pid>
  local stat rest
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  rest=${stat##*) } # the fields after the command name, which may hold spaces
  # shellcheck disable=SC2086
  set -- $rest
  [ "$1" != Z ] && [ "$1" != X ] || return 1
  echo "${20}"
}

# Writes the owner of a run's folder: this script's process.
share_own_run() { # <folder>
  echo "$$ $(share_process_start $$)" >"$1/owner"
}

# True while the script that owns the folder still runs, and for a folder
# made in the last 5 seconds whose owner is not written yet.
share_run_alive() { # <folder>
  local pid start
  if ! read -r pid start 2>/dev/null <"$1/owner"; then
    [ -d "$1" ] && [ $(($(date +%s) - $(stat -c %Y "$1" 2>/dev/null || echo 0))) -lt 5 ]
    return
  fi
  [ -n "$pid" ] && [ "$(share_process_start "$pid")" = "$start" ]
}

# The ids of the processes whose command line names the folder, but for the
# calling script and its subshells.
share_run_processes() { # <folder>
  local dir pid args
  for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    [ "$pid" = $$ ] || [ "$pid" = "$BASHPID" ] && continue
    # Read by the shell itself: no process of this search names the folder.
    mapfile -d '' -t args 2>/dev/null <"$dir/cmdline" || continue
    [[ " ${args[*]}" == *"$1/"* ]] || continue
    share_process_start "$pid" >/dev/null && echo "$pid"
  done
  return 0
}

# The mount points under the folder, deepest first.
share_run_mounts() { # <folder>
  awk -v dir="$1/" 'index($5, dir) == 1 { print $5 }' /proc/self/mountinfo | sort -r
}

# The run folders that a process, a mount or a folder of its own still names.
share_runs() {
  local dir args
  {
    for dir in "$share_base"*; do [ -d "$dir" ] && echo "$dir"; done
    awk '{ print $5 }' /proc/self/mountinfo
    for dir in /proc/[0-9]*; do
      mapfile -d '' -t args 2>/dev/null <"$dir/cmdline" || continue
      [[ " ${args[*]}" == *"$share_base"* ]] && printf '%s\n' "${args[@]}"
    done
  } | grep -o "${share_base//./\\.}[A-Za-z0-9]\{6\}" | sort -u
}

# Waits up to <seconds> until none of the processes runs.
share_wait_gone() { # <seconds> <pid>...
  local end=$((SECONDS + $1)) pid left
  shift
  while [ $SECONDS -lt $end ]; do
    left=no
    for pid in "$@"; do share_process_start "$pid" >/dev/null && left=yes; done
    [ $left = no ] && return 0
    sleep 0.1
  done
  return 1
}

# The log glusterd gives the brick of a run.
share_brick_log() { # <folder>
  local brick=${1#/}/brick
  echo "/var/log/glusterfs/bricks/${brick//\//-}.log"
}

# Stops everything a run started and removes what it left: its workstations,
# its two mounts, the fuse clients, the brick's glusterfsd and glusterd (asked
# to end, killed after 5 s), the brick's socket and log, the volume's run-time
# folder and the run's folder. Does what is still to be done, so it may follow
# an earlier stop that was cut short, or run twice at once.
share_stop_run() { # <folder>
  local run=$1 pids=() daemons=() sockets=() pid m vol args k
  # The workstations first, so that nothing keeps the mounts busy.
  for pid in $(share_run_processes "$run"); do
    case "$(cat "/proc/$pid/comm" 2>/dev/null)" in
      glusterd | glusterfs | glusterfsd)
        daemons+=("$pid")
        mapfile -d '' -t args 2>/dev/null <"/proc/$pid/cmdline"
        for ((k = 0; k + 1 < ${#args[@]}; k++)); do
          [ "${args[k]}" = -S ] && [[ ${args[k + 1]} == /var/run/gluster/*.socket ]] && sockets+=("${args[k + 1]}")
        done
        ;;
      *) pids+=("$pid") ;;
    esac
  done
  if [ ${#pids[@]} -gt 0 ]; then
    kill -9 "${pids[@]}" 2>/dev/null
    share_wait_gone 5 "${pids[@]}"
  fi
  for m in $(share_run_mounts "$run"); do
    umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null
  done
  # Unmounting ends a fuse client; what still runs is asked to end.
  for pid in "${daemons[@]}"; do share_process_start "$pid" >/dev/null && kill -TERM "$pid" 2>/dev/null; done
  if [ ${#daemons[@]} -gt 0 ] && ! share_wait_gone 5 "${daemons[@]}"; then
    kill -9 "${daemons[@]}" 2>/dev/null
    share_wait_gone 5 "${daemons[@]}"
  fi
  rm -f "${sockets[@]}" "$(share_brick_log "$run")"
  read -r vol 2>/dev/null <"$run/volume" || vol=
  case "$vol" in vudishare[0-9]*) rm -rf "${share_volumes:?}/$vol" ;; esac
  rm -rf --one-file-system "$run"
  return 0
}

# Stops what earlier runs left whose scripts are gone (killed, or ended
# without their cleanup), and removes the run-time folders of volumes that no
# running run owns. Prints what it stopped. A running run is left alone.
share_stop_left_runs() {
  local run live=() vol
  for run in $(share_runs); do
    if share_run_alive "$run"; then
      live+=("$(cat "$run/volume" 2>/dev/null)")
      continue
    fi
    echo "$run: $(share_describe_run "$run")"
    share_stop_run "$run"
  done
  for vol in "$share_volumes"/vudishare*; do
    [ -d "$vol" ] || continue
    case " ${live[*]} " in *" ${vol##*/} "*) continue ;; esac
    echo "$vol"
    rm -rf "$vol"
  done
  return 0
}

# What is left of a run, in a few words: its processes, its mounts, its folder.
share_describe_run() { # <folder>
  local pid m what=""
  for pid in $(share_run_processes "$1"); do what+="$(cat "/proc/$pid/comm" 2>/dev/null) $pid, "; done
  for m in $(share_run_mounts "$1"); do what+="the mount $m, "; done
  [ -d "$1" ] && what+="the folder, "
  what=${what%, }
  echo "${what:-nothing}"
}
