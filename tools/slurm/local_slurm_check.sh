#!/usr/bin/env bash
# The Slurm recipe on a single-node Slurm of this machine: sets up munge and
# a Slurm controller and node that listen on 127.0.0.1 only, with their own
# configuration, state and logs in a temporary folder, submits a job array of
# a three-row sweep with tools/slurm/submit.sh, waits for the gather step and
# checks its result; then stops the daemons it started, by their PIDs.
# Needs root and the Debian packages slurm-wlm and munge (slurmctld, slurmd,
# munged, sbatch, squeue). Run by hand:
#   tools/slurm/local_slurm_check.sh BUILD/tavo
set -euo pipefail
tavo=$(readlink -f "${1:?usage: local_slurm_check.sh TAVO}")
here=$(dirname "$(readlink -f "$0")")
source_dir=$(readlink -f "$here/../..")
for p in munged slurmctld slurmd sbatch squeue; do
  command -v "$p" >/dev/null || { echo "needs $p: apt-get install slurm-wlm munge" >&2; exit 2; }
done
start=$(date +%s.%N)
scratch=$(mktemp -d /tmp/tavo-slurm.XXXXXX)
chmod 755 "$scratch"
pids=()
stop_daemons() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
  done
}
cleanup() {
  stop_daemons
  if [ "${KEEP:-}" = 1 ]; then echo "kept $scratch"; else rm -rf "$scratch"; fi
}
trap cleanup EXIT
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
pids+=($!)
for _ in $(seq 50); do [ -S "$scratch/munge/socket" ] && break; sleep 0.1; done
[ -S "$scratch/munge/socket" ] || fail "munged did not start"

# Ports off Slurm's defaults, so that another Slurm of this machine is left alone.
port=$((20000 + RANDOM % 20000))
cat > "$scratch/slurm.conf" <<CONF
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
export SLURM_CONF=$scratch/slurm.conf
slurmctld -D -i -f "$SLURM_CONF" >"$scratch/run/slurmctld.stdout" 2>&1 &
pids+=($!)
slurmd -D -f "$SLURM_CONF" -N "$node" >"$scratch/run/slurmd.stdout" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  state=$(sinfo -h -N -o %t 2>/dev/null || true)
  [ "$state" = idle ] && break
  sleep 0.2
done
[ "$state" = idle ] || fail "the node did not become idle (state: ${state:-none})"
# Only the loopback address: no socket of the daemons on another address.
listening=$(ss -ltnp 2>/dev/null | grep -E "slurmctld|slurmd" || true)
grep -v "127.0.0.1:" <<<"$listening" | grep -q . && fail "a daemon listens beyond localhost: $listening"
ready=$(date +%s.%N)

cd "$scratch/work"
cp "$source_dir/examples/LEO40.IN" .
printf 'durationDays,inclination,mission\n0.25,28.5,LOW\n0.25,51.6,ISS\n0.25,97.5,SSO\n' > params.csv
"$tavo" sweep LEO40.IN params.csv > missions.txt
export TAVO=$tavo
read -r array gather < <("$here/submit.sh" missions.txt)
echo "submitted array job $array and gather job $gather"
for _ in $(seq 600); do
  [ -z "$(squeue -h -j "$array,$gather" 2>/dev/null)" ] && break
  sleep 0.2
done
[ -z "$(squeue -h -j "$array,$gather" 2>/dev/null)" ] || fail "the jobs did not finish: $(squeue)"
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
