#!/bin/sh
# shellway.sh SRC DEST1 [DEST2 ...]: the shell way to copy a folder to many
# destinations and verify the copies, to run beside
# "vexo-dupbench --check=md5 SRC DEST...": one "cp -a" per destination in
# parallel, then md5sum of the source once and of every copy in parallel, and
# the lists compared. Exit status 0 only when every copy matches.
set -eu
src=$1
shift
lists=$(mktemp -d)
trap 'rm -rf "$lists"' EXIT

for dest in "$@"; do
    cp -a "$src/." "$dest/" &
done
wait

sums() {
    (cd "$1" && find . -type f -print0 | sort -z | xargs -0 -r md5sum) >"$2"
}
sums "$src" "$lists/source" &
n=0
for dest in "$@"; do
    n=$((n + 1))
    sums "$dest" "$lists/$n" &
done
wait

status=0
n=0
for dest in "$@"; do
    n=$((n + 1))
    cmp -s "$lists/source" "$lists/$n" || { echo "copy $dest differs" >&2; status=1; }
done
exit $status
