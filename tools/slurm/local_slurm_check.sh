#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# The Slurm recipe on a single-node Slurm of this machine: sets up munge and
# a Slurm controller and node that listen on 127.0.0.1 only, on free ports
# away from Slurm's defaults, with their own configuration, state and logs in
# a temporary folder, submits a job array of a three-row sweep with
# tools/slurm/submit.sh, waits for the gather step and checks its result.
# At the end (also after a failure or Ctrl+C) it cancels its jobs, stops the
# daemons it started by their PIDs (SIGTERM, then SIGKILL after 5 s) and the
# job steps and tasks their Slurm started (the processes whose environment
# names its slurm.conf), and checks that none is left and that its ports are
# free again. Needs root and the Debian packages slurm-wlm, munge and
# iproute2 (slurmctld, slurmd, munged, sbatch, squeue, scancel, ss). Debian's
# own munge and Slurm services are left as they are. Run by hand:
#   tools/slurm/local_slurm_check.sh BUILD/tavo
set -euo pipefail
tavo=$(readlink -f "${1:?usage: local_slurm_check.sh TAVO}")
here=$(dirname "$(readlink -f "$0")")
source_dir=$(readlink -f "$here/../..")
for p in munged slurmctld slurmd sbatch squeue scancel sinfo ss; do
  command -v "$p" >/dev/null || { echo "needs $p: apt-get install slurm-wlm munge iproute2" >&2; exit 2; }
done
start=$(date +%s.%N)
scratch=$(mktemp -d /tmp/tavo-slurm.XXXXXX)
chmod 755 "$scratch"
# Slurm's commands and daemons find this cluster by SLURM_CONF, given to each
# (never exported here): every process of this Slurm, the job steps and
# tasks too, has it in its environment, and nothing else has.
slurm_conf=$scratch/slurm.conf
in_cluster() { SLURM_CONF=$slurm_conf "$@"; }
daemons=()  # PIDs of the daemons started here, in the order they started (stopped the other way)
port=""

