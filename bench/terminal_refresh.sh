#!/bin/sh
# Measures the terminal presenter on a real terminal (a detached tmux pane):
# the time from program start to the first full frame of the main menu; the
# bytes written to the terminal for one keystroke: a digit typed in the menu
# field, Backspace there, a letter typed into a text field (the job name, after
# its first letter) and Backspace there; and how long after an Escape key the
# screen answers (F1 help, then Escape back to the menu). The figures come
# from QAVO_TERMINAL_STATS, one line per refresh:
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
# True once the statistics file has more than N lines (counted at each poll).
more_refreshes() { [ "$(refreshes "$1")" -gt "$2" ]; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Sends one key and prints the bytes of every refresh it caused.
key_bytes() { # socket stats key
  before=$(refreshes "$2")
  tmux -L "$1" send-keys -t b "$3"
  wait_until more_refreshes "$2" "$before" || { echo "no refresh after $3" >&2; return 1; }
  sleep 0.1
  tail -n +"$((before + 1))" "$2" | awk '{ sum += $4 } END { print sum }'
}

measure() { # terminal-type
  for figure in start-ms first-bytes menu-key menu-bs text-key text-bs escape-ms; do
    : >"$WORK/$figure"
  done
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
    head -n 1 "$stats" | awk -v exec_ns="$(cat "$dir/exec")" '{ printf "%.1f\n", $8 - exec_ns / 1e6 }' >>"$WORK/start-ms"
    head -n 1 "$stats" | awk '{ print $4 }' >>"$WORK/first-bytes"
    key_bytes "$socket" "$stats" 3 >>"$WORK/menu-key" || return 1
    key_bytes "$socket" "$stats" BSpace >>"$WORK/menu-bs" || return 1
    # Escape: from the key sent to the refresh that answers it.
    key_bytes "$socket" "$stats" F1 >/dev/null || return 1
    before=$(refreshes "$stats")
    sent=$(now_ms)
    tmux -L "$socket" send-keys -t b Escape
    wait_until more_refreshes "$stats" "$before" || { echo "no answer to Escape" >&2; return 1; }
    sed -n "$((before + 1))p" "$stats" | awk -v sent="$sent" '{ printf "%.1f\n", $8 - sent }' >>"$WORK/escape-ms"
    # New job, yes to the question, then the job name: its second letter.
    for key in 1 Enter y Enter A; do key_bytes "$socket" "$stats" "$key" >/dev/null || return 1; done
    key_bytes "$socket" "$stats" B >>"$WORK/text-key" || return 1
    key_bytes "$socket" "$stats" BSpace >>"$WORK/text-bs" || return 1
    tmux -L "$socket" kill-server >/dev/null 2>&1
    run=$((run + 1))
  done
  colours=$(TERM=$1 tput colors 2>/dev/null || echo '?')
  printf '%-14s %6s %14s %12s %10s %10s %10s %10s %10s\n' "$1" "$colours" \
    "$(median <"$WORK/start-ms")" "$(median <"$WORK/first-bytes")" "$(median <"$WORK/menu-key")" \
    "$(median <"$WORK/menu-bs")" "$(median <"$WORK/text-key")" "$(median <"$WORK/text-bs")" \
    "$(median <"$WORK/escape-ms")"
}

echo "qavo terminal presenter, 80 x 25 tmux pane, median of $RUNS runs (bytes per refresh; ms)"
printf '%-14s %6s %14s %12s %10s %10s %10s %10s %10s\n' terminal colours "first frame ms" "first bytes" \
  "menu key" "menu BS" "text key" "text BS" "Escape ms"
for type in ${TYPES:-screen tmux-256color xterm-256color}; do
  infocmp "$type" >/dev/null 2>&1 && measure "$type"
done
