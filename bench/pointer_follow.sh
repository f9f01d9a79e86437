#!/usr/bin/env bash
# Runs bench_pointer_follow on an X server of its own under openbox, bounded
# to 300 s (bench/under_openbox.sh).
#
#   bench/pointer_follow.sh [bench arguments...]
# NK_BENCH_POINTER_FOLLOW names another build's program to run instead.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${NETKORVEL_BUILD_DIR:-$top/build}"
exec "$top/bench/under_openbox.sh" 300 "${NK_BENCH_POINTER_FOLLOW:-$build/bench/bench_pointer_follow}" "$@"
