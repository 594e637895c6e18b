#!/bin/sh
# Times a new job of 999 sections entered through a key script, headless.
# Usage: bench/section_entry_speed.sh [path/to/qavo] [runs]
# Each section keeps the previous one's values: Enter through the form,
# Escape out of fitting entry, accept the standard diameter and the review,
# more sections, same path; one section a line (line ends are no keys).
# Prints the wall time of each run in seconds.
set -eu
qavo=${1:-build/bin/qavo}
runs=${2:-3}
case $qavo in /*) ;; *) qavo=$(pwd)/$qavo ;; esac
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
script=$folder/keys.txt
{
  # New job, job inputs as given, section 1: Constant Velocity 1000 fpm, round.
  printf '1{Enter}y{Enter}{Esc}{Enter}{Esc}A{Enter}'
  printf '2{Enter}1000{Enter}{Enter}1{Enter}1000{Enter}50{Enter}{Esc}{Enter}A{Enter}{Enter}{Enter}\n'
  s=2
  while [ "$s" -le 998 ]; do
    printf '{Enter}{Enter}{Esc}{Enter}A{Enter}{Enter}{Enter}\n'
    s=$((s + 1))
  done
  # Section 999 ends the job; any key for its message, then the main menu.
  printf '{Enter}{Enter}{Esc}{Enter}A{Enter}x'
} > "$script"
cd "$folder"
i=1
while [ "$i" -le "$runs" ]; do
  rm -f WORKFILE.DAT
  start=$(date +%s.%N)
  "$qavo" --keys keys.txt --screen /dev/null
  end=$(date +%s.%N)
  last=$(dd if=WORKFILE.DAT bs=1 skip=247 count=4 2>/dev/null)
  echo "run $i: $(echo "$end - $start" | bc) s, LastSectionNo $last, $(wc -c < WORKFILE.DAT) bytes"
  i=$((i + 1))
done
