# Sourced by the window-stall benchmarks: measures, from outside, how long a running program's
# main (window) thread goes without polling for events. strace records each poll of that one
# thread; a stall is the time from the end of one poll to the start of the next, so an idle wait
# inside poll never counts, and a freeze of the event loop counts whole.
#
#   stall_watch_start PID LOG   start recording PID's main thread into LOG (the system calls
#                               named in stall_extra_calls too, comma-separated, if set)
#   stall_watch_stop            stop the recording
#   longest_stall_ms LOG        the longest stall in LOG, in whole milliseconds
#   stall_verdict NAME MS [BOUND_MS]
#                               prints "NAME: longest stall MS ms (bound BOUND ms) PASS|FAIL"
#                               and returns 1 on FAIL; the bound is 100 ms unless given

stall_strace_pid=

stall_watch_start() {
  local pid=$1 log=$2
  strace -q -tt -T -e trace=poll,ppoll${stall_extra_calls:+,$stall_extra_calls} -o "$log" -p "$pid" 2>/dev/null &
  stall_strace_pid=$!
  # strace attaches asynchronously; wait until the first poll is recorded.
  for _ in {1..100}; do
    [[ -s $log ]] && return 0
    sleep 0.05
  done
}

stall_watch_stop() {
  [[ -n $stall_strace_pid ]] || return 0
  kill -INT "$stall_strace_pid" 2>/dev/null || true
  wait "$stall_strace_pid" 2>/dev/null || true
  stall_strace_pid=
}

longest_stall_ms() {
  # Lines: "HH:MM:SS.micro poll(...) = N <seconds>"; an unfinished call has no duration and
  # ends the recording's meaningful part.
  awk '
    function seconds(clock,  p) { split(clock, p, ":"); return p[1] * 3600 + p[2] * 60 + p[3] }
    /poll\(/ && match($0, /<[0-9.]+>$/) {
      start = seconds($1)
      if (have_end && start - last_end > longest) longest = start - last_end
      last_end = start + substr($0, RSTART + 1, RLENGTH - 2)
      have_end = 1
    }
    END { printf "%d\n", longest * 1000 }
  ' "$1"
}

stall_verdict() {
  local name=$1 ms=$2 bound=${3:-100} verdict=PASS
  ((ms < bound)) || verdict=FAIL
  echo "$name: longest stall $ms ms (bound $bound ms) $verdict"
  [[ $verdict == PASS ]]
}
