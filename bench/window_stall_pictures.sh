#!/usr/bin/env bash
# Measures how long the real program's window goes without answering (its main thread's longest
# stall between two polls for events, by strace from outside: window_stall.sh) while it deals
# large pictures and while its series chooser lists a crowded program folder. Runs under a
# private Xvfb, a program folder of its own for each case; prints one PASS/FAIL line a case
# against a bound of 100 ms, and the deal's time where there is a deal.
#
#   bench/window_stall_pictures.sh PROGRAM [CASE...]
#
# PROGRAM is the built game (build/game/kavoli); it is copied into each case's folder, so the
# build's own folder is never touched. Cases (all unless named):
#   large      twelve 4096x4096 pictures (bil13..bil24.bmp, 48 MB each) dealt
#   double     80x80 pictures with copies "@2x" of 8192x8192 (201 MB each), at QT_SCALE_FACTOR=2
#   files      the chooser opened from the tool bar over a program folder of 100,000 files
#   folders    the same over 100,000 series folders
# The deal's time runs from Enter in the chooser to the first card's picture on the screen: a
# click on card 1 goes right after Enter, and the card turns up once the deal has ended (the
# window is looked at about every 0.3 s). The chooser's time runs from the click on its tool-bar
# button to its first line drawn.
# Exit status 1 when a case FAILs. Needs Xvfb, xdotool, ImageMagick, strace and python3.
set -euo pipefail

