#!/usr/bin/env bash
# The window's longest event-loop stall while the high-score list is hostile, busy or large,
# measured from outside (window_stall.sh) in the real program under Xvfb, bound 100 ms:
#   outsider locks   an account outside the family (uid 65534) holds flock on Top.lst and on
#                    its folder while a member finishes a game and saves; the result must be saved
#   30 MiB line      a Top.lst of one 30 MiB line, opened in the list window from the tool bar
#   20 MB, busy      an honest 20 MB list at the end of a game while another copy saves in a loop
#   100,000 files    a game finished and saved in a list folder of 100,000 files
#   full list        a Top.lst of 499,999 entries (one short of the most it may hold) opened in
#                    the list window, then at the end of a game; also the peak memory above the
#                    game's own, bound 100 MB
#   small list       the end of a game with a list of two entries: its memory, for comparison
# The program folder stands in for the family folder: the list's reading, saving and locking are
# the same code there. Needs root (for the outsider) and the tools of tests/e2e.
# Usage: bench/window_stall_lists.sh BUILD_DIR [CASE...]   (e.g. build; uses BUILD/game and
# BUILD/tests; CASE one of outsider, line, busy, files, full, small; all by default)
set -euo pipefail

build=${1:?usage: window_stall_lists.sh BUILD_DIR [CASE...]}
shift
cases=("$@")
((${#cases[@]})) || cases=(outsider line busy files full small)
game_dir=$build/game
save_loop=$build/tests/save_loop
here=$(cd "$(dirname "$0")" && pwd)
shots=$PWD/bench_window_stall_lists

# shellcheck source=../tests/e2e/private_display.sh
source "$here/../tests/e2e/private_display.sh"
# shellcheck source=../tests/e2e/play_game.sh
source "$here/../tests/e2e/play_game.sh"
# shellcheck source=window_stall.sh
source "$here/window_stall.sh"

for tool in Xvfb xauth mcookie xdotool import convert strace setpriv flock; do
  command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/setup)"
done
[[ $(id -u) -eq 0 ]] || fail "needs root, to lock as an account outside the family"
[[ -x $game_dir/kavoli && -x $save_loop ]] || fail "build kavoli and save_loop in $build first"
slow=1
mkdir -p "$shots"
open_private_display
export QT_QPA_PLATFORM=xcb
chmod 755 "$work"
failed=0

# A fresh copy of the program folder; sets game.
start_copy() {
  rm -rf "$work/game"
  cp -a "$game_dir" "$work/game"
  game=$work/game
}

# Starts the copy and deals its first game; sets game_pid, main, mx and my.
run_copy() {
  "$game/kavoli" >"$work/kavoli.log" 2>&1 &
  game_pid=$!
  local deadline
  deadline=$(later 20)
  until chooser=$(visible_window Kavoli) && [[ -n $chooser ]]; do
    before "$deadline" || fail "no chooser"
    sleep 0.05
  done
  # Let the chooser fill its list before Enter chooses its first line.
  sleep 1
  choose_first_series 10
  main=$(visible_window 'Kavoli version 1.0')
  read -r mx my _ _ <<<"$(geometry "$main")"
  sleep 0.5
}

# measure NAME ACTION...: the longest stall while ACTION runs; prints the verdict.
measure() {
  local name=$1 ms
  shift
  stall_watch_start "$game_pid" "$work/stall.log"
  "$@"
  stall_watch_stop
  ms=$(longest_stall_ms "$work/stall.log")
  stall_verdict "$name" "$ms" || failed=1
}

finish_and_save() {
  finish_game
  save_result "$1"
}

open_list_window() {
  xdotool mousemove --window "$main" 440 19 click 1
  wait_window "De bedste Kavoli'er" >/dev/null
  sleep 2
}

# An outsider's locks on the list and its folder.
case_outsider() {
start_copy
printf '0040   0100     A\r\n0060   0100     B\r\n' >"$game/Top.lst"
chmod 644 "$game/Top.lst"
setpriv --reuid=65534 --regid=65534 --clear-groups \
  flock "$game/Top.lst" flock "$game" sleep 120 &
outsider=$!
sleep 0.5
run_copy
measure "outsider locks" finish_and_save "Medlem"
grep -q Medlem "$game/Top.lst" || { echo "outsider locks: the result was not saved"; failed=1; }
import -window root "$shots/outsider.png"
kill "$outsider" 2>/dev/null || true
end_game
}

# A list of one 30 MiB line, opened in the list window.
case_line() {
start_copy
head -c $((30 * 1024 * 1024)) /dev/zero | tr '\0' 'x' >"$game/Top.lst"
run_copy
measure "30 MiB line in the list window" open_list_window
import -window root "$shots/line.png"
end_game
}

# A 20 MB list at the end of a game while another copy saves in a loop.
case_busy() {
start_copy
# 50 bytes a line: 400,000 entries, within the read limits.
awk 'BEGIN { for (i = 0; i < 400000; i++) printf "%04d   0200     Spiller nummer %06d i familien\r\n", 90 + i % 10, i }' \
  >"$game/Top.lst"
run_copy
"$save_loop" "$game" >/dev/null 2>&1 &
saver=$!
measure "20 MB list, another copy saving" finish_and_save "Travl"
kill "$saver" 2>/dev/null || true
wait "$saver" 2>/dev/null || true
end_game
}

# 100,000 files beside the list.
case_files() {
start_copy
(cd "$game" && seq 1 100000 | sed 's/^/fil/' | xargs touch)
run_copy
measure "100,000 files in the list's folder" finish_and_save "Mange"
end_game
}

kb_of() {
  awk -v key="$1:" '$1 == key { print $2 }' "/proc/$game_pid/status"
}

# measure_memory NAME ACTION...: measure, and the peak resident memory while ACTION runs above
# what the game held before it, bound 100 MB.
measure_memory() {
  local name=$1 own_kb peak_kb above_mb verdict=PASS
  own_kb=$(kb_of VmRSS)
  # The peak is counted from here on.
  echo 5 >"/proc/$game_pid/clear_refs"
  measure "$@"
  peak_kb=$(kb_of VmHWM)
  above_mb=$(((peak_kb - own_kb) / 1024))
  ((above_mb <= 100)) || verdict=FAIL failed=1
  echo "$name: memory $((own_kb / 1024)) MB before, peak $((peak_kb / 1024)) MB, $above_mb MB above (bound 100 MB) $verdict"
}

# The fullest list there may be, but for one entry: opened in the list window, and then taking
# the result of a game.
case_full() {
  start_copy
  # 67 bytes a line: 499,999 entries, 33.5 MB, within the read limits.
  awk 'BEGIN { for (i = 0; i < 499999; i++) printf "%04d   0200     Spiller nummer %06d i den store familie\r\n", i % 100, i }' \
    >"$game/Top.lst"
  run_copy
  measure_memory "full list in the list window" open_list_window
  import -window root "$shots/full.png"
  xdotool key Escape
  sleep 1
  measure_memory "full list at the end of a game" finish_and_save "Fuld"
  grep -q Fuld "$game/Top.lst" || {
    echo "full list: the result was not saved"
    failed=1
  }
  end_game
}

# The same end of a game with a list of two entries: what the end of a game takes of itself (the
# message boxes and the name dialog), to set beside the full list's.
case_small() {
  start_copy
  printf '0090   0100     A\r\n0095   0100     B\r\n' >"$game/Top.lst"
  run_copy
  measure_memory "small list at the end of a game" finish_and_save "Lille"
  end_game
}

for case in "${cases[@]}"; do
  "case_$case"
done

exit "$failed"
