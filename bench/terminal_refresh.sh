#!/bin/sh
# Measures the terminal presenter on a real terminal (a detached tmux pane):
# the time from program start to the first full frame of the main menu, and
# the bytes written to the terminal by the refresh after one keystroke in the
# menu field. The figures come from QAVO_TERMINAL_STATS, one line per refresh:
#   refresh N bytes B ms T at W [full]
# T = ms since the program's static initialisation, W = wall clock in ms; the
# launcher notes the wall clock just before exec, so W minus that is the whole
# start-up including loading.
#
# Usage: bench/terminal_refresh.sh [PATH_TO_QAVO] [RUNS]
set -u
QAVO=${1:-build/bin/qavo}
RUNS=${2:-5}
case $QAVO in /*) ;; *) QAVO=$(pwd)/$QAVO ;; esac
command -v tmux >/dev/null 2>&1 || { echo "tmux is needed for this measurement" >&2; exit 1; }
[ -x "$QAVO" ] || { echo "no program at $QAVO" >&2; exit 1; }
if locale -a 2>/dev/null | grep -qi '^c\.utf-\?8$'; then export LC_ALL=C.UTF-8; fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/qavo-bench.XXXXXX")
SOCKETS=
cleanup() {
  for socket in $SOCKETS; do tmux -L "$socket" kill-server >/dev/null 2>&1; done
  rm -rf "$WORK"
}
trap cleanup EXIT

# Polls (up to 3 s) until the command succeeds.
wait_until() {
  tries=0
  until "$@"; do
    tries=$((tries + 1))
    [ $tries -ge 300 ] && return 1
    sleep 0.01
  done
}

refreshes() { [ -f "$1" ] && wc -l <"$1" || echo 0; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

measure() { # terminal-type
  : >"$WORK/start-ms"
  : >"$WORK/first-bytes"
  : >"$WORK/key-bytes"
  printf 'set -g default-terminal "%s"\n' "$1" >"$WORK/tmux.conf"
  run=1
  while [ $run -le "$RUNS" ]; do
    socket=qavo-bench-$$-$1-$run
    SOCKETS="$SOCKETS $socket"
    dir=$WORK/run-$1-$run
    mkdir -p "$dir"
    stats=$dir/stats
    tmux -L "$socket" -f "$WORK/tmux.conf" new-session -d -s b -x 80 -y 25 -c "$dir" \
      "date +%s%N >'$dir/exec'; QAVO_TERMINAL_STATS='$stats' exec '$QAVO'"
    wait_until grep -qs full "$stats" || { echo "no first frame ($1)" >&2; return 1; }
    # The menu waits for its choice once the first frame is out.
    sleep 0.1
    before=$(refreshes "$stats")
    tmux -L "$socket" send-keys -t b 3
    wait_until test "$(refreshes "$stats")" -gt "$before" || { echo "no refresh after the key" >&2; return 1; }
    head -n 1 "$stats" | awk -v exec_ns="$(cat "$dir/exec")" '{ printf "%.1f\n", $8 - exec_ns / 1e6 }' >>"$WORK/start-ms"
    head -n 1 "$stats" | awk '{ print $4 }' >>"$WORK/first-bytes"
    tail -n 1 "$stats" | awk '{ print $4 }' >>"$WORK/key-bytes"
    tmux -L "$socket" send-keys -t b BSpace 7 Enter
    sleep 0.05
    tmux -L "$socket" kill-server >/dev/null 2>&1
    run=$((run + 1))
  done
  colours=$(TERM=$1 tput colors 2>/dev/null || echo '?')
  printf '%-14s %3s colours  first full frame %6s ms after start (%s bytes)   one keystroke %s bytes\n' \
    "$1" "$colours" "$(median <"$WORK/start-ms")" "$(median <"$WORK/first-bytes")" \
    "$(median <"$WORK/key-bytes")"
}

echo "qavo terminal presenter, 80 x 25 tmux pane, median of $RUNS runs"
for type in screen tmux-256color xterm-256color; do
  infocmp "$type" >/dev/null 2>&1 && measure "$type"
done
