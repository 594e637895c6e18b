#!/bin/sh
# Checks when qavo syncs the work file to the disk (fdatasync, seen through
# strace): on a real terminal after every accepted screen, in a key-script run
# once at its end.
#
# Usage: run_sync_test.sh PATH_TO_QAVO
set -u

[ $# -eq 1 ] || { echo "usage: $0 PATH_TO_QAVO" >&2; exit 2; }
case $1 in
  /*) QAVO=$1 ;;
  *) QAVO=$(pwd)/$1 ;;
esac
for tool in tmux strace; do
  if ! command -v $tool >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed"
    exit 0
  fi
done
if ! strace -o /dev/null true 2>/dev/null; then
  echo "SKIPPED: strace cannot trace here"
  exit 0
fi
if locale -a 2>/dev/null | grep -qi '^c\.utf-\?8$'; then export LC_ALL=C.UTF-8; fi
unset NO_COLOR TMUX
# A sanitizer build's leak check cannot run under strace's ptrace; the leak
# check has its own run of every other test.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/qavo-sync.XXXXXX")
SOCKET=qavo-sync-$$
t() { tmux -L "$SOCKET" -f /dev/null "$@"; }
cleanup() {
  t kill-server >/dev/null 2>&1
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
FAILED=0
fail() {
  echo "FAIL: $*"
  FAILED=1
}
syncs() { grep -c 'fdatasync(' "$1"; }

# A new job with its two input screens accepted, one section, no more.
mkdir "$WORK/headless" "$WORK/terminal"
printf '%s' '1{Enter}y{Enter}{Esc}{Enter}{Esc}A{Enter}2{Enter}3000{Enter}{Enter}1{Enter}1000{Enter}50{Enter}{Esc}{Enter}A{Enter}n{Enter}' \
  >"$WORK/headless/keys"
(cd "$WORK/headless" && strace -f -e trace=fdatasync -o trace "$QAVO" --keys keys --screen /dev/null) ||
  fail "the key-script run failed"
[ "$(syncs "$WORK/headless/trace")" = 1 ] ||
  fail "a key-script run syncs $(syncs "$WORK/headless/trace") times, expected once at its end"

# The same keys on a terminal, a few at a time so that no Escape runs into the
# key after it. The general data, the design parameters, the section and the
# end of entry are four accepted screens.
t new-session -d -s sync -x 80 -y 25 -c "$WORK/terminal" \
  "strace -f -e trace=fdatasync -o trace '$QAVO'; : >done; exec sleep 60" || { fail "cannot start tmux"; exit 1; }
sleep 0.5
for keys in "1 Enter" "y Enter" "Escape" "Enter" "Escape" "A Enter" "2 Enter 3000 Enter Enter" "1 Enter" \
  "1000 Enter 50 Enter" "Escape" "Enter" "A Enter" "n Enter"; do
  # shellcheck disable=SC2086
  t send-keys -t sync $keys
  sleep 0.2
done
tries=0
until [ "$(syncs "$WORK/terminal/trace" 2>/dev/null)" = 4 ]; do
  tries=$((tries + 1))
  if [ $tries -ge 100 ]; then
    fail "a terminal run synced $(syncs "$WORK/terminal/trace") times for four accepted screens"
    t capture-pane -p -t sync | sed 's/^/  | /'
    break
  fi
  sleep 0.05
done
t send-keys -t sync 7 Enter
last=$(dd if="$WORK/terminal/WORKFILE.DAT" bs=1 skip=247 count=4 2>/dev/null)
[ "$last" = "   1" ] || fail "the terminal run's work file holds LastSectionNo '$last', expected '   1'"

if [ $FAILED -ne 0 ]; then
  echo "sync test FAILED"
  exit 1
fi
echo "sync test passed"
exit 0
