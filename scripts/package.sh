#!/usr/bin/env bash
# Builds the Debian package of Vexo (build/vexo_VERSION_ARCH.deb): an optimised
# build without sanitizers of the two programs and their data, in the build
# folder that run-demo.sh also uses. Install it with
#   sudo apt-get install ./build/vexo_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXO_BUILD_TESTS=OFF -DVEXO_BUILD_BENCH=OFF >/dev/null
cmake --build build
rm -f build/vexo_*.deb
(cd build && cpack -G DEB >/dev/null)
ls build/vexo_*.deb
