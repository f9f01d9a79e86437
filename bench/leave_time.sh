#!/usr/bin/env bash
# Runs bench_leave_time on an X server of its own under openbox
# (bench/under_openbox.sh), bounded to NK_BENCH_BOUND seconds (3600 unless
# set): a run with --minutes takes that long in each meeting.
#
#   bench/leave_time.sh [bench arguments...]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${NETKORVEL_BUILD_DIR:-$top/build}"
exec "$top/bench/under_openbox.sh" "${NK_BENCH_BOUND:-3600}" "$build/bench/bench_leave_time" "$@"
