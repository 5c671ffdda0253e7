#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz (clang; installs nothing: run
# tools/ensure-deps.sh --fuzz for that) and runs each for N seconds on a copy
# of its seed corpus.  Fails when a target crashes or a property fails; the
# input that did it is kept in build-fuzz/artifacts/.
# usage: fuzz/run.sh [SECONDS]   (default 30)
set -euo pipefail
seconds="${1:-30}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-fuzz"

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMRV_FUZZ=ON -DMRV_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

artifacts="$build/artifacts"
work="$(mktemp -d "${TMPDIR:-/tmp}/mrv-fuzz-corpus-XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$artifacts"
failed=()
for target in "$build"/fuzz/fuzz_*; do
  name="$(basename "$target")"
  corpus="$here/fuzz/corpus/${name#fuzz_}"
  mkdir -p "$work/$name"
  [ -d "$corpus" ] && cp "$corpus"/* "$work/$name"/ 2>/dev/null || true
  log="$build/$name.log"
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
     "$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$artifacts/$name-" "$work/$name" >"$log" 2>&1; then
    summary="$(grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE)' "$log" | tail -1 || true)"
    echo "$name: ok  ${summary}"
  else
    echo "$name: FAILED (log: $log)"
    grep -E 'ERROR|property failed|SUMMARY' "$log" | head -5 || true
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets failed: ${failed[*]}"
  exit 1
fi
echo "fuzz targets: all ran ${seconds} s without a fault"
