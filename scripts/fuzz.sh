#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in a build folder of their
# own and runs each for a given time.
#
#   scripts/fuzz.sh [SECONDS] [NAME...]    default 30 s, every target
#
# Only the targets and the static libraries they link are built: the
# libraries with -fsanitize=fuzzer-no-link,address,undefined, the targets
# with -fsanitize=fuzzer,address,undefined. A crash, a leak, a timeout
# (10 s for one input) or more than 2048 MB fails the run; the input that
# did it is left in $NETKORVEL_FUZZ_BUILD_DIR/findings.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds="${1:-30}"
shift || true
build="${NETKORVEL_FUZZ_BUILD_DIR:-$top/build-fuzz}"
"$top/scripts/install-deps.sh"

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DNETKORVEL_FUZZ=ON >/dev/null
cmake --build "$build" --target nk_fuzzers -j "${NETKORVEL_JOBS:-$(nproc)}"

if [ $# -gt 0 ]; then names=("$@"); else
  mapfile -t names < <(cd "$top/fuzz" && ls ./*Fuzz.cpp | sed -e 's|^\./||' -e 's|Fuzz\.cpp$||')
fi
mkdir -p "$build/findings"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
failed=0
for name in "${names[@]}"; do
  target="$build/fuzz/fuzz_$name"
  # The run grows a copy of the seeds; the checked-in corpus stays as it is.
  work="$build/corpus/$name"
  mkdir -p "$work"
  seeds=()
  [ -d "$top/fuzz/corpus/$name" ] && seeds=("$top/fuzz/corpus/$name")
  echo "== fuzz_$name for $seconds s"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$build/findings/$name-" "$work" "${seeds[@]}" >"$build/findings/$name.log" 2>&1; then
    echo "fuzz_$name FAILED; see $build/findings/$name.log" >&2
    tail -n 40 "$build/findings/$name.log" >&2
    failed=1
  else
    grep -E '^stat::number_of_executed_units|^Done' "$build/findings/$name.log" || true
  fi
done
exit $failed
