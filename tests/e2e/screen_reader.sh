#!/usr/bin/env bash
# End-to-end run of the real program under Xvfb as a screen reader sees it: the
# accessibility tree read through AT-SPI, on a D-Bus session of the run's own.
# Usage: screen_reader.sh GAME_DIR   (the built program folder, e.g. build/game)
set -euo pipefail

game_dir=$(cd "${1:?usage: screen_reader.sh GAME_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=private_bus.sh
source "$here/private_bus.sh" "$@"

# shellcheck source=private_display.sh
source "$here/private_display.sh"

for tool in Xvfb xauth mcookie xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/setup)"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  fail "pyatspi is missing (Debian package python3-pyatspi; run scripts/setup)"
[[ -x $game_dir/kavoli ]] || fail "no program at $game_dir/kavoli"
[[ -f $game_dir/Dyr/navne.txt ]] || fail "no picture names $game_dir/Dyr/navne.txt"

# A sanitizer build starts and draws several times slower.
if [[ -n ${ASAN_OPTIONS:-} ]]; then slow=3; else slow=1; fi

open_private_display
start_accessibility_bus

# A copy of the program folder, so the real one's Top.lst is never touched.
cp -a "$game_dir" "$work/game"
# Qt asks the desktop whether a screen reader runs; there is no desktop here.
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  "$work/game/kavoli" >"$work/kavoli.log" 2>&1 &
game_pid=$!

/usr/bin/python3 "$here/screen_reader_tree.py" "$game_pid" "$work/game/Dyr" "$slow" ||
  fail "the screen reader's view is wrong"

kill -0 "$game_pid" 2>/dev/null || fail "the program ended during the run"
! grep -qE 'ERROR: AddressSanitizer|runtime error:' "$work/kavoli.log" ||
  fail "the sanitizer reported an error"
echo "PASS: buttons and cards named through AT-SPI; the turned card's name announced"
