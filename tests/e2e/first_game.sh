#!/usr/bin/env bash
# End-to-end run of the real program under Xvfb: start, the series chooser,
# Enter, and a board of 24 face-down cards.
# Usage: first_game.sh GAME_DIR   (the built program folder, e.g. build/game)
# Screenshots go to ./e2e_first_game/ in the working folder (ctest: build/tests).
set -euo pipefail

game_dir=${1:?usage: first_game.sh GAME_DIR}
shots=$PWD/e2e_first_game

# shellcheck source=private_display.sh
source "$(dirname "$0")/private_display.sh"
# shellcheck source=play_game.sh
source "$(dirname "$0")/play_game.sh"

for tool in Xvfb xauth mcookie xdotool import convert; do
  command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/setup)"
done
[[ -x $game_dir/kavoli ]] || fail "no program at $game_dir/kavoli"
[[ -f $game_dir/Dyr/bil13.bmp ]] || fail "no picture $game_dir/Dyr/bil13.bmp"

# A sanitizer build starts and draws several times slower.
if [[ -n ${ASAN_OPTIONS:-} ]]; then slow=3; else slow=1; fi

open_private_display

# A copy of the program folder, so the real one's Top.lst is never touched.
cp -a "$game_dir" "$work/game"
mkdir -p "$shots"

export QT_QPA_PLATFORM=xcb
started=$(now)
"$work/game/kavoli" >"$work/kavoli.log" 2>&1 &
game_pid=$!

# Polled by hand rather than with xdotool --sync, which looks only every half second.
wait_limit=$((20 * slow))
deadline=$(later "$wait_limit")
until chooser=$(visible_window Kavoli) && [[ -n $chooser ]]; do
  kill -0 "$game_pid" 2>/dev/null || program_ended "before the chooser showed"
  before "$deadline" || fail "no chooser window 'Kavoli' within $wait_limit s"
  sleep 0.02
done
shown=$(now)
awk -v a="$started" -v b="$shown" 'BEGIN { printf "start to chooser: %.2f s\n", b - a }'

# Prints the standard deviation (0..1) of a WxH+X+Y area of a picture file.
spread() {
  convert "$1" -crop "$2" +repage -format '%[fx:standard_deviation]' info:
}

# A face-down picture area is one flat colour (spread 0); a frame's thin border
# spreads about 0.017, a picture about 0.1.
flat=0.005

# Succeeds when VALUE < LIMIT.
below() { awk -v v="$1" -v l="$2" 'BEGIN { exit !(v < l) }'; }

read -r cx cy cw ch <<<"$(geometry "$chooser")"
[[ "$cw"x"$ch" == 186x148 ]] || fail "chooser is ${cw}x$ch, not 186x148"
# Centred on the 1024x768 screen, give or take a pixel of rounding.
(( cx >= 418 && cx <= 420 && cy >= 309 && cy <= 311 )) ||
  fail "chooser at $cx,$cy is not centred on the screen (419,310)"

# Mapped is not yet drawn: wait until the chooser shows more than one colour.
deadline=$(later $((5 * slow)))
until import -window root "$shots/chooser.png" 2>/dev/null &&
    ! below "$(spread "$shots/chooser.png" "${cw}x$ch+$cx+$cy")" "$flat"; do
  before "$deadline" || fail "the chooser stays blank: see $shots/chooser.png"
  sleep 0.1
done
echo "screenshot: $shots/chooser.png"

main=$(visible_window 'Kavoli version 1.0')
[[ -n $main ]] || fail "no main window 'Kavoli version 1.0'"
read -r mx my mw mh <<<"$(geometry "$main")"
[[ "$mw"x"$mh" == 640x433 ]] || fail "main window client area is ${mw}x$mh, not 640x433"
# Centred on the screen, as the chooser is, so that the chooser lies over it. Without a window
# manager there is no frame, and the client area is what is centred.
(( mx >= 191 && mx <= 193 && my >= 166 && my <= 168 )) ||
  fail "main window at $mx,$my is not centred on the screen (192,167)"

choose_first_series $((10 * slow))

# Lists the slots whose frame is not drawn or whose picture area is not flat;
# prints nothing when all 24 are face down. One convert run measures all 48 areas.
not_face_down() {
  local args=() slot x y
  for slot in "${card_slots[@]}"; do
    x=$((mx + ${slot%:*}))
    y=$((my + ${slot#*:}))
    args+=('(' -clone 0 -crop "86x90+$x+$y" +repage ')')
    args+=('(' -clone 0 -crop "80x80+$((x + 3))+$((y + 8))" +repage ')')
  done
  local -a spreads
  mapfile -t spreads < <(convert "$1" "${args[@]}" -delete 0 -format '%[fx:standard_deviation]\n' info:)
  if [[ ${#spreads[@]} -ne 48 ]]; then
    echo "could not measure the slots in $1"
    return 0
  fi
  local card frame inside
  for card in {1..24}; do
    frame=${spreads[2 * card - 2]}
    inside=${spreads[2 * card - 1]}
    below "$frame" "$flat" && echo "card $card: no frame"
    below "$inside" "$flat" || echo "card $card: picture area not flat ($inside)"
  done
  return 0
}

# The board is drawn a moment after the chooser closes: look again until it settles.
deadline=$(later $((10 * slow)))
while true; do
  import -window root "$shots/board.png"
  problems=$(not_face_down "$shots/board.png")
  [[ -z $problems ]] && break
  before "$deadline" || { echo "$problems" >&2; fail "the board is not 24 face-down cards: see $shots/board.png"; }
  sleep 0.2
done
echo "screenshot: $shots/board.png"

# The check must be able to fail: a picture put over card 1 is not flat.
convert "$shots/board.png" "$work/game/Dyr/bil13.bmp" \
  -geometry "+$((mx + 38 + 3))+$((my + 48 + 8))" -composite "$shots/board_with_picture.png"
problems=$(not_face_down "$shots/board_with_picture.png")
[[ $problems == "card 1: picture area not flat"* ]] ||
  fail "the face-down check did not notice a picture on card 1: see $shots/board_with_picture.png"
echo "screenshot: $shots/board_with_picture.png (card 1 face up by hand: the check notices)"

kill -0 "$game_pid" 2>/dev/null || program_ended "during the game"
stop "$game_pid"
game_pid=
! grep -qE 'ERROR: AddressSanitizer|runtime error:' "$work/kavoli.log" ||
  fail "the sanitizer reported an error"
echo "PASS: chooser shown, Enter dealt 24 face-down cards"
