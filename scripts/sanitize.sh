#!/usr/bin/env bash
# Builds the tests labelled "sanitize" (and the programs they start) with
# g++ -fsanitize=address,undefined in a build folder of their own and runs
# them under a virtual X server. Any error report of either sanitizer fails
# the test that caused it.
#
#   scripts/sanitize.sh [ctest arguments...]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${NETKORVEL_SANITIZE_BUILD_DIR:-$top/build-sanitize}"
"$top/scripts/install-deps.sh"

# Line tables (-g1) are all a report needs to name file and line.
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DNETKORVEL_SPLIT_DEBUG_INFO=OFF \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --target nk_sanitize_tests -j "${NETKORVEL_JOBS:-$(nproc)}"

# Leaks of the system's X, font and GL libraries are theirs, not ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$top/scripts/lsan.supp:print_suppressions=0}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:verify_asan_link_order=0}"
# Mesa loads its software GL driver for each context and unloads it before
# the leak check, which then cannot name the library a leak came from:
# loaded from the start, the driver stays, and its leaks are named (and
# suppressed) as the driver's.
dri=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
if [ -f "$dri" ]; then export LD_PRELOAD="${LD_PRELOAD:+$LD_PRELOAD:}$dri"; fi
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$build"
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
  ctest -L sanitize --no-tests=error --output-on-failure -j "$(nproc)" --timeout 300 "$@"
