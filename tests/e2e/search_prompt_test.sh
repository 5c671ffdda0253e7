#!/usr/bin/env bash
# The prompt in a real terminal: 'mrv' alone asks for the pattern on a
# cleared screen, asks again on the next row for an empty answer, and runs a
# screen-mode search of the current drive with the answer.
# usage: search_prompt_test.sh PATH-TO-MRV
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mrv="$(realpath "$1")"
mkdir -p "$E2E_DIR/c"
prompt="MRVLD01r Enter FileName and Ext. to be located :"

e2e_start -C "$E2E_DIR/c" -e "MRV_DRIVES=C=$E2E_DIR/c" -- "$mrv"
if e2e_wait_row 1 "$prompt"; then
  e2e_keys Enter
  e2e_wait_row 2 "$prompt"
  e2e_type " "
  e2e_keys Enter
  e2e_wait_row 3 "$prompt"
  e2e_check "row 1 kept" "$(e2e_row 1 | sed 's/ *$//')" "$prompt"
  e2e_type "*.ZZZ"
  e2e_keys Enter
  e2e_wait_row 4 "No suitable files matched your search parameters"
  e2e_check "exit code" "$(e2e_wait_exit)" 0
fi
e2e_finish search_prompt
