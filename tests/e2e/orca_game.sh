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

prepare_play_by_ear "$game_dir"
start_game_by_ear

/usr/bin/python3 "$here/orca_game.py" "$orca_log" "$work/game/Dyr/navne.txt" "$slow" \
  "$game_pid" "$work/game/Top.lst" | tee "$work/spoken.txt" ||
  fail "Orca did not say what a player needs to hear"

check_game_lived
echo "PASS: a whole game played and won by ear, from what Orca said alone"
