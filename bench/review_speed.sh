#!/bin/sh
# Times adding and deleting one section at the start of a 999-section job
# through "2) Change Job Inputs", headless.
# Usage: bench/review_speed.sh [path/to/qavo] [runs]
# The job is entered once by a key script (999 sections in one path). Each
# timed run works on a fresh copy of it:
#   delete: section 1 of the 999 sections, then the main menu;
#   add:    one section after 0 in the 998 that are left, up to Add mode's
#           first screen.
# Each is also run without its accepting keys (the same start-up, menu and
# dialog, nothing renumbered), and the difference is the renumbering: one
# pass over the file, written whole and renamed into place.
set -eu
qavo=${1:-build/bin/qavo}
runs=${2:-5}
case $qavo in /*) ;; *) qavo=$(pwd)/$qavo ;; esac
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
{
  printf '1{Enter}y{Enter}{Esc}{Enter}{Esc}A{Enter}'
  printf '2{Enter}1000{Enter}{Enter}1{Enter}1000{Enter}50{Enter}{Esc}{Enter}A{Enter}{Enter}{Enter}\n'
  s=2
  while [ "$s" -le 998 ]; do
    printf '{Enter}{Enter}{Esc}{Enter}A{Enter}{Enter}{Enter}\n'
    s=$((s + 1))
  done
  printf '{Enter}{Enter}{Esc}{Enter}A{Enter}x'
} > job.txt
"$qavo" --keys job.txt --screen /dev/null
cp WORKFILE.DAT job999.dat
printf '2{Enter}4{Enter}1{Enter}1{Enter}A{Enter}' > delete.txt
printf '2{Enter}4{Enter}1{Enter}1{Enter}' > delete_base.txt
printf '2{Enter}3{Enter}{Enter}0{Enter}A{Enter}' > add.txt
printf '2{Enter}3{Enter}{Enter}0{Enter}' > add_base.txt
"$qavo" --keys delete.txt --screen /dev/null
cp WORKFILE.DAT job998.dat

# Wall time of one run in milliseconds on a copy of job $1 with keys $2.
time_run() {
  cp "$1" WORKFILE.DAT
  start=$(date +%s%N)
  "$qavo" --keys "$2" --screen /dev/null
  end=$(date +%s%N)
  echo $(( (end - start) / 1000 ))
}

last_section_no() { dd if=WORKFILE.DAT bs=1 skip=247 count=4 2>/dev/null; }

i=1
while [ "$i" -le "$runs" ]; do
  d=$(time_run job999.dat delete.txt); dn=$(last_section_no)
  db=$(time_run job999.dat delete_base.txt)
  a=$(time_run job998.dat add.txt); an=$(last_section_no)
  ab=$(time_run job998.dat add_base.txt)
  echo "run $i: delete 1 of 999: $d us (LastSectionNo $dn), without it $db us;" \
    "add 1 after 0 to 998: $a us (LastSectionNo $an), without it $ab us"
  i=$((i + 1))
done
