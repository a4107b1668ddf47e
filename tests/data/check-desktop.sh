#!/bin/sh
# check-desktop.sh DESKTOP_FILE_VALIDATE FILE: valid, with no warning either.
set -eu
report=$("$1" "$2" 2>&1) || { echo "$report" >&2; exit 1; }
echo "$report"
if echo "$report" | grep -q 'warning:'; then
    exit 1
fi
