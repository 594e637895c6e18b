#!/bin/sh
# Times the headless exports of a 999-section job: the whole process of
# qavo --csv, --csv-paths, --summary, --takeoff-csv, and the report and parts list as PDF.
# Usage: bench/exports_speed.sh [path/to/qavo] [runs]
# The job is entered first through the key script of section_entry_speed.sh
# (QAVO_BENCH_UNITS=M: the metric job, the same exports of it).
set -eu
qavo=${1:-build/bin/qavo}
runs=${2:-5}
case $qavo in /*) ;; *) qavo=$(pwd)/$qavo ;; esac
here=$(cd "$(dirname "$0")" && pwd)
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
# Reuse the 999-section entry: it leaves its job in its own temporary folder,
# so make the job here with the same keys.
# (its sections without fittings: the block uses $entry, set here as there).
{
  echo "entry='{Esc}'"
  sed -n '/^{$/,/^} > "\$script"$/p' "$here/section_entry_speed.sh" | sed '1d;$d'
} > gen.sh
sh gen.sh > keys.txt
"$qavo" --keys keys.txt --screen /dev/null
echo "job: $(dd if=WORKFILE.DAT bs=1 skip=247 count=4 2>/dev/null) sections"
time_it() {
  label=$1
  shift
  best=
  i=1
  while [ "$i" -le "$runs" ]; do
    start=$(date +%s%N)
    "$qavo" "$@" > /dev/null
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    i=$((i + 1))
  done
  echo "$label: best of $runs runs $best ms"
}
time_it "--csv" --csv sections.csv
time_it "--csv-paths" --csv-paths paths.csv
time_it "--summary" --summary
time_it "--takeoff-csv" --takeoff-csv takeoff.csv --takeoff-insulation
echo "takeoff.csv: $(wc -l < takeoff.csv) rows; $(head -1 takeoff.csv | cut -d, -f5-9)"
if "$qavo" --help | grep -q -- '--report'; then
  time_it "--report PDF" --report report.pdf
  time_it "--parts-list PDF" --parts-list parts.pdf
  echo "report.pdf: $(pdfinfo report.pdf | grep Pages)"
fi
