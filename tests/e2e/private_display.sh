#!/usr/bin/env bash
# Shared by the end-to-end runs, sourced: a work folder, an X server of the
# run's own, stopping what the run started, and failing with the logs shown.
# Sets work, xvfb_pid and game_pid; cleans up on exit. A run may set
# screen_size (WIDTHxHEIGHT, 1024x768 unless set) before opening the display. Logs named in `logs`
# (files $work/NAME.log) are shown when the run fails.

# The runs check the Danish texts: the programs speak Danish under the C locale, whatever the
# desktop's language is.
export LC_ALL=C.UTF-8
unset LANGUAGE LC_MESSAGES

work=$(mktemp -d "${TMPDIR:-/tmp}/kavoli-e2e.XXXXXX")
xvfb_pid=
game_pid=
wm_pid=
atspi_pid=
screen_size=${screen_size:-1024x768}
logs=(xvfb kavoli)

fail() {
  local log
  for log in "${logs[@]}"; do
    if [[ -s $work/$log.log ]]; then
      echo "--- $log output ---" >&2
      cat "$work/$log.log" >&2
    fi
  done
  echo "FAIL: $*" >&2
  exit 1
}

stop() {  # stop PID: SIGTERM, then SIGKILL if it lingers
  local pid=$1
  [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null || return 0
  kill -TERM "$pid" 2>/dev/null || true
  for _ in {1..50}; do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

cleanup() {
  stop "$game_pid"
  stop "$atspi_pid"
  stop "$wm_pid"
  stop "$xvfb_pid"
  # KAVOLI_E2E_KEEP=1 keeps the work folder, its logs among them, for a look after the run.
  [[ -n ${KAVOLI_E2E_KEEP:-} ]] && echo "kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT

# Seconds since the epoch, with microseconds.
now() { echo "$EPOCHREALTIME"; }
# Succeeds while the time is before DEADLINE.
before() { awk -v n="$(now)" -v d="$1" 'BEGIN { exit !(n < d) }'; }
# Prints the time SECONDS from now.
later() { awk -v n="$(now)" -v s="$1" 'BEGIN { printf "%.6f", n + s }'; }

# Succeeds when the colour "R,G,B" or "R G B" is within a few steps of one of the run's
# `colours` (each "R,G,B"): JPEG shifts a photo's colours a little.
is_photo_colour() {
  local colour
  for colour in "${colours[@]}"; do
    awk -v seen="${1// /,}" -v want="$colour" 'BEGIN {
      split(seen, s, ","); split(want, w, ",")
      for (i = 1; i <= 3; i++) if ((s[i] - w[i]) ^ 2 > 100) exit 1
    }' && return 0
  done
  return 1
}

# The server runs on a display number drawn at random, with a cookie of its own,
# so that another X server on this machine (a desktop, another test run sharing
# /tmp or the abstract socket names) can neither block nor answer for it. Each
# try must end in a real client connection before the game starts.
# A copy of the program folder GAME_DIR in $work/game without its picture series (snd stays).
copy_program_without_series() {
  cp -a "$1" "$work/game"
  find "$work/game" -mindepth 1 -maxdepth 1 -type d ! -iname snd -exec rm -rf {} +
}

start_xvfb() {  # start_xvfb DISPLAY_NUMBER: succeeds once a client can connect
  local number=$1
  : >"$work/xauth"
  xauth -q -f "$work/xauth" add ":$number" . "$(mcookie)"
  : >"$work/display"
  Xvfb ":$number" -displayfd 3 -auth "$work/xauth" -screen 0 "${screen_size}x24" -nolisten tcp -noreset \
    3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  local deadline
  deadline=$(later 10)
  # Xvfb writes the display number to fd 3 once it is ready.
  until [[ -s $work/display ]]; do
    kill -0 "$xvfb_pid" 2>/dev/null || return 1
    before "$deadline" || return 1
    sleep 0.05
  done
  export DISPLAY=:$number XAUTHORITY=$work/xauth
  [[ $(xdotool getdisplaygeometry 2>>"$work/xvfb.log") == "${screen_size/x/ }" ]]
}

# Starts the run's own X server and exports DISPLAY and XAUTHORITY for it.
open_private_display() {
  local attempt number
  for attempt in 1 2 3; do
    number=$((1000 + RANDOM % 49000))
    start_xvfb "$number" && break
    (( attempt < 3 )) || fail "no X server could be started and reached (last on :$number)"
    echo "Xvfb on :$number failed, trying another display:" >&2
    cat "$work/xvfb.log" >&2
    stop "$xvfb_pid"
    xvfb_pid=
  done
  echo "display $DISPLAY"
}

# Fails telling how the program ended: its exit status, or 128 + the signal.
program_ended() {
  local status=0
  wait "$game_pid" || status=$?
  game_pid=
  fail "the program ended $1 (exit status $status)"
}

# Ends the game, which must still run, and fails if the sanitizers reported an error in its log.
end_game() {
  kill -0 "$game_pid" 2>/dev/null || program_ended "during the game"
  stop "$game_pid"
  game_pid=
  ! grep -qE 'ERROR: AddressSanitizer|runtime error:' "$work/kavoli.log" ||
    fail "the sanitizer reported an error"
}

# Prints the id of the visible window whose title is exactly TITLE.
visible_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }

# Prints "X Y WIDTH HEIGHT" of window ID on the screen.
geometry() {
  xdotool getwindowgeometry --shell "$1" |
    awk -F= '{ v[$1] = $2 } END { print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"] }'
}

# Presses Enter in the series chooser ("Vælg" is its default button, so its first series is
# dealt) and waits up to SECONDS for the chooser to close.
choose_first_series() {
  local deadline
  xdotool key Return
  deadline=$(later "$1")
  while [[ -n $(visible_window Kavoli) ]]; do
    before "$deadline" || fail "the chooser did not close on Enter"
    sleep 0.05
  done
}

# Starts openbox, as a desktop's window manager places, frames and activates the windows, and
# waits up to SECONDS for it to manage the screen. Logs to $work/wm.log.
start_window_manager() {
  command -v openbox >/dev/null || fail "openbox is missing (run scripts/setup)"
  logs+=(wm)
  openbox --config-file /dev/null >"$work/wm.log" 2>&1 &
  wm_pid=$!
  local deadline
  deadline=$(later "$1")
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    kill -0 "$wm_pid" 2>/dev/null || fail "openbox ended at start"
    before "$deadline" || fail "openbox did not manage the screen within $1 s"
    sleep 0.05
  done
}

# Starts the accessibility bus on the run's session bus (the run must have one of its own, as
# from dbus-run-session). Logs to $work/atspi.log.
start_accessibility_bus() {
  local launcher=/usr/libexec/at-spi-bus-launcher
  [[ -x $launcher ]] || fail "$launcher is missing (Debian package at-spi2-core; run scripts/setup)"
  [[ -n ${DBUS_SESSION_BUS_ADDRESS:-} ]] || fail "no session bus of the run's own"
  logs+=(atspi)
  "$launcher" --launch-immediately >"$work/atspi.log" 2>&1 &
  atspi_pid=$!
}
