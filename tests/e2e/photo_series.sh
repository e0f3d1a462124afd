#!/usr/bin/env bash
# End-to-end run of the series maker: kavoli-serie turns twelve photos into a series on the
# command line, with each picture at twice the pixels too and the names given by --navne, and the
# real game under Xvfb deals it: the only series, chosen with Enter; the first card turned shows
# one of the photos.
# Usage: photo_series.sh GAME_DIR   (the built program folder, e.g. build/game)
# Screenshots go to ./e2e_photo_series/ in the working folder (ctest: build/tests).
set -euo pipefail

game_dir=${1:?usage: photo_series.sh GAME_DIR}
shots=$PWD/e2e_photo_series
# shellcheck source=private_display.sh
source "$(dirname "$0")/private_display.sh"
logs+=(serie)

for tool in Xvfb xauth mcookie xdotool import convert identify; do
  command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/setup)"
done
[[ -x $game_dir/kavoli && -x $game_dir/kavoli-serie ]] || fail "no kavoli and kavoli-serie in $game_dir"

# A sanitizer build starts and draws several times slower.
if [[ -n ${ASAN_OPTIONS:-} ]]; then slow=3; else slow=1; fi

# A copy of the program folder without its own series, so the new one is the only one listed.
copy_program_without_series "$game_dir"
mkdir -p "$shots" "$work/photos"

# Twelve phone-sized photos, each one plain colour.
colours=(255,0,0 255,128,0 255,255,0 128,255,0 0,255,0 0,255,128
         0,255,255 0,128,255 0,0,255 128,0,255 255,0,255 255,0,128)
photos=()
for i in "${!colours[@]}"; do
  photo=$work/photos/foto$((i + 10)).jpg
  convert -size 1600x1200 "xc:rgb(${colours[i]})" "$photo"
  photos+=("$photo")
done

"$work/game/kavoli-serie" --help >"$work/serie.log" 2>&1 || fail "kavoli-serie --help failed"
grep -q "^Brug: kavoli-serie" "$work/serie.log" && grep -q -- "--navne LISTE" "$work/serie.log" ||
  fail "kavoli-serie --help gives no Danish usage: $(cat "$work/serie.log")"

# Eleven photos are refused, and nothing is written.
if "$work/game/kavoli-serie" Familie "${photos[@]:1}" >"$work/serie.log" 2>&1; then
  fail "kavoli-serie made a series of eleven photos"
fi
grep -q "præcis 12 billeder, ikke 11" "$work/serie.log" || fail "no clear message for eleven photos"
[[ ! -e $work/game/Familie ]] || fail "eleven photos left a folder behind"

# Two names given, the other ten left empty: those come from the files' names.
"$work/game/kavoli-serie" --navne "Mormor,Hunden Bob,,,,,,,,,," Familie "${photos[@]}" \
  >"$work/serie.log" 2>&1 || fail "kavoli-serie failed on twelve photos"
grep -qF "$work/game/Familie" "$work/serie.log" || fail "kavoli-serie did not say where it wrote"
for n in {1..24}; do
  [[ -f $work/game/Familie/bil$n.bmp ]] || fail "no bil$n.bmp in the new series"
  [[ -f $work/game/Familie/bil$n@2x.bmp ]] || fail "no bil$n@2x.bmp in the new series"
done
[[ $(identify -format '%wx%h' "$work/game/Familie/bil1@2x.bmp") == 200x200 &&
   $(identify -format '%wx%h' "$work/game/Familie/bil13@2x.bmp") == 160x160 ]] ||
  fail "the pictures at twice the pixels are not 200x200 and 160x160"
# "foto12.jpg" names nothing: those pictures are left without a name.
printf -v want '%s\n' "Mormor" "Hunden Bob" "" "" "" "" "" "" "" "" "" ""
[[ $(cat "$work/game/Familie/navne.txt"; echo .) == "$want." ]] ||
  fail "navne.txt holds $(cat "$work/game/Familie/navne.txt")"
echo "kavoli-serie: $(cat "$work/serie.log")"

open_private_display
export QT_QPA_PLATFORM=xcb
"$work/game/kavoli" >"$work/kavoli.log" 2>&1 &
game_pid=$!

deadline=$(later $((20 * slow)))
until chooser=$(visible_window Kavoli) && [[ -n $chooser ]]; do
  kill -0 "$game_pid" 2>/dev/null || program_ended "before the chooser showed"
  before "$deadline" || fail "no chooser window 'Kavoli'"
  sleep 0.05
done
# Let the chooser fill its list before Enter chooses its first (and only) line.
sleep $((1 * slow))
import -window root "$shots/chooser.png"
choose_first_series $((10 * slow))

main=$(visible_window 'Kavoli version 1.0')
[[ -n $main ]] || fail "no main window 'Kavoli version 1.0'"
read -r mx my _ _ <<<"$(geometry "$main")"

# The middle of card 1's picture area, as "R G B".
card1_colour() {
  convert "$1" -crop "40x40+$((mx + 38 + 23))+$((my + 48 + 28))" +repage -resize '1x1!' \
    -format '%[fx:int(255*r+.5)] %[fx:int(255*g+.5)] %[fx:int(255*b+.5)]' info:
}

sleep $((1 * slow))
import -window root "$shots/board.png"
face_down=$(card1_colour "$shots/board.png")
is_photo_colour "$face_down" && fail "card 1 shows a photo before it is turned: see $shots/board.png"

xdotool mousemove --window "$main" $((38 + 43)) $((48 + 45)) click 1
deadline=$(later $((10 * slow)))
until import -window root "$shots/card1.png" && is_photo_colour "$(card1_colour "$shots/card1.png")"; do
  kill -0 "$game_pid" 2>/dev/null || program_ended "after card 1 was clicked"
  before "$deadline" ||
    fail "card 1 shows $(card1_colour "$shots/card1.png"), no photo: see $shots/card1.png"
  sleep 0.1
done
echo "card 1 face down: $face_down; turned: $(card1_colour "$shots/card1.png")"
echo "screenshot: $shots/card1.png"

end_game
echo "PASS: kavoli-serie made the series and the game dealt it"
