#!/usr/bin/env bash
# One writer to the terminal: the console sends only what changed, so a
# byte that reaches the terminal past it stays on the screen unknown to the
# program.  Each run here keeps every byte it sent (a pseudo-terminal); the
# screen those bytes leave when the program leaves its alternate screen must
# be the program's own, which it then writes back as plain lines: after the
# no-match message, Esc on the list, a report run.
# usage: one_writer_test.sh PATH-TO-MRV
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mrv="$(realpath "$1")"
pty_screen="$(dirname "$(realpath "${BASH_SOURCE[0]}")")/pty_screen.py"
drive="$E2E_DIR/c"
mkdir -p "$drive/SUB/DEEP" "$drive/OTHER"
printf 'one\r\n' >"$drive/SUB/ONE.TXT"
export MRV_DRIVES="C=$drive" TERM=tmux-256color
cd "$drive" || exit 1

# LABEL [--keys-after TEXT KEYS] ARGS...: the run's screen and its text
# given back agree.
agrees() {
  local label="$1" out="$E2E_DIR/out" keys=()
  shift
  if [ "$1" = --keys-after ]; then
    keys=("$1" "$2" "$3")
    shift 3
  fi
  python3 "$pty_screen" run "$out" 1 "${keys[@]}" -- "$mrv" "$@"
  local why
  why="$(python3 "$pty_screen" agree "$out")" || e2e_fail "$label: $why"
  [ -n "$why" ] || E2E_PASSED=$((E2E_PASSED + 1))
  rm -f "$drive/MORVAL.OUT"
}

agrees "no match" '*.ZZZ' /C
agrees "Esc on the list" --keys-after "ONE" $'\e' '*.TXT' /C
agrees "report run" '*.TXT' /C /D

e2e_finish one_writer
