#!/usr/bin/env bash
# Runs a bench program on an X server of its own (Xvfb, 1920x1080) under
# openbox, bounded to BOUND seconds. The run is a process group of its own:
# at the bound that group, and nothing else, is ended.
#
#   bench/under_openbox.sh BOUND PROGRAM [program arguments...]
set -euo pipefail
bound=$1
bench=$2
shift 2
[ -x "$bench" ] || { echo "under_openbox.sh: build $bench first" >&2; exit 1; }
setsid bash -c '
  number=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$number" 2>/dev/null &
  server=$!
  for i in $(seq 100); do [ -s "$number" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$number")" QT_QPA_PLATFORM=xcb
  rm -f "$number"
  openbox --sm-disable >/dev/null 2>&1 &
  manager=$!
  for i in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.1; done
  status=0
  "$0" "$@" || status=$?
  kill "$manager" "$server" 2>/dev/null || true
  exit $status
' "$bench" "$@" &
pid=$!
setsid bash -c "sleep $bound; kill -TERM -- -$pid 2>/dev/null; sleep 5; kill -KILL -- -$pid 2>/dev/null" &
guard=$!
status=0
wait "$pid" || status=$?
kill -- "-$guard" 2>/dev/null || true
exit "$status"
