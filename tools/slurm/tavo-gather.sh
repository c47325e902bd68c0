#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# Checks every run of a list of missions after tavo-task.sh ran them (Slurm
# array tasks, GNU parallel jobs): each must have ended with status 0 and
# said "MISSION: wrote FILE" for every table its mission switches on, and
# each such table must exist and end on a whole row (CR LF); and its run
# record MISSION.run.json must say the run reached its end (or the ground)
# and give every file it wrote with the size and SHA-256 it has now.
#   tavo-gather.sh missions.txt      (in the folder of the missions)
# Prints one line per mission that failed and a summary; exit status 0 when
# every run is good, 1 otherwise. The missions that failed, also those whose
# run exited 0 but whose files are faulty, are listed one a line in
# LOGS/rerun.txt (empty when every run is good), the list to run again:
#   parallel ... tavo-task.sh {} :::: logs/rerun.txt
# LOGS names the log folder (default logs).
set -u
list=${1:-missions.txt}
logs=${LOGS:-logs}
good=0
bad=0
faulty=""
report() { echo "$1: $2"; bad=$((bad + 1)); faulty+="$1"$'\n'; }
# The tables a mission switches on: lines 185 + 6(k-1) (YES) and 188 + 6(k-1) (name).
enabled_tables() {
  tr -d '\r' <"$1" | awk 'NR >= 185 && NR <= 218 {
      line = $0; gsub(/^[ \t]+|[ \t]+$/, "", line)
      if ((NR - 185) % 6 == 0) on = (toupper(line) == "YES")
      else if ((NR - 188) % 6 == 0 && on) print line }'
}
# What is wrong with the run record of a mission; nothing when it is good.
check_record() {
  local record="${1%.*}.run.json" name bytes sha
  [ -f "$record" ] || { echo "its run record $record is missing"; return; }
  grep -Eq '"end_reason": "(final time|reached the ground)"' "$record" ||
    { echo "its run record says the run did not reach its end"; return; }
  # The files written: one line each after "written".
  while IFS=$'\t' read -r name bytes sha; do
    [ -f "$name" ] || { echo "$name of its run record is missing"; return; }
    [ "$(stat -c %s -- "$name")" = "$bytes" ] && [ "$(sha256sum -- "$name" | cut -d' ' -f1)" = "$sha" ] ||
      { echo "$name does not match its run record"; return; }
  done < <(sed -n '/"written": \[/,/\]/s/.*"name": "\([^"]*\)", "bytes": \([0-9]*\), "sha256": "\([0-9a-f]*\)".*/\1\t\2\t\3/p' "$record")
}
while IFS= read -r mission || [ -n "$mission" ]; do
  [ -z "$mission" ] && continue
  if [ ! -f "$logs/$mission.status" ]; then report "$mission" "did not run (no $logs/$mission.status)"; continue; fi
  status=$(cat "$logs/$mission.status")
  if [ "$status" != 0 ]; then
    report "$mission" "exit status $status: $(head -1 "$logs/$mission.err" 2>/dev/null)"
    continue
  fi
  problem=""
  while IFS= read -r table; do
    grep -qxF "$mission: wrote $table" "$logs/$mission.out" || { problem="no \"wrote $table\" line"; break; }
    [ -f "$table" ] || { problem="$table is missing"; break; }
    [ "$(tail -c 2 "$table" | od -An -c | tr -d ' ')" = '\r\n' ] || { problem="$table does not end on a whole row"; break; }
  done < <(enabled_tables "$mission")
  [ -z "$problem" ] && problem=$(check_record "$mission")
  if [ -n "$problem" ]; then report "$mission" "$problem"; else good=$((good + 1)); fi
done <"$list"
# Written after the list was read: the list may be the rerun list itself.
mkdir -p "$logs"
printf '%s' "$faulty" >"$logs/rerun.txt.$$" && mv "$logs/rerun.txt.$$" "$logs/rerun.txt"
echo "$good of $((good + bad)) runs good"
[ "$bad" = 0 ]
