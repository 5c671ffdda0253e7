#!/usr/bin/env bash
# Builds MORVAL and runs every test: the unit tests of each subsystem and the
# end-to-end screen tests in tmux.  With --sanitize, builds in build-asan with
# AddressSanitizer and UndefinedBehaviorSanitizer instead.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/tools/ensure-deps.sh"

dir="$here/build"
flags=(-DCMAKE_BUILD_TYPE=Release)
if [ "${1:-}" = "--sanitize" ]; then
  dir="$here/build-asan"
  flags=(-DCMAKE_BUILD_TYPE=Debug -DMRV_SANITIZE=ON)
fi

cmake -S "$here" -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"$(nproc)"
