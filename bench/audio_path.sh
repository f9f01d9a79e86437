#!/usr/bin/env bash
# Where a sound frame is held up on its way from one bot's microphone to
# another bot's speaker: a relay of its own on free ports, a bot speaking a
# 440 Hz tone, a bot listening SECONDS (10 unless set) into a WAV file, each
# stamping every 20 ms frame at capture, send, service, receipt and playout
# (NETKORVEL_AUDIO_TRACE, see src/engine/protocol/AudioTrace.h). With --busy
# one busy loop per core runs beside them for the listening (and is ended
# afterwards). Prints, per stage, how much later than its best each frame
# got there (ms: median, 99th percentile, largest), the frames the speaker
# went without (gaps) and, for each gap, the stage that held up the frame
# it waited for.
#
#   bench/audio_path.sh [--busy] [SECONDS]
#   bench/audio_path.sh --analyse TRACE   (a trace written elsewhere, e.g. by a test)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${NETKORVEL_BUILD_DIR:-$top/build}"
# One line per frame and stage: STAGE SEQUENCE MICROSECONDS PID. A frame's
# ideal time is the stream's start plus 20 ms per sequence number; each stage
# is measured against the earliest any frame reached it, so 0 is "as soon as
# the path allows".
analyse() {
  awk '
  function sortn(a, n,   i, j, t) { for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t } }
  BEGIN { split("capture send service receipt play", order, " "); stages = 5 }
  $1 == "open" { if (open == "") open = $3; next }
  $1 == "gap" { gapAt[++gaps] = $3; gapSeq[gaps] = $2; next }
  $1 == "recover" || $1 == "conceal" { other[$1]++; $1 = "play" }
  { if (!(($1, $2) in t)) t[$1, $2] = $3; seen[$2] = 1 }
  END {
    # The stream started when its first captured frame did.
    first = -1; for (s in seen) if (("capture", s) in t && (first < 0 || s + 0 < first)) first = s + 0
    for (k = 1; k <= stages; k++) best[k] = ""
    for (s in seen) for (k = 1; k <= stages; k++) if ((order[k], s) in t) {
      late = t[order[k], s] - 20000 * (s - first)
      if (best[k] == "" || late < best[k]) best[k] = late
    }
    printf "%-8s %7s %9s %9s %9s %9s\n", "stage", "frames", "added", "p50_ms", "p99_ms", "max_ms"
    for (k = 1; k <= stages; k++) {
      n = 0; delete v
      for (s in seen) if ((order[k], s) in t) {
        late = (t[order[k], s] - 20000 * (s - first) - best[k]) / 1000
        # What this stage added on top of the one before it.
        if (k > 1 && (order[k - 1], s) in t) late -= (t[order[k - 1], s] - 20000 * (s - first) - best[k - 1]) / 1000
        v[++n] = late
        lateOf[k, s] = late
      }
      if (n == 0) continue
      sortn(v, n)
      printf "%-8s %7d %9s %9.1f %9.1f %9.1f\n", order[k], n, (k > 1 ? "by it" : "total"), v[int(n * 0.5) + 1], v[int(n * 0.99) + 1], v[n]
    }
    firstPlay = ""; for (s in seen) if (("play", s) in t && (firstPlay == "" || t["play", s] < firstPlay)) firstPlay = t["play", s]
    if (open != "" && firstPlay != "") printf "first sound %.0f ms after the speaker started (its recording begins there)\n", (firstPlay - open) / 1000
    # What the jitter buffer sees: how much later than its best each frame arrived.
    n = 0; delete v
    for (s in seen) if (("receipt", s) in t) v[++n] = (t["receipt", s] - 20000 * (s - first) - best[4]) / 1000
    if (n > 0) { sortn(v, n); printf "%-8s %7d %9s %9.1f %9.1f %9.1f\n", "arrival", n, "total", v[int(n * 0.5) + 1], v[int(n * 0.99) + 1], v[n] }
    printf "plays by error correction %d, by concealment %d\n", other["recover"], other["conceal"]
    # A gap while the buffer had been playing: the frame awaited, the stage that added the most to it.
    playing = 0; real = 0
    for (g = 1; g <= gaps; g++) {
      s = gapSeq[g]
      if (!(("capture", s) in t) || !(("play", s - 1) in t)) continue
      real++; worst = 0; worstStage = "none"
      for (k = 1; k <= stages; k++) if ((k, s) in lateOf && lateOf[k, s] > worst) { worst = lateOf[k, s]; worstStage = order[k] }
      blame[worstStage]++; if (worst > blameMax[worstStage]) blameMax[worstStage] = worst
    }
    printf "gaps (20 ms frames of silence after playing began): %d\n", real
    for (st in blame) printf "  held up at %-8s %4d frames, that stage up to %.1f ms late\n", st, blame[st], blameMax[st]
  }' "$1"
}

busy=0
if [ "${1:-}" = --analyse ]; then analyse "$2"; exit; fi
if [ "${1:-}" = --busy ]; then busy=1; shift; fi
seconds="${1:-10}"
work=$(mktemp -d)
pids=()
finish() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
# The service's folders and settings stay in the run's own folder.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
export XDG_RUNTIME_DIR="$work/run" NETKORVEL_AUDIO_BACKEND=synthetic
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
meetingd="$build/server/netkorvel-meetingd" bot="$build/tools/bot/netkorvel-bot"

NETKORVEL_AUDIO_TRACE="$work/trace" "$meetingd" --port 0 --https-port 0 --feedback-file-port 0 --feedback-info-port 0 >"$work/relay.out" 2>&1 &
pids+=($!)
for _ in $(seq 300); do grep -qs "^netkorvel-meetingd listening on " "$work/relay.out" && break; sleep 0.1; done
port=$(sed -n 's/^netkorvel-meetingd listening on .*:\([0-9]*\)$/\1/p' "$work/relay.out" | head -1)
code() { "$meetingd" --launch-code demo "$1" --port "$port"; }
NETKORVEL_AUDIO_TRACE="$work/trace" NETKORVEL_LAUNCH_CODE="$(code ann)" "$bot" --tone 440 --leave-after $((seconds + 10)) >"$work/ann.out" 2>&1 &
pids+=($!)
for _ in $(seq 300); do grep -qs "OnRoomJoin" "$work/ann.out" && break; sleep 0.1; done
if [ "$busy" = 1 ]; then
  for _ in $(seq "$(nproc)"); do sh -c 'while :; do :; done' & pids+=($!); done
fi
NETKORVEL_AUDIO_TRACE="$work/trace" NETKORVEL_LAUNCH_CODE="$(code listener)" \
  "$bot" --record-audio "$work/heard.wav" --leave-after "$seconds" >"$work/listener.out" 2>&1 || true
listener_done=1
if [ "$busy" = 1 ]; then for p in "${pids[@]:2}"; do kill "$p" 2>/dev/null || true; done; fi
analyse "$work/trace"
