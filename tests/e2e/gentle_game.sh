#!/usr/bin/env bash
# End-to-end run of a gentle game under Xvfb: with 6 pairs chosen for the account, the board is
# twelve larger cards; the game is played by keyboard alone (arrow keys and Space), as a player
# who remembers every card seen, to its message "Flot! Du fandt alle 6 par.", and the
# high-score list is left as it was.
# Usage: gentle_game.sh GAME_DIR   (the built program folder, e.g. build/game)
# Screenshots go to ./e2e_gentle_game/ in the working folder (ctest: build/tests).
set -euo pipefail

game_dir=${1:?usage: gentle_game.sh GAME_DIR}
shots=$PWD/e2e_gentle_game

# shellcheck source=private_display.sh
source "$(dirname "$0")/private_display.sh"
# shellcheck source=play_game.sh
source "$(dirname "$0")/play_game.sh"

for tool in Xvfb xauth mcookie xdotool xwininfo import convert openbox; do
  command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/setup)"
done
[[ -x $game_dir/kavoli ]] || fail "no program at $game_dir/kavoli"
if [[ -n ${ASAN_OPTIONS:-} ]]; then slow=3; else slow=1; fi

open_private_display
start_window_manager $((10 * slow))
cp -a "$game_dir" "$work/game"
printf '0040   0100     Mor\r\n' >"$work/game/Top.lst"
mkdir -p "$shots" "$work/config/kavoli"
printf 'spillere=1\npar=6\n' >"$work/config/kavoli/spillere.conf"
export XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb

"$work/game/kavoli" >"$work/kavoli.log" 2>&1 &
game_pid=$!
deadline=$(later $((20 * slow)))
until [[ -n $(visible_window Kavoli) ]]; do
  kill -0 "$game_pid" 2>/dev/null || program_ended "before the chooser showed"
  before "$deadline" || fail "no chooser window"
  sleep 0.05
done
choose_first_series $((10 * slow))
main=$(visible_window 'Kavoli version 1.0')
[[ -n $main ]] || fail "no main window"
# Where the client area lies: xwininfo counts a window manager's frame as it is.
mx=$(xwininfo -id "$main" | awk '/Absolute upper-left X/ { print $NF }')
my=$(xwininfo -id "$main" | awk '/Absolute upper-left Y/ { print $NF }')

# The 6-pair board of the 640x480 layout: four columns and three rows of 116x120 slots, 123 and
# 122 pixels apart, the first at 77,49. Its cards are counted 1..12 row by row; the inner part
# of each picture is looked at, so that the focus frame counts for nothing.
picture_area() {
  local place=$(($1 - 1))
  echo "100x100+$((mx + 77 + place % 4 * 123 + 8))+$((my + 49 + place / 4 * 122 + 13))"
}

# The focus is on the top-left card after the deal; arrow keys move it on the 4x3 grid.
at=0
turn() {  # turn CARD: moves the focus there by arrow keys and turns the card with Space
  local to=$(($1 - 1)) keys=()
  while ((at % 4 < to % 4)); do keys+=(Right); at=$((at + 1)); done
  while ((at % 4 > to % 4)); do keys+=(Left); at=$((at - 1)); done
  while ((at / 4 < to / 4)); do keys+=(Down); at=$((at + 4)); done
  while ((at / 4 > to / 4)); do keys+=(Up); at=$((at - 4)); done
  xdotool key --delay 30 "${keys[@]}" space
}

import -window root "$shots/board.png"
mapfile -t faces < <(card_faces "$shots/board.png" {1..12})
[[ $(printf '%s\n' "${faces[@]}" | grep -c '^down$') -eq 12 ]] ||
  fail "the board is not twelve face-down cards in the gentle grid: see $shots/board.png"

declare -a face=() found=()
for ((a = 1; a <= 12; a += 2)); do
  b=$((a + 1))
  turn "$a"
  turn "$b"
  wait_cards up "$a" "$b"
  face[a]=$face_a face[b]=$face_b
  if [[ $face_a == "$face_b" ]]; then
    found[a]=1 found[b]=1
  else
    wait_cards down "$a" "$b"
  fi
done
[[ $(printf '%s' "${found[@]}" | wc -c) -lt 12 ]] || fail "every peek was a pair"
for ((a = 1; a <= 12; a++)); do
  [[ -n ${found[a]:-} ]] && continue
  for ((b = a + 1; b <= 12; b++)); do
    if [[ -z ${found[b]:-} && ${face[b]} == "${face[a]}" ]]; then
      turn "$a"
      turn "$b"
      found[a]=1 found[b]=1
      [[ $(printf '%s' "${found[@]}" | wc -c) -eq 12 ]] || wait_cards up "$a" "$b"
      break
    fi
  done
  [[ -n ${found[a]:-} ]] || fail "no partner seen for card $a"
done

box=$(wait_window 'Kavoli v1.0')
import -window root "$shots/end.png"
echo "screenshot: $shots/end.png"
xdotool windowfocus "$box" key Return
sleep 1
[[ -z $(visible_window "Du har fået plads hos: De bedste Kavoli'er - Tillykke!") ]] ||
  fail "a gentle game asked for a name for the list"
[[ $(cat "$work/game/Top.lst") == $'0040   0100     Mor\r' ]] || fail "Top.lst changed"
kill -0 "$game_pid" 2>/dev/null || program_ended "after the game"
stop "$game_pid"
game_pid=
! grep -qE 'ERROR: AddressSanitizer|runtime error:' "$work/kavoli.log" ||
  fail "the sanitizer reported an error"
echo "PASS: a 6-pair game played by keyboard to its message, the list untouched"
