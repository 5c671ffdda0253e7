#!/usr/bin/env bash
# `cmake --install` of a built tree into a scratch prefix puts the program,
# its man page (gzip -9n: no name, no time stamp; its FILES naming the
# completion under that prefix), its bash completion, the copyright file and
# the changelog in place, and the installed program runs.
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
for file in bin/mrv share/man/man1/mrv.1.gz share/bash-completion/completions/mrv share/doc/morval/copyright \
  share/doc/morval/changelog.Debian.gz; do
  [ -f "$prefix/$file" ]
  check "$file not installed" $?
done
[ -x "$prefix/bin/mrv" ]
check "bin/mrv not executable" $?
"$prefix/bin/mrv" --version | grep -qE '^MORVAL \(mrv\) version [0-9]+\.[0-9]+'
check "installed mrv --version: $("$prefix/bin/mrv" --version 2>&1)" $?
for file in share/man/man1/mrv.1.gz share/doc/morval/changelog.Debian.gz; do
  # The gzip header: flags without FNAME (0x08), time stamp 0, and 2 (max
  # compression) in the extra flags.
  header="$(od -An -tx1 -N9 "$prefix/$file" 2>/dev/null | tr -d ' \n')"
  [ "$header" = 1f8b08000000000002 ]
  check "$file is not gzip -9n: header $header" $?
done
man_text="$(zcat "$prefix/share/man/man1/mrv.1.gz")"
! printf '%s\n' "$man_text" | grep -q '@[A-Z_]*@'
check "man page installed unconfigured" $?
# Roff writes a dash in a path as \-.
# (a here-string: with pipefail, grep -q stopping early can leave a writer SIGPIPE)
grep -qxF ".I $(printf '%s' "$prefix" | sed 's/-/\\-/g')/share/bash\-completion/completions/mrv" <<<"$man_text"
check "man page's FILES does not name the completion under $prefix" $?

echo "cmake --install: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
