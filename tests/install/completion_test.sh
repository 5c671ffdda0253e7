#!/usr/bin/env bash
# The bash completion of mrv: what it offers for each word of a command line,
# with the drives of MRV_DRIVES.
# usage: completion_test.sh PATH-TO-COMPLETION-FILE
set -uo pipefail
. "$1"
passed=0
failed=0

# Completes the last word of LINE (a line ending in a blank completes a new,
# empty word) with MRV_DRIVES set to TABLE ("-" leaves it unset); prints the
# candidates sorted, joined by blanks.
complete_line() {
  local table="$1" line="$2"
  (
    if [ "$table" = "-" ]; then unset MRV_DRIVES; else export MRV_DRIVES="$table"; fi
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _mrv
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
  )
}

# table | command line | candidates
cases=(
  "-|mrv -|--help --list --null --version -0 -h -l"
  "-|mrv --|--help --list --null --version"
  "-|mrv --l|--list"
  "-|mrv --list -|--null -0"
  "-|mrv --list -0 -|"
  "-|mrv -l0 -|"
  "-|mrv -0 -|--list -l"
  "-|mrv '*.TXT' -|--list --null -0 -l"
  "-|mrv --help |"
  "-|mrv --version -|"
  "-|mrv |"
  "-|mrv -- -|"
  "-|mrv '*.TXT' |, /C"
  "|mrv '*.TXT' |, /C"
  "C=/;D=/mnt/data|mrv '*.TXT' |, /C /D"
  " d = /mnt ; c=/ |mrv '*.TXT' /|/C /D"
  "C=/;D=/mnt;E=/srv|mrv '*.TXT' /C|/C /CD /CE"
  "C=/;D=/mnt;E=/srv|mrv '*.TXT' /c|/c /cD /cE"
  "C=/;D=/mnt;E=/srv|mrv '*.TXT' /CDE|/CDE"
  "C=/;D=/a*b;E=/srv|mrv '*.TXT' /CD|/CD /CDE"
  "A=/;B=/;C=/;D=/;E=/;F=/|mrv x /ABCDE|/ABCDE"
  "C=/;D=/mnt|mrv -l '*.TXT' |, /C /D"
  "C=/;D=/mnt|mrv --list -0 '*.TXT' /|/C /D"
  "C=/;D=/mnt|mrv -l0 '*.TXT' /|/C /D"
  "C=/;D=/mnt|mrv '*.TXT' -l /|/C /D"
  "C=/;D=/mnt|mrv -- -x.TXT /|/C /D"
  "-|mrv '*.TXT' /C |/D"
  "-|mrv '*.TXT' /C /|/D"
  "-|mrv --list '*.TXT' /C |"
  "-|mrv '*.TXT' /C -l |"
  "-|mrv '*.TXT' /C /D |"
)
for row in "${cases[@]}"; do
  IFS='|' read -r table line expected <<<"$row"
  actual="$(complete_line "$table" "$line")"
  if [ "$actual" = "$expected" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: MRV_DRIVES='$table' line '$line': got '$actual', expected '$expected'"
  fi
done

# The file registers the function for the command mrv.
[[ "$(complete -p mrv 2>&1)" == "complete -F _mrv mrv" ]] && passed=$((passed + 1)) ||
  { failed=$((failed + 1)); echo "FAIL: complete -p mrv: $(complete -p mrv 2>&1)"; }

echo "bash completion: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
