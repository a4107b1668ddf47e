#!/bin/sh
# check-man.sh PAGE...: each manual page renders without a single warning.
set -eu
status=0
for page in "$@"; do
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
        echo "$page:" >&2
        echo "$warnings" >&2
        status=1
    else
        echo "$page: no warnings"
    fi
done
exit $status
