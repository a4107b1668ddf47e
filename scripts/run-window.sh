#!/usr/bin/env bash
# Sets up what is missing, builds Vexo and opens its window on virtual pens
# kept in a temporary folder. Pens are plugged by creating folders there.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXO_BUILD_TESTS=OFF >/dev/null
cmake --build build --target vexo vexo-cli

PENS="${VEXO_PENS:-$(mktemp -d -t vexo-pens.XXXXXX)}"
mkdir -p "$PENS"
echo "Virtual pens live in $PENS: 'mkdir $PENS/E' plugs pen E, 'rm -r $PENS/E' unplugs it."
exec ./build/vexo --drives="virtual:$PENS" "$@"
