#!/usr/bin/env bash
# Builds MORVAL and runs every test: the unit tests of each subsystem and the
# end-to-end screen tests in tmux.  With --sanitize, builds in build-asan with
# AddressSanitizer and UndefinedBehaviorSanitizer instead.  With --tsan,
# builds only the platform's tests (the one place with threads) in
# build-tsan with ThreadSanitizer and runs them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/tools/ensure-deps.sh"

dir="$here/build"
flags=(-DCMAKE_BUILD_TYPE=Release)
if [ "${1:-}" = "--sanitize" ]; then
  dir="$here/build-asan"
  flags=(-DCMAKE_BUILD_TYPE=Debug -DMRV_SANITIZE=ON)
fi
if [ "${1:-}" = "--tsan" ]; then
  dir="$here/build-tsan"
  cmake -S "$here" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMRV_TSAN=ON >/dev/null
  cmake --build "$dir" -j"$(nproc)" --target platform_dos_tests platform_console_tests
  TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
    ctest --test-dir "$dir" -L platform --output-on-failure -j"$(nproc)"
  exit
fi

cmake -S "$here" -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"$(nproc)"
