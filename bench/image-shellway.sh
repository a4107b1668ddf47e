#!/bin/sh
# image-shellway.sh --cli PATH [--size MIB] [--pens N] [--packing raw|zst]
#
# Writes one disk image to N loop pens backed by files in /dev/shm and checks
# them, twice in the same session: with vexo-cli (an image job of N copies on
# N ports, each pen read back past its cache and compared) and the shell way
# (tee into one dd oflag=direct per pen, then cmp of each pen against the
# image, all at once). Prints both wall times, their ratio, and vexo-cli's
# peak memory. The image is random bytes, raw or packed with zstd (vexo-cli
# then unpacks it as it reads; the shell way gets zstd -dc in front of tee).
#
# Needs root and the disk service (scripts/disk-services.sh start DIR), and
# touches only the loop devices it sets up; it stops when vexo-cli --list
# shows any other pen.
set -eu

cli=
size=1024
pens=4
packing=raw
while [ $# -gt 0 ]; do
    case $1 in
    --cli) cli=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --pens) pens=$2; shift 2 ;;
    --packing) packing=$2; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "image-shellway.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
    esac
done
[ -x "$cli" ] || { echo "image-shellway.sh: give --cli PATH to a vexo-cli" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "image-shellway.sh: loop devices need root" >&2; exit 2; }

work=$(mktemp -d /dev/shm/vexo-image-bench.XXXXXX)
loops=
detach() {
    for loop in $loops; do losetup -d "$loop" 2>/dev/null || true; done
    loops=
}
trap 'detach; rm -rf "$work"' EXIT

head -c $((size * 1048576)) /dev/urandom >"$work/image.img"
source=$work/image.img
if [ "$packing" = zst ]; then
    zstd -q -3 -T0 "$work/image.img" -o "$work/image.img.zst"
    source=$work/image.img.zst
fi

attach() {
    i=1
    while [ $i -le "$pens" ]; do
        truncate -s $(((size + 64) * 1048576)) "$work/pen$i"
        loops="$loops $(losetup --find --show "$work/pen$i")"
        i=$((i + 1))
    done
}

# vexo-cli: the pens must be ours alone.
attach
sleep 1
printf '[General]\n_sourceImage=%s\nspinBoxTotalCopies=%s\nspinBoxThreadNum=%s\n' "$source" "$pens" "$pens" \
    >"$work/job.vexojob"
listed=$("$cli" --drives=system+loop --list "$work/job.vexojob" 2>/dev/null | awk '$1 ~ /^[D-Z]$/ { print $2 }')
for device in $listed; do
    case " $loops " in *" $device "*) ;; *) echo "image-shellway.sh: $device is a pen and not ours; stopping" >&2; exit 1 ;; esac
done
[ "$(echo "$listed" | wc -w)" -eq "$pens" ] || { echo "image-shellway.sh: the service shows $(echo "$listed" | wc -w) of $pens pens" >&2; exit 1; }
sync
echo 3 >/proc/sys/vm/drop_caches 2>/dev/null || true
start=$(date +%s.%N)
/usr/bin/time -f '%M' -o "$work/rss" "$cli" --drives=system+loop "$work/job.vexojob" >"$work/cli.log" 2>&1 || {
    cat "$work/cli.log" >&2; exit 1; }
end=$(date +%s.%N)
grep -q "copied: $pens / $pens" "$work/cli.log" || { cat "$work/cli.log" >&2; exit 1; }
vexo=$(echo "$end - $start" | bc)
detach

# The shell way, on fresh pens.
attach
sync
echo 3 >/proc/sys/vm/drop_caches 2>/dev/null || true
reader="cat $work/image.img"
[ "$packing" = zst ] && reader="zstd -dc $source"
start=$(date +%s.%N)
fifos=
pids=
n=0
for loop in $loops; do
    n=$((n + 1))
    mkfifo "$work/fifo$n"
    dd if="$work/fifo$n" of="$loop" bs=4M iflag=fullblock oflag=direct status=none &
    pids="$pids $!"
    fifos="$fifos $work/fifo$n"
done
$reader | tee $fifos >/dev/null
for pid in $pids; do wait "$pid"; done
pids=
for loop in $loops; do
    cmp -n $((size * 1048576)) "$loop" "$work/image.img" &
    pids="$pids $!"
done
for pid in $pids; do wait "$pid"; done
end=$(date +%s.%N)
shell=$(echo "$end - $start" | bc)

printf 'image         %s MiB, %s, %s pens\n' "$size" "$packing" "$pens"
printf 'vexo-cli      %.1f s  (peak memory %s MiB)\n' "$vexo" "$(($(cat "$work/rss") / 1024))"
printf 'shell way     %.1f s  (tee, dd oflag=direct, cmp)\n' "$shell"
printf 'ratio         %.2f\n' "$(echo "$vexo / $shell" | bc -l)"
