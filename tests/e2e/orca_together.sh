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

mkdir -p "$XDG_CONFIG_HOME/kavoli"
printf 'spillere=2\npar=4\nnavn1=Ida\nnavn2=Bo\n' >"$XDG_CONFIG_HOME/kavoli/spillere.conf"
# A copy of the program folder, so the real one's Top.lst is never touched.
cp -a "$game_dir" "$work/game"
printf '0040   0100     Mor\r\n' >"$work/game/Top.lst"
QT_QPA_PLATFORM=xcb "$work/game/kavoli" >"$work/kavoli.log" 2>&1 &
game_pid=$!

/usr/bin/python3 "$here/orca_together.py" "$orca_log" "$work/game/Dyr/navne.txt" "$slow" \
  "$game_pid" | tee "$work/spoken.txt" ||
  fail "Orca did not say what two players need to hear"

kill -0 "$game_pid" 2>/dev/null || fail "the program ended during the run"
[[ $(cat "$work/game/Top.lst") == $'0040   0100     Mor\r' ]] || fail "Top.lst changed"
! grep -qE 'ERROR: AddressSanitizer|runtime error:' "$work/kavoli.log" ||
  fail "the sanitizer reported an error"
echo "PASS: two players took turns by ear, the turn's change and the end heard"
