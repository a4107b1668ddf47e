#!/usr/bin/env bash
# Sets up what is missing, builds Vexo and runs a whole job without a window:
# a small sample folder copied 5 times, 2 pens at a time, onto virtual pens
# that are plugged as the job asks for them. The copies stay in the pens
# folder. ./scripts/run-window.sh opens the window instead.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXO_BUILD_TESTS=OFF >/dev/null
cmake --build build --target vexo vexo-cli

WORK="${VEXO_DEMO:-$(mktemp -d -t vexo-demo.XXXXXX)}"
PENS="$WORK/pens"
SOURCE="$WORK/sample"
mkdir -p "$PENS" "$SOURCE/photos/2024" "$SOURCE/docs"
printf 'Vexo demo: this folder was copied onto every pen.\n' > "$SOURCE/README.txt"
head -c 300000 /dev/urandom > "$SOURCE/photos/2024/beach.raw"
head -c 120000 /dev/urandom > "$SOURCE/photos/2024/hills.raw"
seq 1 5000 > "$SOURCE/docs/numbers.txt"
printf 'name;copies\nvexo;5\n' > "$SOURCE/docs/table.csv"
: > "$SOURCE/docs/empty.txt"

cat > "$WORK/demo.vexojob" <<JOB
[General]
groupBoxIntegrity=true
radioButtonCheckQuick=false
radioButtonCheckMd5=true
groupBoxFormat=true
radioButtonFat32=true
radioButtonNtfs=false
groupBoxVirusProt=false
spinBoxTotalCopies=5
spinBoxThreadNum=2
_sourcePath=$SOURCE
_penLabel=VEXO DEMO
JOB

./build/vexo-cli --drives="virtual:$PENS" --auto-pens "$WORK/demo.vexojob"
echo
echo "The five copies are in $PENS/ejected:"
find "$PENS/ejected" -mindepth 1 -maxdepth 1 -type d | sort
