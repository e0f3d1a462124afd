#!/usr/bin/env bash
# End-to-end run of named photos: kavoli-serie makes a series from twelve photos with the names
# of a names file, and the real game under Xvfb, read through AT-SPI as a screen reader reads it,
# calls the first card it turns by one of those names.
# Usage: photo_series_names.sh GAME_DIR   (the built program folder, e.g. build/game)
set -euo pipefail

game_dir=$(cd "${1:?usage: photo_series_names.sh GAME_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=private_bus.sh
source "$here/private_bus.sh" "$@"

# shellcheck source=private_display.sh
source "$here/private_display.sh"
logs+=(atspi serie)

launcher=/usr/libexec/at-spi-bus-launcher
for tool in Xvfb xauth mcookie xdotool convert; do
  command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/setup)"
done
[[ -x $launcher ]] || fail "$launcher is missing (Debian package at-spi2-core; run scripts/setup)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  fail "pyatspi is missing (Debian package python3-pyatspi; run scripts/setup)"
[[ -x $game_dir/kavoli && -x $game_dir/kavoli-serie ]] || fail "no kavoli and kavoli-serie in $game_dir"

# A sanitizer build starts and draws several times slower.
if [[ -n ${ASAN_OPTIONS:-} ]]; then slow=3; else slow=1; fi

# A copy of the program folder without its own series, so the new one is the only one listed.
copy_program_without_series "$game_dir"
mkdir -p "$work/photos" "$work/expected"

# Twelve photos named as a camera names them, and the names a family gives them: Danish
# letters, a comma, blanks.
names=("Mormor, 80 år" "Hunden Bob" "Æbletræet" "Søster på cykel" "Farfars båd" "Kagen"
       "Sommerhuset" "Katten Mis" "Skolen" "Stranden ved Løkken" "Juletræet" "Onkel Øjvind")
photos=()
for i in "${!names[@]}"; do
  photo=$work/photos/IMG_20$((41 + i)).jpg
  convert -size 1600x1200 "xc:hsl($((i * 30)),80%,50%)" "$photo"
  photos+=("$photo")
done
printf '%s\n' "${names[@]}" >"$work/names.txt"

"$work/game/kavoli-serie" --navne-fil "$work/names.txt" Familie "${photos[@]}" \
  >"$work/serie.log" 2>&1 || fail "kavoli-serie failed on twelve photos with names"
cmp -s "$work/names.txt" "$work/game/Familie/navne.txt" ||
  fail "navne.txt does not hold the names given: $(cat "$work/game/Familie/navne.txt")"

open_private_display

"$launcher" --launch-immediately >"$work/atspi.log" 2>&1 &
atspi_pid=$!
trap 'stop "$atspi_pid"; cleanup' EXIT

# Qt asks the desktop whether a screen reader runs; there is no desktop here.
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  "$work/game/kavoli" >"$work/kavoli.log" 2>&1 &
game_pid=$!

# The tree reader takes the names a card may be called by from a folder's navne.txt: here the
# names as given, not the file the maker wrote.
cp "$work/names.txt" "$work/expected/navne.txt"
/usr/bin/python3 "$here/screen_reader_tree.py" "$game_pid" "$work/expected" "$slow" ||
  fail "the screen reader did not hear a card by its given name"

kill -0 "$game_pid" 2>/dev/null || fail "the program ended during the run"
! grep -qE 'ERROR: AddressSanitizer|runtime error:' "$work/kavoli.log" ||
  fail "the sanitizer reported an error"
echo "PASS: the photo series' names reached the screen reader"
