#!/usr/bin/env bash
# Builds MORVAL when needed (Release, in build/) and runs it with the
# arguments given:  ./mrv.sh '*.TXT' /C
# Only what building mrv takes is installed, and only when it is missing; the
# first build says so on one line instead of leaving the terminal blank.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/tools/ensure-deps.sh" --build
build="$here/build"
mkdir -p "$build"
log="$build/mrv.sh-build.log"
if [ ! -x "$build/mrv" ]; then
  echo "mrv.sh: building mrv in build/ (first run only; output in build/mrv.sh-build.log) ..." >&2
fi
if ! {
  if [ ! -f "$build/CMakeCache.txt" ]; then cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release; fi
  cmake --build "$build" -j"$(nproc)" --target mrv
} >"$log" 2>&1; then
  cat "$log" >&2
  echo "mrv.sh: the build failed (above; also in $log)" >&2
  exit 1
fi
exec "$build/mrv" "$@"
