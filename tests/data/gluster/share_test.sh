#!/usr/bin/env bash
# Two workstations on one firm folder over a network file system.
#
# Starts glusterd with a private working folder, makes a one-brick volume on a
# local folder with the client-side caches switched off, mounts it twice with
# direct I/O (one mount per workstation) and runs the gluster_workstation
# program on both mounts at once:
#   - one workstation alone appends journal records (the single-user rate);
#   - two workstations each append 1,000 journal records through the data
#     store, update the same contractors and try exclusive use of the journal
#     while the other works; the tables are then checked through the engine and
#     by independent readers (python3-dbfread, Perl XBase);
#   - the same again (600 records each) with one workstation killed (SIGKILL)
#     in the middle of its appends: the other finishes, every committed record
#     is whole and indexed;
#   - the program itself on both workstations (journey_workstation, driven by
#     synthesised keys and clicks): both save deposit slips into one firm at
#     once, and each one's journal then lists the other's documents; the firm's
#     tables are read by python3-dbfread and Perl XBase afterwards.
# Everything it starts is stopped again however the run ends: by its cleanup
# when the script ends, and by its guard (share_guard.sh, in a session of its
# own) when the script is killed, its process group included. A run that is
# not through after VUDI_SHARE_SECONDS seconds is told so by its guard, says it
# ran out of time, and cleans up. What an earlier run left (its guard killed as
# well) is stopped before a run starts; a glusterd that is no run's is refused.
# When the file system cannot be set up the test fails.
#
# Usage: share_test.sh <gluster_workstation> <staged dbf folder> <read_cdx.pl> <check_share.py>
#                      <journey_workstation> <read_firm.py>
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=share_runs.sh
. "$here/share_runs.sh"

helper=$1
staged=$2
readcdx=$3
checker=$4
journey=$5
readfirm=$6
pairs=${VUDI_SHARE_RECORDS:-1000}
killrun=${VUDI_SHARE_KILL_RECORDS:-600}
solo=${VUDI_SHARE_SOLO:-500}
documents=${VUDI_SHARE_DOCUMENTS:-5}
budget=${VUDI_SHARE_SECONDS:-480}
step="the start"

say() { echo "[share] $*"; }
die() {
  echo "[share] FAILED: $*" >&2
  exit 1
}

[ "$(id -u)" = 0 ] || die "needs root (glusterd and FUSE mounts)"
[ -c /dev/fuse ] || die "/dev/fuse is missing"
for tool in glusterd gluster mount.glusterfs mountpoint; do
  command -v "$tool" >/dev/null || die "$tool is not installed (glusterfs-server, glusterfs-client)"
done

# What an earlier run left behind is stopped; then the port must be free.
left=$(share_stop_left_runs)
if [ -n "$left" ]; then
  say "stopped what earlier runs left behind:"
  sed 's/^/[share]   /' <<<"$left"
fi
gluster --mode=script pool list >/dev/null 2>&1 && die "another glusterd is running; stop it first"

work=$(mktemp -d "${share_base}XXXXXX")
share_own_run "$work"
vol=vudishare$$
echo "$vol" >"$work/volume"
brick=$work/brick
m1=$work/ws1
m2=$work/ws2
gd_pid=$work/glusterd.pid
workers=()
guard=

