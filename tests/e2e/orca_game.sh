#!/usr/bin/env bash
# End-to-end run of the real program as a blind player meets it: under Xvfb with
# a window manager (openbox), the accessibility bus and the screen reader Orca,
# started as a user starts it (nothing forces Qt's accessibility on). The player
# chooses the first series with Enter, sets the slowest clock ("Begynder"), deals
# anew and plays a whole game by arrows and Space until it is won with a quarter
# of the clock left, then lets a quick game run out of time. All the player knows
# comes from Orca's debug file, with no speech server and no sound card; it waits
# for every sentence as long as espeak-ng takes to speak it.
# Usage: orca_game.sh GAME_DIR   (the built program folder, e.g. build/game)
set -euo pipefail

game_dir=$(cd "${1:?usage: orca_game.sh GAME_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=private_bus.sh
source "$here/private_bus.sh" "$@"

# shellcheck source=private_display.sh
source "$here/private_display.sh"
logs+=(orca)
orca_pid=

for tool in Xvfb xauth mcookie xdotool xprop orca unshare espeak-ng; do
  command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/setup)"
done
[[ -x $game_dir/kavoli ]] || fail "no program at $game_dir/kavoli"
[[ -f $game_dir/Dyr/navne.txt ]] || fail "no picture names $game_dir/Dyr/navne.txt"

# A sanitizer build starts and draws several times slower.
if [[ -n ${ASAN_OPTIONS:-} ]]; then slow=3; else slow=1; fi

open_private_display
start_window_manager 10
start_accessibility_bus

# Orca as a new user in a Danish family has it: a fresh home with speech on, its own words in
# Danish ("trykknap", "mellemrum") as the player hears them. It never reaches a speech server:
# it logs what it would say.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work/run
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_DATA_HOME/orca"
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
own_processes=(unshare --pid --mount-proc --kill-child)
((EUID == 0)) || own_processes+=(--map-current-user)
LANG=C.UTF-8 LANGUAGE=da SPEECHD_CMD=/bin/false \
  "${own_processes[@]}" orca --debug-file="$orca_log" >"$work/orca.log" 2>&1 &
orca_pid=$!
trap 'stop "$orca_pid"; cleanup' EXIT

deadline=$(later $((20 * slow)))
until grep -q "SPEECH OUTPUT: 'Skærmlæser slået til.'" "$orca_log" 2>/dev/null; do
  kill -0 "$orca_pid" 2>/dev/null || fail "Orca ended at start"
  before "$deadline" || fail "Orca did not start within $((20 * slow)) s"
  sleep 0.1
done

# A copy of the program folder, so the real one's Top.lst is never touched.
cp -a "$game_dir" "$work/game"
QT_QPA_PLATFORM=xcb "$work/game/kavoli" >"$work/kavoli.log" 2>&1 &
game_pid=$!

/usr/bin/python3 "$here/orca_game.py" "$orca_log" "$work/game/Dyr/navne.txt" "$slow" \
  "$game_pid" "$work/game/Top.lst" | tee "$work/spoken.txt" ||
  fail "Orca did not say what a player needs to hear"

kill -0 "$game_pid" 2>/dev/null || fail "the program ended during the run"
! grep -qE 'ERROR: AddressSanitizer|runtime error:' "$work/kavoli.log" ||
  fail "the sanitizer reported an error"
echo "PASS: a whole game played and won by ear, from what Orca said alone"
