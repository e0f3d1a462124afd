#!/usr/bin/env bash
# End-to-end run of the family's own series: kavoli-serie makes two series from the command line;
# its window, under Xvfb and driven through AT-SPI as a family would, opens one again, gives one
# card another photo and name, saves it, renames the series and deletes the other into the
# desktop's wastebasket. Then the real game's chooser lists the result, and the screen reader
# hears a card of the renamed series by its name.
# Usage: photo_series_manage.sh GAME_DIR   (the built program folder, e.g. build/game)
set -euo pipefail

game_dir=$(cd "${1:?usage: photo_series_manage.sh GAME_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
shots=$PWD/e2e_photo_series_manage

# shellcheck source=private_bus.sh
source "$here/private_bus.sh" "$@"

# shellcheck source=private_display.sh
source "$here/private_display.sh"
logs+=(serie)

for tool in Xvfb xauth mcookie xdotool convert import; do
  command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/setup)"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  fail "pyatspi is missing (Debian package python3-pyatspi; run scripts/setup)"
[[ -x $game_dir/kavoli && -x $game_dir/kavoli-serie ]] || fail "no kavoli and kavoli-serie in $game_dir"

if [[ -n ${ASAN_OPTIONS:-} ]]; then slow=3; else slow=1; fi

# A copy of the program folder with only the family's series; the wastebasket in the run's own
# data folder, under a home on the same file system, so it is the home's wastebasket.
copy_program_without_series "$game_dir"
mkdir -p "$shots" "$work/photos" "$work/data"
export HOME=$work XDG_DATA_HOME=$work/data

names=("Mormor" "Hunden Bob" "Æbletræet" "Søster på cykel" "Farfars båd" "Kagen"
       "Sommerhuset" "Katten Mis" "Skolen" "Stranden ved Løkken" "Juletræet" "Onkel Øjvind")
photos=()
for i in "${!names[@]}"; do
  photo=$work/photos/IMG_20$((41 + i)).jpg
  convert -size 800x600 "xc:hsl($((i * 30)),80%,50%)" "$photo"
  photos+=("$photo")
done
printf '%s\n' "${names[@]}" >"$work/names.txt"
convert -size 600x400 "xc:rgb(0,200,0)" "$work/photos/haven.jpg"

for series in Familie Ferie; do
  "$work/game/kavoli-serie" --navne-fil "$work/names.txt" "$series" "${photos[@]}" \
    >>"$work/serie.log" 2>&1 || fail "kavoli-serie failed to make $series"
done

open_private_display
start_accessibility_bus
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

"$work/game/kavoli-serie" >"$work/serie.log" 2>&1 &
game_pid=$!
/usr/bin/python3 "$here/photo_series_manage.py" maker "$game_pid" "$work/game" "$work/photos/haven.jpg" "$slow" ||
  { import -window root "$shots/failed.png"; fail "the maker's window did not do what was asked: see $shots/failed.png"; }
import -window root "$shots/maker.png"
echo "screenshot: $shots/maker.png"
kill -0 "$game_pid" 2>/dev/null || program_ended "during the run of the maker"
stop "$game_pid"
game_pid=

renamed="$work/game/Familien Sørensen"
[[ -d $renamed && ! -e $work/game/Familie ]] || fail "the series was not renamed: $(ls "$work/game")"
[[ ! -e $work/game/Ferie ]] || fail "Ferie is still there"
[[ -f $work/data/Trash/files/Ferie/bil1.bmp && -f $work/data/Trash/info/Ferie.trashinfo ]] ||
  fail "Ferie is not in the wastebasket: $(find "$work/data" -maxdepth 3)"
[[ $(sed -n 3p "$renamed/navne.txt") == Haven && $(sed -n 4p "$renamed/navne.txt") == "Søster på cykel" ]] ||
  fail "navne.txt holds $(cat "$renamed/navne.txt")"
colours=(0,200,0)
card3=$(convert "$renamed/bil3.bmp" -format '%[fx:int(255*p{50,50}.r+.5)],%[fx:int(255*p{50,50}.g+.5)],%[fx:int(255*p{50,50}.b+.5)]' info:)
is_photo_colour "$card3" || fail "card 3 shows $card3, not the new photo"
echo "files: card 3 named Haven and green ($card3); Ferie in the wastebasket"

# Opened from the file manager: the desktop entry's command, with three photos.
exec_line=$(sed -n 's/^Exec=//p' "$work/game/kavoli-serie.desktop")
[[ $exec_line == *' --vindue %F' ]] || fail "the desktop entry runs $exec_line"
convert -size 800x600 "xc:rgb(200,120,0)" "$work/photos/Bedstemor 80 år.jpg"
given=("${photos[0]}" "$work/photos/Bedstemor 80 år.jpg" "$work/photos/haven.jpg")
cp "$work/photos/haven.jpg" "$work/photos/WhatsApp Image 2024-06-12 at 14.12.33.jpeg"
given[2]="$work/photos/WhatsApp Image 2024-06-12 at 14.12.33.jpeg"
"$work/game/kavoli-serie" --vindue "${given[@]}" >"$work/serie.log" 2>&1 &
game_pid=$!
/usr/bin/python3 "$here/photo_series_manage.py" given "$game_pid" "$slow" "${given[@]}" ||
  fail "the photos given on the command line are not in the window"
sleep $((1 * slow))
import -window root "$shots/given.png"
echo "screenshot: $shots/given.png"
stop "$game_pid"
game_pid=

"$work/game/kavoli" >"$work/kavoli.log" 2>&1 &
game_pid=$!
/usr/bin/python3 "$here/photo_series_manage.py" chooser "$game_pid" "$slow" "FAMILIEN SøRENSEN" ||
  fail "the chooser did not list the renamed series alone"
/usr/bin/python3 "$here/screen_reader_tree.py" "$game_pid" "$renamed" "$slow" ||
  fail "the screen reader did not hear a card of the renamed series by its name"
end_game
echo "PASS: the family's series was opened, changed, renamed and the other deleted"
