#!/usr/bin/env bash
# Builds MORVAL when needed (Release, in build/) and runs it with the
# arguments given:  ./mrv.sh '*.TXT' /C
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/tools/ensure-deps.sh"
if [ ! -f "$here/build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$here/build" -j"$(nproc)" --target mrv >/dev/null
exec "$here/build/mrv" "$@"
