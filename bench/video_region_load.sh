#!/usr/bin/env bash
# Runs bench_video_region_load (16 camera bots for 60 s against the client
# joined without video) under its own Xvfb, bounded to 90 s. The run is a
# process group of its own: at the bound that group, and nothing else, is
# ended.
#
#   bench/video_region_load.sh [bench arguments...]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${NETKORVEL_BUILD_DIR:-$top/build}"
bench="$build/bench/bench_video_region_load"
[ -x "$bench" ] || { echo "video_region_load.sh: build $bench first" >&2; exit 1; }
setsid xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$bench" "$@" &
pid=$!
setsid bash -c "sleep 90; kill -TERM -- -$pid 2>/dev/null; sleep 5; kill -KILL -- -$pid 2>/dev/null" &
guard=$!
status=0
wait "$pid" || status=$?
kill -- "-$guard" 2>/dev/null || true
exit "$status"
