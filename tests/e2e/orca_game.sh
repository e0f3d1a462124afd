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
# shellcheck source=orca_session.sh
source "$here/orca_session.sh"

for tool in Xvfb xauth mcookie xdotool xprop; do
  command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/setup)"
done
[[ -x $game_dir/kavoli ]] || fail "no program at $game_dir/kavoli"
[[ -f $game_dir/Dyr/navne.txt ]] || fail "no picture names $game_dir/Dyr/navne.txt"

# A sanitizer build starts and draws several times slower.
if [[ -n ${ASAN_OPTIONS:-} ]]; then slow=3; else slow=1; fi

open_private_display
start_window_manager 10
start_accessibility_bus
start_orca $((20 * slow))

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
