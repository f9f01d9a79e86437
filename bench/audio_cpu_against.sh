#!/usr/bin/env bash
# The sound path's CPU against another build, side by side in one run:
# bench_audio's CPU measures (one speaker's capture, echo cancellation and
# encoding; decoding and mixing 1 and 16 speakers; two engines speaking and
# listening; the relay per forwarded stream), ROUNDS rounds (3 unless set),
# each running this build's and then the other's, each with its own relay.
#
#   bench/audio_cpu_against.sh OTHER_BUILD_DIR [ROUNDS]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${NETKORVEL_BUILD_DIR:-$top/build}"
other="$1"
rounds="${2:-3}"
benchmarks=(BM_CaptureEchoCancelEncodeOneSpeaker BM_DecodeAndMixSpeakers BM_TwoEnginesSpeakingAndListening BM_RelayCpuPerForwardedAudioStream)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for round in $(seq "$rounds"); do
  for bench in "${benchmarks[@]}"; do
    for side in this other; do
      dir=$build; [ "$side" = other ] && dir=$other
      # One benchmark a run, so that each CSV has the columns of its counters.
      NK_BENCH_MEETINGD="$dir/server/netkorvel-meetingd" QT_QPA_PLATFORM=offscreen \
        "$dir/bench/bench_audio" --benchmark_filter="^$bench(/|\$)" --benchmark_format=csv 2>/dev/null >"$out/$side.$bench.$round.csv"
    done
  done
done
# The CPU counter of each benchmark, per side: the median of the rounds.
for side in this other; do
  for f in "$out/$side".*.csv; do awk -F, -v side="$side" '
    /^name/ { delete col; for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); col[h] = i }; next }
    { name = $1; gsub(/"/, "", name); v = ""
      if ("cpu_per_audio_second" in col) v = $(col["cpu_per_audio_second"])
      else if ("relay_cpu_per_stream" in col) v = $(col["relay_cpu_per_stream"])
      if (v != "") print name, side, v }' "$f"; done
done | sort | awk '
  { key = $1 " " $2; n[key]++; v[key, n[key]] = $3; names[$1] = 1 }
  function median(key,   i, j, t, m) { m = n[key]; for (i = 1; i <= m; i++) a[i] = v[key, i]
    for (i = 2; i <= m; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return a[int((m + 1) / 2)] }
  END { printf "%-46s %14s %14s %8s\n", "benchmark (CPU s per s of sound, or per stream)", "this", "other", "ratio"
        for (b in names) { t = median(b " this"); o = median(b " other")
          printf "%-46s %14.6f %14.6f %8.3f\n", b, t, o, (o > 0 ? t / o : 0) } }'
