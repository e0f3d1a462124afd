#!/usr/bin/env bash
# The window's longest event-loop stall after the music is switched on, measured from outside
# (window_stall.sh) in the real program under Xvfb, bound 100 ms:
#   early   Enter in the chooser as soon as it shows, then the music button at once: the music
#           starts while the sounds still load the synthesizer after the chooser's first frame
#   late    the same click 4 s after the deal, when the sounds have loaded
# Only the stalls from the click on count (in the early case the deal's too, which Enter starts). The sound goes to ALSA's null device, as in
# bench/startup, so that the sounds load as on a machine with a sound card.
# Usage: bench/window_stall_music.sh PROGRAM [CASE...] [--runs=N]
#   PROGRAM  the kavoli of a program folder with its series and snd (e.g. build/game/kavoli)
#   CASE     early or late; both by default
#   --runs=N runs of each case (default 3)
set -euo pipefail

program=
cases=()
runs=3
for arg in "$@"; do
  case $arg in
    --runs=*) runs=${arg#--runs=} ;;
    early | late) cases+=("$arg") ;;
    *) program=$(realpath "$arg") ;;
  esac
done
[[ -n $program ]] || { echo "usage: window_stall_music.sh PROGRAM [CASE...] [--runs=N]" >&2; exit 2; }
((${#cases[@]})) || cases=(early late)
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=../tests/e2e/private_display.sh
source "$here/../tests/e2e/private_display.sh"
# shellcheck source=window_stall.sh
source "$here/window_stall.sh"
stall_extra_calls=futex

for tool in Xvfb xauth mcookie xdotool strace python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/setup)"
done
[[ -x $program ]] || fail "no program $program"
echo 'pcm.!default { type null }' >"$work/alsa.conf"
export ALSA_CONFIG_PATH=$work/alsa.conf PULSE_SERVER=unix:$work/no-server JACK_NO_START_SERVER=1
open_private_display
export QT_QPA_PLATFORM=xcb
failed=0

# The longest gap between two polls that starts within 0.4 s after the wall-clock time FROM
# (seconds of the day), in whole milliseconds.
longest_stall_after() {
  awk -v from="$1" -v to="$(awk -v f="$1" 'BEGIN { printf "%.6f", f + 0.4 }')" '
    function seconds(clock,  p) { split(clock, p, ":"); return p[1] * 3600 + p[2] * 60 + p[3] }
    /poll\(/ && match($0, /<[0-9.]+>$/) {
      start = seconds($1)
      if (have_end && last_end >= from && last_end <= to && start - last_end > longest)
        longest = start - last_end
      last_end = start + substr($0, RSTART + 1, RLENGTH - 2)
      have_end = 1
    }
    END { printf "%d\n", longest * 1000 }
  ' "$2"
}

# The longest wait on a lock (futex) of the window's thread that starts within 0.4 s after FROM,
# in whole milliseconds: what the window waited for another thread.
longest_lock_wait_after() {
  awk -v from="$1" -v to="$(awk -v f="$1" 'BEGIN { printf "%.6f", f + 0.4 }')" '
    function seconds(clock,  p) { split(clock, p, ":"); return p[1] * 3600 + p[2] * 60 + p[3] }
    /futex\(.*FUTEX_WAIT/ && match($0, /<[0-9.]+>$/) {
      start = seconds($1)
      wait = substr($0, RSTART + 1, RLENGTH - 2)
      if (start >= from && start <= to && wait > longest) longest = wait
    }
    END { printf "%d\n", longest * 1000 }
  ' "$2"
}

# Drops the SoundFont's pages from the page cache, so that the sounds read it from the disk as
# at the first start after a boot, and the early click falls within their loading.
forget_soundfont() {
  python3 -c 'import os, sys
fd = os.open(sys.argv[1], os.O_RDONLY)
os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)' /usr/share/sounds/sf2/default-GM.sf2
}

# run CASE: one start of the program, the music switched on; prints the verdict.
run() {
  local name=$1 deadline main click from ms
  forget_soundfont
  "$program" >"$work/kavoli.log" 2>&1 &
  game_pid=$!
  stall_watch_start "$game_pid" "$work/stall.log"
  deadline=$(later 30)
  until main=$(visible_window 'Kavoli version 1.0') && [[ -n $main ]] &&
    [[ -n $(visible_window Kavoli) ]]; do
    before "$deadline" || fail "no chooser"
    sleep 0.02
  done
  if [[ $name == late ]]; then
    choose_first_series 10
    sleep 4
  else
    # The click follows Enter at once: it waits in the queue until the chooser has closed.
    xdotool key Return
  fi
  click=$(date +%s.%N)
  xdotool mousemove --window "$main" 300 19 click 1
  sleep 2
  stall_watch_stop
  # strace stamps the local time of day.
  from=$(date -d "@$click" +%H:%M:%S.%N | awk -F: '{ print $1 * 3600 + $2 * 60 + $3 }')
  ms=$(longest_stall_after "$from" "$work/stall.log")
  stall_verdict "music on, $name" "$ms" || failed=1
  echo "  longest wait on a lock: $(longest_lock_wait_after "$from" "$work/stall.log") ms"
  end_game
}

uptime
for ((round = 1; round <= runs; ++round)); do
  for name in "${cases[@]}"; do
    run "$name"
  done
done
echo "after: $(uptime)"
exit "$failed"