cleanup() {
  local rc=$?
  set +e
  trap '' TERM INT
  for p in "${workers[@]}"; do kill -9 "$p" 2>/dev/null; done
  if [ $rc != 0 ]; then
    for log in "$work"/log/*.log "$(share_brick_log "$work")"; do
      [ -f "$log" ] && { echo "--- $log: last errors"; grep -E "\] [EW] \[" "$log" | tail -n 5; }
    done
  fi
  share_stop_run "$work"
  [ -n "$guard" ] && kill -TERM "$guard" 2>/dev/null
  exit $rc
}
out_of_time() {
  [ -e "$work/out-of-time" ] || exit 143
  die "ran out of its time ($budget s) in: $step; stopping what it started"
}
trap cleanup EXIT
trap 'exit 130' INT
trap out_of_time TERM

# The guard: in a session of its own, and not this script's child.
(setsid bash "$here/share_guard.sh" $$ "$(share_process_start $$)" "$work" "$budget" </dev/null >/dev/null 2>&1 &)
end=$((SECONDS + 30))
while [ $SECONDS -lt $end ]; do
  guard=$(cat "$work/guard" 2>/dev/null) && [ -n "$guard" ] && break
  sleep 0.05
done
[ -n "$guard" ] || die "the guard does not start"

mkdir -p "$brick" "$m1" "$m2" "$work/glusterd" "$work/log"

# ---- the file server
step="the file server"
cat >"$work/glusterd.vol" <<EOF
volume management
    type mgmt/glusterd
    option working-directory $work/glusterd
    option transport-type socket
    option transport.socket.listen-port 24007
    option ping-timeout 0
    option event-threads 1
end-volume
EOF
say "starting glusterd"
glusterd -f "$work/glusterd.vol" -p "$gd_pid" -l "$work/log/glusterd.log" || die "glusterd does not start"
ready=no
for _ in $(seq 300); do
  if gluster --mode=script pool list >/dev/null 2>&1; then ready=yes; break; fi
  sleep 0.1
done
[ $ready = yes ] || die "glusterd does not answer"

# The brick lies on the root file system ("force"); the host is this machine
# under a loopback address: its own name when that resolves to one, else
# 127.0.0.2 (the command refuses "localhost" and 127.0.0.1 by name).
hosts=()
if getent ahostsv4 "$(hostname)" 2>/dev/null | awk '{ print $1 }' | grep '^127\.' >/dev/null; then
  hosts+=("$(hostname)")
fi
hosts+=(127.0.0.2)
created=no
for host in "${hosts[@]}"; do
  if gluster --mode=script volume create "$vol" "$host:$brick" force >"$work/log/create.log" 2>&1; then
    created=$host
    break
  fi
done
[ "$created" != no ] || die "the volume cannot be made: $(cat "$work/log/create.log")"
say "volume $vol on $created:$brick"

# No client-side caching of file data or attributes: every read and write
# goes to the brick, so what one workstation writes under a lock the other
# reads under the next one.
# One command sets them all (each command is a round trip through glusterd).
options=()
for option in write-behind io-cache read-ahead quick-read stat-prefetch open-behind readdir-ahead; do
  options+=("performance.$option" off)
done
options+=(performance.md-cache-timeout 0)
gluster --mode=script volume set "$vol" "${options[@]}" >"$work/log/set.log" 2>&1 ||
  die "the volume's caches cannot be switched off: $(cat "$work/log/set.log")"
gluster --mode=script volume start "$vol" >/dev/null || die "the volume does not start"
online=no
for _ in $(seq 100); do
  if gluster --mode=script volume status "$vol" --xml 2>/dev/null | grep "<status>1</status>" >/dev/null; then
    online=yes
    break
  fi
  sleep 0.1
done
[ $online = yes ] || die "the brick does not come online"

for m in "$m1" "$m2"; do
  mount -t glusterfs -o "direct-io-mode=enable,log-file=$work/log/$(basename "$m").log" "$created:/$vol" "$m" ||
    die "cannot mount the volume on $m"
  mountpoint -q "$m" || die "$m is not mounted"
done
echo probe >"$m1/probe"
[ "$(cat "$m2/probe")" = probe ] || die "the two mounts do not see the same files"
rm -f "$m1/probe"
say "two workstations: $m1 and $m2 (set up in $SECONDS s)"

# ---- the program folders (one per workstation, on local disk)
for p in "$work/prog1" "$work/prog2"; do
  mkdir -p "$p/dbf"
  cp "$staged/dconf.dbf" "$staged/index.dbf" "$p/dbf/"
done

generate() { # <firm folder name>
  "$helper" generate "$work/prog1" "$m1/$1/" 5 || die "the firm's tables cannot be made in $1"
}

start_worker() { # <side> <program> <mount> <firm> <count> <sync>
  "$helper" work "$2" "$3/$4/" "$1" "$5" "$6" &
  workers+=($!)
  last_pid=$!
}

wait_ready() { # <sync> <sides...>
  local sync=$1
  shift
  for _ in $(seq 1200); do
    local all=yes
    for s in "$@"; do [ -e "$sync/ready.$s" ] || all=no; done
    [ $all = yes ] && return 0
    sleep 0.05
  done
  die "the workstations do not get ready"
}

value() { # <result file> <name>
  awk -F'\t' -v n="$2" '$1 == n { print $2 }' "$1"
}

check() { # <firm> <sync> <sides...>
  local firm=$1 sync=$2
  shift 2
  "$helper" check "$work/prog2" "$m2/$firm/" "$sync" "$@" || die "$firm: the engine's check failed"
  /usr/bin/python3 "$checker" "$m1/$firm" "$sync" "$readcdx" "$@" || die "$firm: the independent check failed"
}

# ---- one workstation alone
step="one workstation alone"
t0=$SECONDS
generate solo
sync=$work/sync-solo
mkdir -p "$sync"
touch "$sync/done.B"
start_worker A "$work/prog1" "$m1" solo "$solo" "$sync"
pid=$last_pid
wait_ready "$sync" A
touch "$sync/go"
wait "$pid" || die "the single workstation failed"
rate1=$(value "$sync/result.A" rate)
say "one workstation: $(value "$sync/result.A" appends) appends, $rate1 a second ($((SECONDS - t0)) s)"

# ---- two workstations at once
step="two workstations at once"
t0=$SECONDS
generate pair
sync=$work/sync-pair
mkdir -p "$sync"
start_worker A "$work/prog1" "$m1" pair "$pairs" "$sync"
pa=$last_pid
start_worker B "$work/prog2" "$m2" pair "$pairs" "$sync"
pb=$last_pid
wait_ready "$sync" A B
touch "$sync/go"
ra=0
rb=0
wait "$pa" || ra=$?
wait "$pb" || rb=$?
[ $ra = 0 ] && [ $rb = 0 ] || die "a workstation failed (A: $ra, B: $rb)"
for s in A B; do
  attempts=$(($(value "$sync/result.$s" refused) + $(value "$sync/result.$s" granted)))
  [ "$(value "$sync/result.$s" granted)" = 0 ] && [ "$attempts" -gt 0 ] ||
    die "$s was granted exclusive use while the other side worked"
done
check pair "$sync" A B
rate2a=$(value "$sync/result.A" rate)
rate2b=$(value "$sync/result.B" rate)
say "two workstations: A $rate2a and B $rate2b appends a second ($((SECONDS - t0)) s)"

# ---- two workstations, one killed in the middle of its appends
step="two workstations, one killed"
t0=$SECONDS
generate kill
sync=$work/sync-kill
mkdir -p "$sync"
start_worker A "$work/prog1" "$m1" kill "$killrun" "$sync"
pa=$last_pid
start_worker B "$work/prog2" "$m2" kill "$killrun" "$sync"
pb=$last_pid
wait_ready "$sync" A B
touch "$sync/go"
index_before=$(stat -c %i "$brick/kill/vudi1.cdx")
target=$((killrun / 3))
for _ in $(seq 3000); do
  [ -s "$sync/committed.A" ] && [ "$(wc -l <"$sync/committed.A")" -ge $target ] && break
  kill -0 "$pa" 2>/dev/null || break
  sleep 0.02
done
kill -9 "$pa" 2>/dev/null || die "A ended before it could be killed"
wait "$pa" 2>/dev/null || true
touch "$sync/killed.A"
say "A killed after $(wc -l <"$sync/committed.A") committed records"
rb=0
wait "$pb" || rb=$?
[ $rb = 0 ] || die "B did not finish after A was killed ($rb)"
check kill "$sync" A B
if [ "$(stat -c %i "$brick/kill/vudi1.cdx")" != "$index_before" ]; then
  say "the journal's index was rebuilt after the kill"
fi
say "B finished, every committed record is there ($((SECONDS - t0)) s)"

# ---- the program on both workstations: documents saved at once, each journal
# lists the other's. Each workstation has its program folder on local disk and
# its own mount as the data folder; the first to start makes the firm's tables.
step="the program on both workstations"
t0=$SECONDS
sync=$work/sync-journey
mkdir -p "$sync"
start_program() { # <side> <mount>
  QT_QPA_PLATFORM=offscreen "$journey" "$work/program$1" "$2/journey" "$work/registry$1.ini" "$1" "$sync" \
    "$documents" >"$work/log/program$1.log" 2>&1 &
  workers+=($!)
  last_pid=$!
}
program_failed() { # <side>
  sed 's/^/    /' "$work/log/program$1.log" >&2
  die "the program on workstation $1 failed"
}
start_program A "$m1"
pa=$last_pid
wait_ready "$sync" A
start_program B "$m2"
pb=$last_pid
wait_ready "$sync" A B
touch "$sync/go"
wait "$pa" || program_failed A
wait "$pb" || program_failed B
year=$(date +%Y)
/usr/bin/python3 "$readfirm" "$m2/journey/$year/F01/VUDI" "$work/programA/dbf" "$readcdx" >"$work/firm.json" ||
  die "the shared firm cannot be read from outside"
/usr/bin/python3 - "$work/firm.json" "$documents" <<'PY' || die "the shared firm's tables are not as saved"
import json, sys
read = json.load(open(sys.argv[1]))
count = int(sys.argv[2])
if read["problems"]:
    sys.exit("the indexes do not match their tables: %s" % read["problems"])
names = sorted(r["DOC_NAME"].strip() for r in read["tables"]["VUDI"])
wanted = sorted("%s %d" % (side, n) for side in "AB" for n in range(1, count + 1))
if names != wanted:
    sys.exit("the documents are %s, not %s" % (names, wanted))
PY
say "the program on both workstations: $documents documents each, each journal lists the other's ($((SECONDS - t0)) s)"

say "passed in $SECONDS s: one workstation $rate1, two workstations $rate2a + $rate2b appends a second"
