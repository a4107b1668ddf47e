#!/bin/sh
# mixed-rates.sh [--cli PATH] [--size MIB] [--copies N] [--job-line KEY=VALUE]...
#
# How close a job on pens of mixed speeds comes to keeping every port busy:
# four virtual pens written at 10, 20, 30 and 40 MiB/s (rate= in their
# settings, one letter per port, which --auto-pens plugs again for each set),
# 16 copies of a source of about 60 MiB on 4 ports. It prints the wall time of
# vexo-cli next to the ideal time, in which each port writes all the time at
# its own pen's rate and the copies are split between the ports so that the
# last one ends as early as it can. --job-line adds a line to the job file's
# [General] group (a job-file key to compare, say), and may be repeated.
set -eu

cli=${VEXO_CLI:-build/vexo-cli}
size=60
copies=16
extra=
while [ $# -gt 0 ]; do
    case $1 in
    --cli) cli=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --copies) copies=$2; shift 2 ;;
    --job-line) extra="$extra$2
"; shift 2 ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "mixed-rates.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
    esac
done
[ -x "$cli" ] || { echo "mixed-rates.sh: no vexo-cli at $cli (build it, or give --cli)" >&2; exit 2; }

# The letters --auto-pens plugs first, one per port, and their rates in MiB/s.
letters="D E F G"
rates="10 20 30 40"
ports=4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/source/docs" "$work/pens/.vexo"

# A few files of random bytes, about SIZE MiB in all.
big=$((size * 3 / 4))
rest=$((size - big))
head -c $((big * 1048576)) /dev/urandom >"$work/source/video.bin"
n=0
while [ $n -lt 64 ]; do
    head -c $((rest * 1048576 / 64)) /dev/urandom >"$work/source/docs/page$n.bin"
    n=$((n + 1))
done
bytes=$(du -sb "$work/source" | cut -f1)

set -- $rates
for letter in $letters; do
    printf 'rate=%sM\n' "$1" >"$work/pens/.vexo/$letter.ini"
    shift
done

{
    echo '[General]'
    echo "_sourcePath=$work/source"
    echo "spinBoxTotalCopies=$copies"
    echo "spinBoxThreadNum=$ports"
    echo 'groupBoxFormat=false'
    echo 'groupBoxIntegrity=false'
    printf '%s' "$extra"
} >"$work/job.vexojob"

start=$(date +%s.%N)
status=0
"$cli" --drives="virtual:$work/pens" --auto-pens --report "$work/report.csv" "$work/job.vexojob" \
    >"$work/log.txt" 2>&1 || status=$?
end=$(date +%s.%N)
if [ $status -ne 0 ]; then
    cat "$work/log.txt" >&2
    echo "mixed-rates.sh: vexo-cli ended with status $status" >&2
    exit $status
fi

# Every pen of the run must have had one of the rated letters.
others=$(awk -F, 'NR > 1 && $1 !~ /^[DEFG]$/ { print $1 }' "$work/report.csv" | sort -u | tr '\n' ' ')
[ -z "$others" ] || echo "mixed-rates.sh: pens $others had no rate; the figures do not compare" >&2

# The ideal: each copy goes to the port where it would end first, which for
# copies of one size gives the earliest end of the last one.
ideal=$(echo "$rates" | awk -v copies="$copies" -v bytes="$bytes" '{
    for (i = 1; i <= NF; i++) { rate[i] = $i * 1048576; busy[i] = 0; count[i] = 0 }
    for (c = 0; c < copies; c++) {
        best = 1
        for (i = 2; i <= NF; i++)
            if (busy[i] + bytes / rate[i] < busy[best] + bytes / rate[best]) best = i
        busy[best] += bytes / rate[best]; count[best]++
    }
    end = 0; share = ""
    for (i = 1; i <= NF; i++) { if (busy[i] > end) end = busy[i]; share = share (i > 1 ? "/" : "") count[i] }
    printf "%.1f %s", end, share
}')

awk -v start="$start" -v end="$end" -v ideal="${ideal% *}" -v share="${ideal#* }" -v copies="$copies" \
    -v bytes="$bytes" -v rates="$rates" 'BEGIN {
    wall = end - start
    printf "%d copies of %.1f MiB on 4 ports at %s MiB/s\n", copies, bytes / 1048576, rates
    printf "wall time   %6.1f s\n", wall
    printf "ideal time  %6.1f s  (copies per port %s)\n", ideal, share
    printf "ratio       %6.2f\n", wall / ideal
}'
