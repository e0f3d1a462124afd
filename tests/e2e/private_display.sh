# Shared by the end-to-end scripts: a private X display under Xvfb, its logs and clean-up.
# Source it after setting `work` (a fresh folder for logs and the cookie) and `logs` (the names
# of the *.log files in it to show on failure). The script sets `game_pid` when it starts the
# program; program, display and `work` go when the script ends.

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

# Seconds since the epoch, with microseconds.
now() { echo "$EPOCHREALTIME"; }
# Succeeds while the time is before DEADLINE.
before() { awk -v n="$(now)" -v d="$1" 'BEGIN { exit !(n < d) }'; }
# Prints the time SECONDS from now.
later() { awk -v n="$(now)" -v s="$1" 'BEGIN { printf "%.6f", n + s }'; }

xvfb_pid=
game_pid=

cleanup() {
  stop "$game_pid"
  stop "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT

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

# The server runs on a display number drawn at random, with a cookie of its own, so that another
# X server on this machine can neither block nor answer for it. Each try must end in a real
# client connection. Exports DISPLAY and XAUTHORITY.
start_private_display() {
  local attempt number
  for attempt in 1 2 3; do
    number=$((1000 + RANDOM % 49000))
    : >"$work/xauth"
    xauth -q -f "$work/xauth" add ":$number" . "$(mcookie)"
    : >"$work/display"
    Xvfb ":$number" -displayfd 3 -auth "$work/xauth" -screen 0 1024x768x24 -nolisten tcp \
      -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    local deadline
    deadline=$(later 10)
    # Xvfb writes the display number to fd 3 once it is ready.
    while [[ ! -s $work/display ]] && kill -0 "$xvfb_pid" 2>/dev/null && before "$deadline"; do
      sleep 0.05
    done
    export DISPLAY=:$number XAUTHORITY=$work/xauth
    if [[ -s $work/display ]] &&
        [[ $(xdotool getdisplaygeometry 2>>"$work/xvfb.log") == "1024 768" ]]; then
      echo "display $DISPLAY"
      return 0
    fi
    echo "Xvfb on :$number failed:" >&2
    cat "$work/xvfb.log" >&2
    stop "$xvfb_pid"
    xvfb_pid=
  done
  fail "no X server could be started and reached"
}

# Prints the id of the visible window whose title is exactly TITLE.
visible_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }

# Prints "X Y WIDTH HEIGHT" of window ID on the screen.
geometry() {
  xdotool getwindowgeometry --shell "$1" |
    awk -F= '{ v[$1] = $2 } END { print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"] }'
}
