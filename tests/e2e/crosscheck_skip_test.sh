#!/usr/bin/env bash
# The search crosscheck without python3 is a skip (exit code 77, shown by
# CTest as skipped), not a pass that checked nothing.
# usage: crosscheck_skip_test.sh PATH-TO-MRV
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mrv="$(realpath "$1")"

# A PATH with only the commands the script needs before its check.
bin="$E2E_DIR/bin"
mkdir -p "$bin"
for tool in bash realpath dirname; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
out="$(PATH="$bin" bash "$(dirname "${BASH_SOURCE[0]}")/search_crosscheck_test.sh" "$mrv")"
e2e_check "exit code without python3" "$?" 77
e2e_check "what it says" "$out" "search crosscheck: skipped (no /usr or no python3)"

e2e_finish "crosscheck skip"