program=$(realpath "${1:?usage: window_stall_pictures.sh PROGRAM [CASE...]}")
shift
cases=("$@")
((${#cases[@]})) || cases=(large double files folders)

here=$(cd "$(dirname "$0")" && pwd)
screen_size=1600x1200
# shellcheck source=../tests/e2e/private_display.sh
source "$here/../tests/e2e/private_display.sh"
# shellcheck source=window_stall.sh
source "$here/window_stall.sh"

for tool in Xvfb xauth xdotool import convert strace python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/setup)"
done
[[ -x $program ]] || fail "no program at $program"

# write_bitmap FILE SIDE: a 24-bit bitmap of SIDE x SIDE pixels whose rows are a fine pattern,
# so no part of it is one flat colour.
write_bitmap() {
  python3 - "$1" "$2" <<'EOF'
import struct, sys
path, side = sys.argv[1], int(sys.argv[2])
row_bytes = (side * 3 + 3) // 4 * 4
row = bytes((x * 37 + x // 3) % 256 for x in range(row_bytes))
pixels = row_bytes * side
with open(path, "wb") as out:
    out.write(b"BM" + struct.pack("<IHHI", 54 + pixels, 0, 0, 54))
    out.write(struct.pack("<IiiHHIIiiII", 40, side, side, 1, 24, 0, pixels, 2835, 2835, 0, 0))
    for _ in range(side):
        out.write(row)
EOF
}

# A series folder of twelve pictures of SIDE pixels a side (files 13..24, the small layout's),
# and, where DOUBLE_SIDE is given, their "@2x" copies of that side. One file is written, the
# others are links to it: the game reads each by its name.
make_series() {  # make_series FOLDER SIDE [DOUBLE_SIDE]
  local folder=$1 side=$2 double=${3:-} n
  mkdir -p "$folder"
  write_bitmap "$folder/bil13.bmp" "$side"
  for n in {14..24}; do ln "$folder/bil13.bmp" "$folder/bil$n.bmp"; done
  [[ -n $double ]] || return 0
  write_bitmap "$folder/bil13@2x.bmp" "$double"
  for n in {14..24}; do ln "$folder/bil13@2x.bmp" "$folder/bil$n@2x.bmp"; done
}

start_game() {  # start_game FOLDER SCALE: the program in FOLDER, on a screen of SCALE
  cp "$program" "$1/kavoli"
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$2 "$1/kavoli" >"$work/kavoli.log" 2>&1 &
  game_pid=$!
  local deadline
  deadline=$(later 60)
  until chooser=$(visible_window Kavoli) && [[ -n $chooser ]]; do
    kill -0 "$game_pid" 2>/dev/null || program_ended "before the chooser showed"
    before "$deadline" || fail "no chooser within 60 s"
    sleep 0.05
  done
  main=$(visible_window 'Kavoli version 1.0')
  [[ -n $main ]] || fail "no main window"
}

# Succeeds when the WxH+X+Y area of WINDOW shows more than one colour. Only that window is
# fetched, and not too often: fetching the whole screen keeps the X server busy, and the game
# would wait for it.
area_drawn() {  # area_drawn WINDOW AREA
  import -window "$1" "$work/window.png" 2>/dev/null
  convert "$work/window.png" -crop "$2" +repage -format '%[fx:standard_deviation]' info: |
    awk '{ exit !($1 > 0.005) }'
}

# Waits up to SECONDS until the area WxH+X+Y of WINDOW shows more than one colour.
wait_drawn() {  # wait_drawn WINDOW AREA SECONDS WHAT
  local deadline
  deadline=$(later "$3")
  until area_drawn "$1" "$2"; do
    kill -0 "$game_pid" 2>/dev/null || program_ended "while waiting for $4"
    before "$deadline" || fail "$4 did not show within $3 s"
    sleep 0.2
  done
}

seconds_since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }'; }

# Deals the chooser's first series with Enter and clicks card 1 at once; prints the longest
# stall and the deal's time once card 1 shows its picture.
deal_case() {  # deal_case NAME SCALE
  local name=$1 scale=$2 started
  stall_watch_start "$game_pid" "$work/$name.strace"
  started=$(now)
  xdotool key Return
  while [[ -n $(visible_window Kavoli) ]]; do sleep 0.02; done
  # Card 1's slot is at 38,48 in the small layout; its picture 80x80 at 3,8 in the slot.
  xdotool mousemove --window "$main" $((81 * scale)) $((93 * scale)) click 1
  wait_drawn "$main" "$((80 * scale))x$((80 * scale))+$((41 * scale))+$((56 * scale))" 120 \
    "card 1's picture"
  local dealt
  dealt=$(seconds_since "$started")
  stall_watch_stop
  stall_verdict "$name (deal ${dealt} s)" "$(longest_stall_ms "$work/$name.strace")" ||
    failed=1
  end_game
}

# Opens the chooser from the tool bar over the crowded folder and waits for its first line.
chooser_case() {  # chooser_case NAME
  local name=$1 started
  xdotool key Return # the first showing, at start, is not measured
  while [[ -n $(visible_window Kavoli) ]]; do sleep 0.02; done
  sleep 1
  stall_watch_start "$game_pid" "$work/$name.strace"
  started=$(now)
  # The series button: in the tool bar at 1,1, the button at 376,3, 41x33.
  xdotool mousemove --window "$main" 397 20 click 1
  local deadline
  deadline=$(later 60)
  until chooser=$(visible_window Kavoli) && [[ -n $chooser ]]; do
    before "$deadline" || fail "no chooser from the tool bar within 60 s"
    sleep 0.02
  done
  # The list box at 8,24 in the chooser; its first line about 13 pixels high.
  wait_drawn "$chooser" "150x11+12+26" 60 "the chooser's first line"
  local listed
  listed=$(seconds_since "$started")
  stall_watch_stop
  stall_verdict "$name (listed ${listed} s)" "$(longest_stall_ms "$work/$name.strace")" ||
    failed=1
  xdotool key Escape
  end_game
}

crowd_folder() {  # crowd_folder FOLDER KIND: 100,000 files or folders
  python3 - "$1" "$2" <<'EOF'
import os, sys
folder, kind = sys.argv[1], sys.argv[2]
for n in range(100000):
    path = os.path.join(folder, "entry%06d" % n)
    if kind == "folders":
        os.mkdir(path)
    else:
        os.close(os.open(path, os.O_CREAT | os.O_WRONLY, 0o644))
EOF
}

open_private_display
echo "program: $program; load average: $(cut -d' ' -f1-3 /proc/loadavg)"
failed=0
for case in "${cases[@]}"; do
  dir=$work/$case
  mkdir -p "$dir"
  case $case in
    large)
      make_series "$dir/STOR" 4096
      start_game "$dir" 1
      deal_case "twelve 4096x4096 pictures dealt" 1
      ;;
    double)
      make_series "$dir/STOR" 80 8192
      start_game "$dir" 2
      deal_case "8192x8192 @2x copies at scale 2" 2
      ;;
    files | folders)
      make_series "$dir/DYR" 80
      crowd_folder "$dir" "$case"
      start_game "$dir" 1
      chooser_case "chooser over 100,000 $case"
      ;;
    *) fail "no case $case" ;;
  esac
  rm -rf "$dir"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit "$failed"
