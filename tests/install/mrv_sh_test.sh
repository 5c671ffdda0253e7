#!/usr/bin/env bash
# ./mrv.sh on a stand-in project whose "mrv" prints its arguments: the first
# build says so on one line, a later run says nothing, the arguments and the
# exit code pass through, a failed build shows its errors, and apt-get is
# never run when nothing is missing.
# usage: mrv_sh_test.sh PROJECT-ROOT
set -uo pipefail
root="$1"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/mrv-sh-XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
passed=0
failed=0
check() {  # WHAT ACTUAL EXPECTED
  if [ "$2" = "$3" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL: %s\n  got:      %s\n  expected: %s\n' "$1" "$2" "$3"
  fi
}

project="$tmp/project"
mkdir -p "$project/tools" "$tmp/bin"
cp "$root/mrv.sh" "$project/"
cp "$root/tools/ensure-deps.sh" "$project/tools/"
cat >"$project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(standin CXX)
add_executable(mrv main.cpp)
CMAKE
cat >"$project/main.cpp" <<'CPP'
#include <cstdio>
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) std::printf("[%s]", argv[i]);
  std::printf("\n");
  return argc - 1;
}
CPP
# apt-get and sudo that only note that they were called.
for tool in apt-get sudo; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\n' "$tool" "$tmp" >"$tmp/bin/$tool"
  chmod +x "$tmp/bin/$tool"
done
run() { PATH="$tmp/bin:$PATH" "$project/mrv.sh" "$@" >"$tmp/out" 2>"$tmp/err"; code=$?; }

run '*.TXT' /C
check "first run: exit code passed through" "$code" 2
check "first run: arguments passed through" "$(cat "$tmp/out")" "[*.TXT][/C]"
check "first run: one line on stderr" "$(wc -l <"$tmp/err")" 1
grep -q '^mrv.sh: building mrv' "$tmp/err"
check "first run: the line says it builds: $(cat "$tmp/err")" $? 0

run 'a b'
check "later run: exit code" "$code" 1
check "later run: the argument with a blank" "$(cat "$tmp/out")" "[a b]"
check "later run: nothing on stderr" "$(cat "$tmp/err")" ""

echo 'int main() { return undeclared_name; }' >"$project/main.cpp"
run x
check "failed build: exit code" "$code" 1
grep -q 'undeclared_name' "$tmp/err"
check "failed build: the compiler's error shown" $? 0
check "failed build: the program not run" "$(cat "$tmp/out")" ""

check "apt-get or sudo called with nothing missing" "$(cat "$tmp/calls" 2>/dev/null)" ""

echo "mrv.sh: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
