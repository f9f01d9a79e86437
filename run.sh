#!/usr/bin/env bash
# Installs what is missing, builds, starts the local meeting service when it
# is not running yet (and stops it again when the client ends, but only the
# one this script started), points the client's settings at it and starts
# the client.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# NETKORVEL_RUN_NO_BUILD=1 runs the build as it is (a tree just built, the
# tests' own runs): no package check, no build.
if [ "${NETKORVEL_RUN_NO_BUILD:-0}" != 1 ]; then
  "$top/scripts/install-deps.sh"
  "$top/scripts/build.sh"
fi
build="${NETKORVEL_BUILD_DIR:-$top/build}"
meetingd="$build/server/netkorvel-meetingd"
client="$build/src/app/netkorvel"

# netkorvel:// links open this build's client: a desktop entry of the user's
# own, registered as the handler of the scheme.
"$top/scripts/register-link-handler.sh" "$client"

# Starts the service with the given options and waits until it answers;
# fails when it ends first (a port of its configuration taken, say).
start_meetingd() {
  "$meetingd" "$@" >>"$logs/meetingd.log" 2>&1 &
  meetingd_pid=$!
  for _ in $(seq 50); do
    "$meetingd" --status >/dev/null 2>&1 && return 0
    kill -0 "$meetingd_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 0
}

if ! "$meetingd" --status >/dev/null 2>&1; then
  logs="${XDG_STATE_HOME:-$HOME/.local/state}/netkorvel"
  mkdir -p "$logs"
  meetingd_pid=
  trap '[ -n "$meetingd_pid" ] && kill "$meetingd_pid" 2>/dev/null || true' EXIT
  # On the configured ports; when another program holds one of them, on free
  # ports, which the service's port record hands to --configure-client.
  if ! start_meetingd; then
    echo "run.sh: the meeting service's ports are taken; it takes free ones" >&2
    start_meetingd --port 0 ||
      echo "run.sh: the meeting service did not start; see $logs/meetingd.log" >&2
  fi
fi

# The client trusts the service's own CA (in addition to the system's roots)
# and sends its quick login there.
"$meetingd" --configure-client >/dev/null

demo=0
if [ "${1:-}" = "--demo" ]; then
  demo=1
  shift
fi

# The demo's bots, each stopped by its own PID when the client ends.
bot_pids=()
stop_bots() {
  for pid in "${bot_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
if [ "$demo" -eq 1 ]; then
  bot="$build/tools/bot/netkorvel-bot"
  botlogs="${XDG_STATE_HOME:-$HOME/.local/state}/netkorvel/demo-bots"
  mkdir -p "$botlogs"
  start_bot() {  # name, standing (attendee|presenter), bot options...
    local name=$1 standing=$2
    shift 2
    local code
    if [ "$standing" = presenter ]; then
      code=$("$meetingd" --launch-code demo "$name" --presenter)
    else
      code=$("$meetingd" --launch-code demo "$name")
    fi
    # The code goes in the bot's environment, which only its owner can read,
    # not on its command line, which every local user sees.
    # Emptied here, not by the background start: what is read of it from
    # now on is this run's.
    : >"$botlogs/$name.log"
    NETKORVEL_LAUNCH_CODE="$code" "$bot" "$@" >>"$botlogs/$name.log" 2>&1 &
    bot_pids+=($!)
  }
  start_bot "摄像头" attendee --camera
  # A desktop share takes the content area before a media item and a
  # document: this bot shares for 150 s, so that a person who joins a
  # minute after the start still finds it; the film follows.
  # The demo's timeline, settable for a shorter run (the tests' own):
  # NETKORVEL_DEMO_DESKTOP_SECONDS, NETKORVEL_DEMO_FILM_SECONDS and
  # NETKORVEL_DEMO_FILM_TIMES; NETKORVEL_DEMO_CLIENT_DELAY starts the client
  # that many seconds after the bots, as a person who joins later.
  desktop_seconds=${NETKORVEL_DEMO_DESKTOP_SECONDS:-150}
  film_seconds=${NETKORVEL_DEMO_FILM_SECONDS:-30}
  film_times=${NETKORVEL_DEMO_FILM_TIMES:-3}
  # One participant is presenter at a time, the last to join with a
  # presenter's code, and only a presenter draws: the document's bot draws
  # its stroke (the stroke's last step comes back to it) before the
  # desktop's bot takes the role. The stroke stays with the document.
  start_bot "文档演示" presenter --open-document "报告.pdf" --annotate pen
  for _ in $(seq 300); do
    grep -q '^OnDocReceiveAnno .*"step":3' "$botlogs/文档演示.log" 2>/dev/null && break
    kill -0 "${bot_pids[-1]}" 2>/dev/null || break
    sleep 0.1
  done
  grep -q '^OnDocReceiveAnno .*"step":3' "$botlogs/文档演示.log" 2>/dev/null ||
    echo "run.sh: the document's bot drew no stroke (see $botlogs/文档演示.log)" >&2
  start_bot "桌面共享" presenter --share-desktop --leave-after "$desktop_seconds"
  start_bot "举手者" attendee --hand
  start_bot "发言者" attendee --say "大家好，欢迎参加演示会议" --greet
  # A short film of the project's own test media (a moving pattern and a
  # 440 Hz tone), shared as a media item once the desktop share ended and
  # played three times (90 s), after which the document shows again.
  # Made once for each length, kept under its own folder.
  media="$botlogs/演示影片.mkv"
  if [ "$film_seconds" != 30 ]; then
    mkdir -p "$botlogs/$film_seconds-s"
    media="$botlogs/$film_seconds-s/演示影片.mkv"
  fi
  [ -s "$media" ] || "$bot" --make-test-media "$media" --test-media-seconds "$film_seconds"
  ( sleep "$desktop_seconds"
    NETKORVEL_LAUNCH_CODE="$("$meetingd" --launch-code demo "影片分享" --presenter)" \
      exec "$bot" --share-media "$media" --media-times "$film_times" ) >"$botlogs/影片分享.log" 2>&1 &
  bot_pids+=($!)
  echo "run.sh: five demo participants join the demo meeting, the film's sharer after $desktop_seconds s (their output: $botlogs)."
  echo "run.sh: the shared desktop shows for $desktop_seconds s, then the shared film for $((film_seconds * film_times)) s; then the"
  echo "run.sh: content area turns to the document with its pen stroke by itself."
  echo "run.sh: log in with any nickname and the meeting password 123456, or with 654321 as host."
  trap 'stop_bots; [ -n "${meetingd_pid:-}" ] && kill "$meetingd_pid" 2>/dev/null || true' EXIT
fi

# ./run.sh LINK passes a netkorvel:// launch link on to the client, which
# joins with it at start.
if [ "$demo" -eq 0 ] && [ $# -eq 0 ]; then
  echo "run.sh: the login window opens on the local meeting service."
  echo "run.sh: join its demo meeting with any nickname and the meeting password 123456"
  echo "run.sh: (654321 joins as host)."
  if link=$("$meetingd" --launch-link demo 1001 2>/dev/null); then
    echo "run.sh: or join as its participant 1001 with the launch link"
    echo "run.sh:   ./run.sh '$link'"
  fi
fi
if [ "$demo" -eq 1 ] && [ "${NETKORVEL_DEMO_CLIENT_DELAY:-0}" != 0 ]; then
  sleep "$NETKORVEL_DEMO_CLIENT_DELAY"
fi
"$client" "$@"
