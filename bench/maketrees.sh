#!/bin/sh
# maketrees.sh DIR: the two benchmark sources under DIR: "large" (16 files of
# 64 MiB) and "small" (20,000 files of 1 to 64 KiB in 100 folders), with
# incompressible content.
set -eu
dir=$1
mkdir -p "$dir/large" "$dir/small"
for i in $(seq 1 16); do
    head -c 64M /dev/urandom >"$dir/large/file$i.bin"
done
python3 - "$dir/small" <<'PY'
import os, random, sys
root = sys.argv[1]
random.seed(13)
pool = os.urandom(64 * 1024 * 4)
for i in range(20000):
    folder = os.path.join(root, "d%03d" % (i % 100))
    os.makedirs(folder, exist_ok=True)
    size = random.randint(1024, 64 * 1024)
    start = random.randint(0, len(pool) - size)
    with open(os.path.join(folder, "f%05d" % i), "wb") as f:
        f.write(pool[start:start + size])
PY
