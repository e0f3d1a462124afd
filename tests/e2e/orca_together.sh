#!/usr/bin/env bash
# End-to-end run of two players taking turns at one computer by ear: under Xvfb with openbox,
# the accessibility bus and Orca in Danish, as orca_game.sh runs them. The family chose two
# players, Ida and Bo, and a gentle board of 4 pairs beforehand (the account's choices file);
# the players choose the first series with Enter and play the game to its end by arrows and
# Space, knowing only what Orca said, waiting out every sentence.
# Usage: orca_together.sh GAME_DIR   (the built program folder, e.g. build/game)
set -euo pipefail

game_dir=$(cd "${1:?usage: orca_together.sh GAME_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=private_bus.sh
source "$here/private_bus.sh" "$@"

# shellcheck source=private_display.sh
source "$here/private_display.sh"
# shellcheck source=orca_session.sh
source "$here/orca_session.sh"

prepare_play_by_ear "$game_dir"
mkdir -p "$XDG_CONFIG_HOME/kavoli"
printf 'spillere=2\npar=4\nnavn1=Ida\nnavn2=Bo\n' >"$XDG_CONFIG_HOME/kavoli/spillere.conf"
printf '0040   0100     Mor\r\n' >"$work/game/Top.lst"
start_game_by_ear

/usr/bin/python3 "$here/orca_together.py" "$orca_log" "$work/game/Dyr/navne.txt" "$slow" \
  "$game_pid" | tee "$work/spoken.txt" ||
  fail "Orca did not say what two players need to hear"

check_game_lived
[[ $(cat "$work/game/Top.lst") == $'0040   0100     Mor\r' ]] || fail "Top.lst changed"
echo "PASS: two players took turns by ear, the turn's change and the end heard"