# A process that runs (a zombie has ended: only its parent can remove it).
running() {
  local state
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}
# The processes that this Slurm started: job steps (slurmstepd) and their tasks.
cluster_processes() {
  local d
  for d in /proc/[0-9]*; do
    tr '\0' '\n' 2>/dev/null <"$d/environ" | grep -qxF "SLURM_CONF=$slurm_conf" || continue
    running "${d#/proc/}" && echo "${d#/proc/}"
  done
}
# Waits up to 5 s for the processes to end; false if one still runs.
ended() {
  local p
  for _ in $(seq 50); do
    local left=""
    for p in "$@"; do running "$p" && left=yes; done
    [ -z "$left" ] && return 0
    sleep 0.1
  done
  return 1
}
# stop PID...: SIGTERM, 5 s to end, then SIGKILL and 5 s more; says which
# processes still run after that (and is false then).
stop() {
  local p status=0
  for p in "$@"; do kill -TERM "$p" 2>/dev/null || true; done
  ended "$@" && return 0
  for p in "$@"; do
    if running "$p"; then
      echo "PID $p ($(cat "/proc/$p/comm" 2>/dev/null)) did not end on SIGTERM: SIGKILL" >&2
      kill -KILL "$p" 2>/dev/null || true
    fi
  done
  ended "$@" && return 0
  for p in "$@"; do running "$p" && echo "PID $p ($(cat "/proc/$p/comm" 2>/dev/null)) still runs" >&2 && status=1; done
  return $status
}
stop_cluster() {
  local p
  # Jobs first, while the controller can still end them.
  [ ${#daemons[@]} -ge 3 ] && in_cluster scancel --quiet --user="$(id -un)" 2>/dev/null || true
  # The node and the controller, then munge, which they need to the end.
  local status=0
  for ((p = ${#daemons[@]} - 1; p >= 0; p--)); do
    stop "${daemons[p]}" || status=1
    wait "${daemons[p]}" 2>/dev/null || true
  done
  # Job steps outlive the node that started them.
  local steps
  mapfile -t steps < <(cluster_processes)
  if [ ${#steps[@]} -gt 0 ]; then
    echo "stopping what this Slurm left: ${steps[*]}" >&2
    stop "${steps[@]}" || status=1
  fi
  # Nothing may be left running, nor listening on the ports.
  local left
  left=$(cluster_processes | tr '\n' ' ')
  [ -z "$left" ] || { echo "FAIL: processes of this Slurm left running: $left" >&2; status=1; }
  if [ -n "$port" ] && [ -n "$(ss -Htln "( sport = :$port or sport = :$((port + 1)) )")" ]; then
    echo "FAIL: port $port or $((port + 1)) is still listened on" >&2
    status=1
  fi
  return $status
}
cleanup() {
  local status=$?
  stop_cluster || status=1
  if [ "${KEEP:-}" = 1 ]; then echo "kept $scratch"; else rm -rf "$scratch"; fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
fail() {
  echo "FAIL: $*" >&2
  for log in "$scratch"/run/*.log; do echo "--- $log"; tail -20 "$log"; done >&2
  exit 1
}

node=$(hostname -s)
mkdir -p "$scratch"/{run,state,spool,munge,work}
# munge: a key of its own, a socket in the scratch folder (no network).
dd if=/dev/urandom of="$scratch/munge/munge.key" bs=1024 count=1 status=none
chmod 755 "$scratch/munge"
chmod 400 "$scratch/munge/munge.key"
munged --force --foreground --key-file="$scratch/munge/munge.key" --socket="$scratch/munge/socket" \
  --pid-file="$scratch/munge/munged.pid" --seed-file="$scratch/munge/seed" \
  --log-file="$scratch/run/munged.log" 2>"$scratch/run/munged.log" &
daemons+=($!)
for _ in $(seq 50); do [ -S "$scratch/munge/socket" ] && break; sleep 0.1; done
[ -S "$scratch/munge/socket" ] || fail "munged did not start"

# Ports off Slurm's defaults, so that another Slurm of this machine is left
# alone, and free: nothing listens on them.
for _ in $(seq 20); do
  candidate=$((20000 + RANDOM % 20000))
  if [ -z "$(ss -Htln "( sport = :$candidate or sport = :$((candidate + 1)) )")" ]; then
    port=$candidate
    break
  fi
done
[ -n "$port" ] || fail "found no two free ports after 20 tries"
cat > "$slurm_conf" <<CONF
ClusterName=tavolocal
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$port
SlurmdPort=$((port + 1))
CommunicationParameters=NoInAddrAny,NoCtldInAddrAny
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$scratch/munge/socket
StateSaveLocation=$scratch/state
SlurmdSpoolDir=$scratch/spool
SlurmctldPidFile=$scratch/run/slurmctld.pid
SlurmdPidFile=$scratch/run/slurmd.pid
SlurmctldLogFile=$scratch/run/slurmctld.log
SlurmdLogFile=$scratch/run/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
MpiDefault=none
ReturnToService=2
SchedulerType=sched/backfill
NodeName=$node NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=local Nodes=$node Default=YES MaxTime=INFINITE State=UP
CONF
# Started as plain commands, so that $! is the daemon's own PID.
SLURM_CONF=$slurm_conf slurmctld -D -i -f "$slurm_conf" >"$scratch/run/slurmctld.stdout" 2>&1 &
daemons+=($!)
SLURM_CONF=$slurm_conf slurmd -D -f "$slurm_conf" -N "$node" >"$scratch/run/slurmd.stdout" 2>&1 &
daemons+=($!)
for _ in $(seq 100); do
  state=$(in_cluster sinfo -h -N -o %t 2>/dev/null || true)
  [ "$state" = idle ] && break
  sleep 0.2
done
[ "$state" = idle ] || fail "the node did not become idle (state: ${state:-none})"
# Only the loopback address: every listening socket of the two daemons is on
# 127.0.0.1, and ss shows both of them there (so that it sees them at all).
listening=$(ss -Htlnp) || fail "ss -Htlnp failed"
ours=$(grep -E "pid=(${daemons[1]}|${daemons[2]})," <<<"$listening" || true)
grep -qE "^\S+\s+\S+\s+\S+\s+127\.0\.0\.1:$port\s.*pid=${daemons[1]}," <<<"$ours" ||
  fail "ss does not show slurmctld on 127.0.0.1:$port: ${ours:-nothing}"
grep -qE "^\S+\s+\S+\s+\S+\s+127\.0\.0\.1:$((port + 1))\s.*pid=${daemons[2]}," <<<"$ours" ||
  fail "ss does not show slurmd on 127.0.0.1:$((port + 1)): ${ours:-nothing}"
beyond=$(awk '$4 !~ /^127\.0\.0\.1:/' <<<"$ours")
[ -z "$beyond" ] || fail "a daemon listens beyond localhost: $beyond"
ready=$(date +%s.%N)

cd "$scratch/work"
cp "$source_dir/examples/LEO40.IN" .
printf 'durationDays,inclination,mission\n0.25,28.5,LOW\n0.25,51.6,ISS\n0.25,97.5,SSO\n' > params.csv
"$tavo" sweep LEO40.IN params.csv > missions.txt
export TAVO=$tavo
read -r array gather < <(in_cluster "$here/submit.sh" missions.txt)
echo "submitted array job $array and gather job $gather"
for _ in $(seq 600); do
  [ -z "$(in_cluster squeue -h -j "$array,$gather" 2>/dev/null)" ] && break
  sleep 0.2
done
[ -z "$(in_cluster squeue -h -j "$array,$gather" 2>/dev/null)" ] || fail "the jobs did not finish: $(in_cluster squeue)"
done_at=$(date +%s.%N)
gather_log=$(ls logs/gather-*.out)
cat "$gather_log"
[ "$(tail -1 "$gather_log")" = "3 of 3 runs good" ] || fail "the gather step did not pass every run"
for m in LOW ISS SSO; do
  [ "$(grep -c "^$m.IN: wrote ${m}_LEO" "logs/$m.IN.out")" = 6 ] || fail "$m did not write its six tables"
done
ls logs/slurm-"${array}"_{1,2,3}.out >/dev/null || fail "the array did not run three tasks"
printf 'daemons up in %.1f s; array and gather done in %.1f s; %.1f s in all\n' \
  "$(echo "$ready - $start" | bc)" "$(echo "$done_at - $ready" | bc)" "$(echo "$done_at - $start" | bc)"
echo "Slurm recipe: a three-task array and its gather step passed"
