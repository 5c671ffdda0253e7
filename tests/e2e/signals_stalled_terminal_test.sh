#!/usr/bin/env bash
# SIGTERM while the terminal has stopped reading: the program's frames fill
# the terminal's buffer and its write waits; the end after the signal must
# not wait with it.  The tmux server (the terminal's reader) is stopped, the
# program made to redraw (SIGWINCH) until it is blocked in write, then
# SIGTERM: the program is gone within a few seconds, while the reader is
# still stopped, and ended by that signal.
# usage: signals_stalled_terminal_test.sh PATH-TO-MRV
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mrv="$(realpath "$1")"

drive="$E2E_DIR/c"
mkdir -p "$drive/DATA"
for i in $(seq -w 1 20); do printf 'line of D%s\r\n' "$i" >"$drive/DATA/D$i.TXT"; done

# True while PID waits in write(2).
in_write() { [ "$(cut -d' ' -f1 "/proc/$1/syscall" 2>/dev/null)" = 1 ]; }
# PID SERVER: a redraw every few milliseconds until PID blocks in write.
flood_until_blocked() {
  for _ in $(seq 1 2000); do
    in_write "$1" && return 0
    kill -WINCH "$1" 2>/dev/null
    sleep 0.005
  done
  in_write "$1"
}

e2e_start -C "$drive" -e "MRV_DRIVES=C=$drive" -- "$mrv" '*.TXT' /C
if e2e_wait_row 21 "Directory Name"; then
  pid="$(e2e_pid)"
  server="$(_e2e_tmux display-message -p '#{pid}')"
  kill -STOP "$server"
  if flood_until_blocked "$pid"; then
    E2E_PASSED=$((E2E_PASSED + 1))
    kill -TERM "$pid"
    if _e2e_until 5 e2e_gone "$pid"; then
      E2E_PASSED=$((E2E_PASSED + 1))
    else
      kill -CONT "$server"
      e2e_fail "SIGTERM with the reader stopped: the program still runs after 5 s"
      kill -KILL "$pid" 2>/dev/null
    fi
  else
    kill -CONT "$server"
    e2e_fail "the program never blocked in write with the reader stopped"
  fi
  kill -CONT "$server"
  e2e_check "SIGTERM with the reader stopped: ended by the signal" "$(e2e_wait_exit 5)" 143
fi

e2e_finish signals_stalled_terminal
