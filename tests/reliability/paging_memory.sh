#!/usr/bin/env bash
# Records the peak memory (resident set) of a screen run that pages through
# N matches with Enter on every page, headless, for the figures in
# docs/reliability.md.  Not a test: it prints what it measured.
# usage: tests/reliability/paging_memory.sh PATH-TO-MRV N...
set -euo pipefail
mrv="$(realpath "$1")"
shift
tmp="$(mktemp -d /tmp/mrv-paging-memory-XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
for n in "$@"; do
  rm -rf "$tmp/c"
  mkdir -p "$tmp/c"
  # N files of one byte, 1,000 to a directory, half of them with long names.
  python3 - "$tmp/c" "$n" <<'PY'
import os, sys
root, n = sys.argv[1], int(sys.argv[2])
for i in range(n):
    d = os.path.join(root, "D%04d" % (i // 1000))
    if i % 1000 == 0:
        os.makedirs(d, exist_ok=True)
    name = ("F%06d.TXT" % i) if i % 2 else ("file number %06d of many.txt" % i)
    with open(os.path.join(d, name), "wb") as f:
        f.write(b"x")
PY
  pages=$((n / 17 + 2))
  python3 - "$mrv" "$tmp/c" "$pages" "$n" <<'PY'
import os, resource, subprocess, sys, time
mrv, drive, pages, n = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
env = dict(os.environ, MRV_DRIVES="C=" + drive)
start = time.monotonic()
run = subprocess.run([mrv, "*.TXT", "/C"], input=b"\n" * pages, cwd=drive, env=env,
                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
seconds = time.monotonic() - start
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
print(f"{n} matches: exit {run.returncode}, peak RSS {peak} KiB, {seconds:.1f} s")
PY
done
