#!/usr/bin/env bash
# Shared by the end-to-end runs that play by ear, sourced after private_display.sh: a fresh home
# for a new user in a Danish family, and the screen reader Orca started in it on the run's own
# display and accessibility bus. Orca never reaches a speech server: it writes what it would say
# to its debug file. Sets orca_log and orca_pid; stops Orca on exit. prepare_play_by_ear,
# start_game_by_ear and check_game_lived are the steps every such run takes.

orca_pid=
logs+=(orca)
trap 'stop "$orca_pid"; cleanup' EXIT

# Starts Orca and waits up to SECONDS for it to say that it runs.
start_orca() {
  local tool
  for tool in orca unshare espeak-ng; do
    command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/setup)"
  done
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
  export XDG_RUNTIME_DIR=$work/run
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  mkdir -p "$XDG_DATA_HOME/orca"
  # Speech on, its own words in Danish ("trykknap", "mellemrum") as the player hears them.
  cat >"$XDG_DATA_HOME/orca/user-settings.conf" <<'JSON'
{
  "general": {"enableSpeech": true, "enableBraille": false, "enableSound": false,
              "speechServerFactory": "orca.speechdispatcherfactory",
              "profile": ["Default", "default"], "activeProfile": ["Default", "default"],
              "startingProfile": ["Default", "default"]},
  "profiles": {"default": {"profile": ["Default", "default"]}},
  "keybindings": {}, "pronunciations": {}
}
JSON
  # Orca's own place for a user's additions: its debug file goes line by line, so that the run
  # reads what Orca says as it says it, and holds what Orca says and why, not every detail.
  cat >"$XDG_DATA_HOME/orca/orca-customizations.py" <<'PY'
import orca.debug
orca.debug.debugFile.reconfigure(line_buffering=True)
orca.debug.debugLevel = orca.debug.LEVEL_INFO
PY
  orca_log=$work/orca-debug.log
  # Orca refuses to start beside another Orca of the same account anywhere on the machine (it
  # looks for one among all processes). In a process namespace of its own it sees only itself;
  # an ordinary account gets one in a user namespace that maps it to itself, so that the buses
  # still know it. Ending the namespace's first process ends Orca with it.
  local own_processes=(unshare --pid --mount-proc --kill-child)
  ((EUID == 0)) || own_processes+=(--map-current-user)
  LANG=C.UTF-8 LANGUAGE=da SPEECHD_CMD=/bin/false \
    "${own_processes[@]}" orca --debug-file="$orca_log" >"$work/orca.log" 2>&1 &
  orca_pid=$!

  local deadline
  deadline=$(later "$1")
  until grep -q "SPEECH OUTPUT: 'Skærmlæser slået til.'" "$orca_log" 2>/dev/null; do
    kill -0 "$orca_pid" 2>/dev/null || fail "Orca ended at start"
    before "$deadline" || fail "Orca did not start within $1 s"
    sleep 0.1
  done
}

# Everything a run by ear needs before the program starts: the tools, the run's display, window
# manager and accessibility bus, and Orca; the program folder GAME_DIR copied to $work/game, so
# that the real one's Top.lst is never touched. Sets slow: a sanitizer build starts and draws
# several times slower.
prepare_play_by_ear() {
  local game_dir=$1 tool
  for tool in Xvfb xauth mcookie xdotool xprop; do
    command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/setup)"
  done
  [[ -x $game_dir/kavoli ]] || fail "no program at $game_dir/kavoli"
  [[ -f $game_dir/Dyr/navne.txt ]] || fail "no picture names $game_dir/Dyr/navne.txt"
  if [[ -n ${ASAN_OPTIONS:-} ]]; then slow=3; else slow=1; fi
  open_private_display
  start_window_manager 10
  start_accessibility_bus
  start_orca $((20 * slow))
  cp -a "$game_dir" "$work/game"
}

# Starts the copied program on the run's display; sets game_pid.
start_game_by_ear() {
  QT_QPA_PLATFORM=xcb "$work/game/kavoli" >"$work/kavoli.log" 2>&1 &
  game_pid=$!
}

# Fails where the program ended during the run or its sanitizer reported an error.
check_game_lived() {
  kill -0 "$game_pid" 2>/dev/null || fail "the program ended during the run"
  ! grep -qE 'ERROR: AddressSanitizer|runtime error:' "$work/kavoli.log" ||
    fail "the sanitizer reported an error"
}
