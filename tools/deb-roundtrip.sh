#!/usr/bin/env bash
# The Debian package, end to end: configures a build of its own without
# GoogleTest (which must build mrv alone and say so), packs it with
# `cpack -G DEB`, has lintian check it (any error fails; warnings are
# shown), installs the package with apt-get, runs the installed mrv
# (--version against the package's version, a report run on a scratch drive),
# looks for the man page and the bash completion where man and bash-completion
# find them, then removes the package and checks that its files are gone.
# Needs root (or sudo) for apt-get.
# usage: tools/deb-roundtrip.sh
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/tools/ensure-deps.sh" --build --deb || exit 1

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
package=morval
work="$(mktemp -d "${TMPDIR:-/tmp}/mrv-deb-XXXXXX")"
installed=0
cleanup() {
  if [ "$installed" = 1 ]; then "${as_root[@]}" apt-get remove -y -qq "$package" >/dev/null 2>&1; fi
  rm -rf "$work"
}
trap cleanup EXIT
passed=0
failed=0
check() {  # WHAT OK(0/1)
  if [ "$2" = 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $1"; fi
}
finish() {
  echo "deb round trip: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}

if dpkg -s "$package" >/dev/null 2>&1; then
  echo "deb-roundtrip.sh: $package is installed already; remove it first" >&2
  exit 1
fi

echo "== configure without GoogleTest"
cmake -S "$here" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  >"$work/configure.log" 2>&1
check "configure without GoogleTest failed: $(cat "$work/configure.log")" $?
grep -q "GoogleTest was not found: building mrv alone" "$work/configure.log"
check "configure without GoogleTest gave no message" $?
cmake --build "$work/build" -j"$(nproc)" >"$work/build.log" 2>&1
check "build without GoogleTest failed: $(tail -20 "$work/build.log")" $?
[ -x "$work/build/mrv" ] && [ ! -e "$work/build/tests" ]
check "the build without GoogleTest is not mrv alone" $?
[ "$failed" -eq 0 ] || finish

echo "== cpack -G DEB"
(cd "$work/build" && cpack -G DEB >"$work/cpack.log" 2>&1)
check "cpack failed: $(cat "$work/cpack.log")" $?
deb="$(ls "$work"/build/"$package"_*.deb 2>/dev/null | head -1)"
[ -n "$deb" ]
check "no package built" $?
[ -n "$deb" ] || finish
echo "$(basename "$deb")"
# The package's version is the release and the packaging's revision (2.1-1).
version="$(dpkg-deb -f "$deb" Version)"
release="${version%-*}"
contents="$(dpkg-deb -c "$deb")"
files=(./usr/bin/mrv ./usr/share/man/man1/mrv.1.gz ./usr/share/bash-completion/completions/mrv
  ./usr/share/doc/morval/copyright ./usr/share/doc/morval/changelog.Debian.gz)
for file in "${files[@]}"; do
  printf '%s\n' "$contents" | grep -qE " $file\$"
  check "package lacks $file" $?
done
! dpkg-deb -f "$deb" Description | grep -q ';'
check "description holds a list separator: $(dpkg-deb -f "$deb" Description)" $?
dpkg-deb -f "$deb" Depends | grep -q libtinfo
check "package does not depend on libtinfo: $(dpkg-deb -f "$deb" Depends)" $?

echo "== lintian"
lintian "$deb" >"$work/lintian.log" 2>&1
grep -v '^running with root privileges' "$work/lintian.log"
! grep -q '^E: ' "$work/lintian.log"
check "lintian finds errors" $?

echo "== install"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/install.log" 2>&1
check "apt-get install failed: $(cat "$work/install.log")" $?
dpkg -s "$package" >/dev/null 2>&1 && installed=1
check "package not installed" $((1 - installed))
[ "$installed" = 1 ] || finish

mrv=/usr/bin/mrv
[ "$(command -v mrv)" = "$mrv" ]
check "mrv on PATH is $(command -v mrv), not $mrv" $?
[ "$("$mrv" --version)" = "MORVAL (mrv) version $release" ]
check "mrv --version printed '$("$mrv" --version)', package version $version" $?

# A report run on a scratch drive: MORVAL.OUT holds the one match.
mkdir -p "$work/c/DOCS" "$work/w"
printf 'hello\r\n' >"$work/c/DOCS/NOTE.TXT"
TZ=UTC touch -t 200101050703 "$work/c/DOCS/NOTE.TXT"
(cd "$work/w" && TZ=UTC MRV_DRIVES="C=$work/c;W=$work/w" "$mrv" '*.TXT' /C /D </dev/null >"$work/run.out" 2>&1)
check "report run ended with $?: $(cat "$work/run.out")" $?
printf '%26s   %-8s.%3s   %12s   %8s  %5s\r\n' 'C:\DOCS' NOTE TXT 7 01-05-01 07:03 >"$work/expected"
cmp -s "$work/expected" "$work/w/MORVAL.OUT"
check "MORVAL.OUT differs: $(od -c "$work/w/MORVAL.OUT" 2>&1 | head -5)" $?

if command -v man >/dev/null; then
  [ "$(man -w mrv 2>/dev/null)" = /usr/share/man/man1/mrv.1.gz ]
  check "man -w mrv: $(man -w mrv 2>&1)" $?
fi
bash -c '. /usr/share/bash-completion/completions/mrv && complete -p mrv' 2>&1 | grep -qx 'complete -F _mrv mrv'
check "the installed completion does not register for mrv" $?
# bash-completion itself finds it by the command's name, as on the first Tab.
bash -c '. /usr/share/bash-completion/bash_completion && __load_completion mrv && complete -p mrv' 2>&1 |
  grep -qx 'complete -F _mrv mrv'
check "bash-completion does not find the installed completion" $?

echo "== remove"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq "$package" >"$work/remove.log" 2>&1
check "apt-get remove failed: $(cat "$work/remove.log")" $?
dpkg -s "$package" 2>/dev/null | grep -q '^Status: install ok installed' && still=1 || { still=0; installed=0; }
check "package still installed after remove" "$still"
for file in "${files[@]}"; do
  file="${file#.}"
  [ ! -e "$file" ]
  check "$file left after remove" $?
done
finish
