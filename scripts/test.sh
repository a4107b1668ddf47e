#!/usr/bin/env bash
# Sets up what is missing, builds Vexo with the sanitizers and runs every test.
# With VEXO_PACKAGE_CHECK=1 (as .ci/run asks, as root) it then builds the
# Debian package and checks it installed (scripts/check-package.sh), removing
# all that check added to the machine; without it, the package is never
# installed.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEXO_SANITIZE=ON -DVEXO_BUILD_BENCH=ON >/dev/null
cmake --build build-tests -j "$(nproc)"

# The tests of real pens need a system bus, udev and the disk service; as
# root, start those the machine lacks, and stop them (only them) at the end.
services="$PWD/build-tests/disk-services"
disk_services="$PWD/scripts/disk-services.sh"
eval "$("$disk_services" start "$services")"
trap '"$disk_services" stop "$services"' EXIT

# The suites run offscreen; those that speak D-Bus get a session bus of their own.
(cd build-tests && dbus-run-session -- ctest --output-on-failure -j "$(nproc)" "$@")

# A whole run also builds the suites that run worker threads with
# ThreadSanitizer, in a build of their own, and runs them one at a time
# (VEXO_TSAN=0 leaves that out, VEXO_TSAN=1 asks for it with chosen suites).
if [[ ${VEXO_TSAN:-} == 1 || ( $# -eq 0 && ${VEXO_TSAN:-} != 0 ) ]]; then
    tsan_suppressions="$PWD/tests/tsan.supp"
    tsan_suites=(tst_fifodatabuffer tst_copyengine tst_operationsthread tst_monitor tst_setpipeline tst_continuousports
        tst_imagereader tst_imagejob)
    cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEXO_SANITIZE_THREAD=ON -DVEXO_BUILD_BENCH=OFF >/dev/null
    cmake --build build-tsan -j "$(nproc)" --target "${tsan_suites[@]}"
    # Debian's Qt is not built with the sanitizer: its own locks, event queue and
    # thread pool are invisible to it, so calls made from inside Qt are left
    # out (ignore_noninstrumented_modules), our waits annotate themselves and
    # tests/tsan.supp names the one hand-off that stays hidden.
    (cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ignore_noninstrumented_modules=1 suppressions=$tsan_suppressions" \
        dbus-run-session -- ctest --output-on-failure -R "^($(IFS='|'; echo "${tsan_suites[*]}"))\$")
fi

# The package check installs into this machine for a while: only when asked.
if [[ ${VEXO_PACKAGE_CHECK:-0} == 1 ]]; then
  ./scripts/check-package.sh
fi
