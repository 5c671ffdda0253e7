#!/usr/bin/env bash
# `cmake --install` of a built tree into a scratch prefix puts the program,
# its man page and its bash completion in place, and the installed program
# runs.
# usage: install_test.sh PATH-TO-CMAKE BUILD-DIR
set -uo pipefail
cmake="$1" build="$2"
prefix="$(mktemp -d "${TMPDIR:-/tmp}/mrv-install-XXXXXX")"
trap 'rm -rf "$prefix"' EXIT
passed=0
failed=0
check() {  # WHAT OK(0/1)
  if [ "$2" = 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $1"; fi
}

"$cmake" --install "$build" --prefix "$prefix" >"$prefix/install.log" 2>&1
check "cmake --install: $(cat "$prefix/install.log")" $?
for file in bin/mrv share/man/man1/mrv.1 share/bash-completion/completions/mrv; do
  [ -f "$prefix/$file" ]
  check "$file not installed" $?
done
[ -x "$prefix/bin/mrv" ]
check "bin/mrv not executable" $?
"$prefix/bin/mrv" --version | grep -qE '^MORVAL \(mrv\) version [0-9]+\.[0-9]+'
check "installed mrv --version: $("$prefix/bin/mrv" --version 2>&1)" $?
! grep -q '@PROJECT_VERSION@' "$prefix/share/man/man1/mrv.1"
check "man page installed unconfigured" $?

echo "cmake --install: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
