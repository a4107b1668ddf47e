#!/bin/sh
# check-mime.sh XMLLINT MIMEFILE WORKDIR: the job file type is well-formed XML
# and, compiled into a MIME database the way the package's install does,
# gives *.vexojob files the type that the desktop entry opens.
set -eu
xmllint=$1 mime=$2 work=$3
"$xmllint" --noout "$mime"
rm -rf "$work"
mkdir -p "$work/packages"
cp "$mime" "$work/packages/"
update-mime-database "$work"
grep -qx '50:application/x-vexojob:\*\.vexojob' "$work/globs2" || {
    echo "*.vexojob is not application/x-vexojob in $work/globs2" >&2
    cat "$work/globs2" >&2
    exit 1
}
grep -qx 'application/x-vexojob text/plain' "$work/subclasses" || {
    echo "application/x-vexojob is not a kind of text/plain" >&2
    exit 1
}
echo "application/x-vexojob: *.vexojob"
