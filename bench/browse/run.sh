#!/usr/bin/env bash
# Builds the browser benchmark (Release, in build-browser/bench/) and runs it:
#   bench/browse/run.sh [lines] [runs]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="$root/build-browser/bench"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$here" -B "$out" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
if ! cmake --build "$out" --target browse_bench >"$out/build.log" 2>&1; then
  cat "$out/build.log" >&2
  exit 1
fi
"$out/browse_bench" "$@"
