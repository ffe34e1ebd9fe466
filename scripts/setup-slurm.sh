#!/usr/bin/env bash
# A one-machine Slurm cluster for the campaign tests: scripts/setup-slurm.sh start | stop.
# Installs Debian's slurm-wlm and munge, makes a munge key if none, starts munged as user munge,
# writes slurm.conf into a scratch folder (TAVRIN_SLURM_DIR, default /tmp/tavrin-slurm) and starts
# slurmctld, then slurmd. Commands then need SLURM_CONF=$TAVRIN_SLURM_DIR/slurm.conf.
# Needs root (or sudo): the daemons run as root, with no cgroups.
set -euo pipefail
dir=${TAVRIN_SLURM_DIR:-/tmp/tavrin-slurm}
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

stop() {
  for d in slurmd slurmctld; do
    [ -f "$dir/$d.pid" ] && $SUDO kill "$(cat "$dir/$d.pid")" 2>/dev/null || true
  done
  # munged only when this script started it
  [ -f "$dir/munged.pid" ] && $SUDO kill "$(cat "$dir/munged.pid")" 2>/dev/null || true
  rm -f "$dir"/*.pid
}

start() {
  command -v slurmctld >/dev/null && command -v munged >/dev/null ||
    "$(dirname "$0")/apt-install.sh" slurm-wlm munge
  mkdir -p "$dir/state" "$dir/spool"
  if [ ! -s /etc/munge/munge.key ]; then
    $SUDO mungekey -c -f -k /etc/munge/munge.key
  fi
  $SUDO chown munge:munge /etc/munge/munge.key
  $SUDO chmod 400 /etc/munge/munge.key
  $SUDO mkdir -p /run/munge /var/log/munge /var/lib/munge
  $SUDO chown munge:munge /run/munge /var/log/munge /var/lib/munge
  if ! munge -n >/dev/null 2>&1; then
    $SUDO runuser -u munge -- munged --pid-file=/run/munge/munged.pid
    $SUDO cat /run/munge/munged.pid > "$dir/munged.pid"
  fi
  host=$(hostname -s)
  cat > "$dir/slurm.conf" <<CONF
ClusterName=tavrin
SlurmctldHost=$host
SlurmUser=root
AuthType=auth/munge
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
MpiDefault=none
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.log
SchedulerType=sched/backfill
NodeName=$host CPUs=$(nproc) State=UNKNOWN
PartitionName=tavrin Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
  export SLURM_CONF="$dir/slurm.conf"
  $SUDO env SLURM_CONF="$SLURM_CONF" slurmctld
  $SUDO env SLURM_CONF="$SLURM_CONF" slurmd
  for _ in $(seq 1 60); do
    if sinfo -h -o %T 2>/dev/null | grep -qE '^(idle|mixed|allocated)'; then
      echo "slurm: up on $host with $(nproc) CPUs (SLURM_CONF=$SLURM_CONF)"
      return 0
    fi
    sleep 0.5
  done
  echo "slurm: the node did not come up; see $dir/slurmctld.log and $dir/slurmd.log" >&2
  sinfo >&2 || true
  return 1
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start | stop" >&2; exit 2 ;;
esac
