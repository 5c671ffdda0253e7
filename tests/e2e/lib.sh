# Shared harness of the end-to-end tests: runs a program in a detached 80x25
# tmux session, types keys at it and reads its screen back.  Source it from a
# test script:   . "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
#
# Every wait is bounded (default E2E_TIMEOUT whole seconds, 10), so nothing hangs;
# a failed wait or check counts a failure, prints what was expected and the
# screen, and returns 1.  The session and its files go away when the script
# ends (EXIT trap).  Rows and columns count from 1, as on the program's
# screen.
#
#   e2e_start [-t TERM] [-s COLSxROWS] [-C DIR] [-e NAME=VALUE]... -- PROG [ARG]...
#       Starts PROG with its arguments in a new session (one at a time; a
#       second start stops the first).  Each session has a tmux server and
#       socket of its own (E2E_SOCKET names the current one, for tmux -L):
#       a server started on the socket of one still going down can meet it
#       and fail ("server exited unexpectedly").  TERM inside defaults to
#       tmux-256color, the size to 80x25, the directory to the current one.
#       -e exports a variable to PROG.  When PROG ends, its exit code and the
#       terminal's modes (stty -a) are kept; the pane and its screen stay.
#       Wait for the program's first screen before sending keys: keys typed
#       before it set up the terminal are echoed by the shell's modes.
#   e2e_keys KEY...           tmux key names: Up, Down, F1, M-F1, S-F1, C-F1,
#                             BTab, BSpace, Enter, Escape, C-c, M-q, a, ...
#   e2e_type TEXT             types TEXT literally
#   e2e_wait_text TEXT [SECS]         until TEXT stands anywhere on the screen
#   e2e_wait_row ROW TEXT [SECS]      until row ROW contains TEXT
#   e2e_wait_gone TEXT [SECS]         until TEXT is nowhere on the screen
#   e2e_wait_true WHAT COMMAND...     until COMMAND succeeds (within
#                             E2E_TIMEOUT); WHAT names the awaited change
#   e2e_wait_settled          until the screen, colours included, stays
#                             the same for 200 ms (the frame after a text
#                             that was waited for has come)
#   e2e_wait_cursor COL ROW [SHOWN]   until the cursor stands at (COL, ROW)
#                             and, with SHOWN, is visible (1) or hidden (0):
#                             the program may move or show it a moment after
#                             the text it belongs to (a question's tone)
#   e2e_wait_exit [SECS]      until PROG ended; prints its exit code
#   e2e_exit_code             the exit code of PROG, empty while it runs
#   e2e_stty                  `stty -a` as taken in the pane right after PROG
#                             ended (wait for the exit first)
#   e2e_screen                all rows of the screen, trailing blanks kept
#   e2e_row ROW               the text of row ROW, trailing blanks kept
#   e2e_char COL ROW          the character at (COL, ROW)
#   e2e_colors COL ROW        the cell's colours as DOS numbers and its
#                             blink: "FORE BACK BLINK", e.g. "14 1 0" for
#                             yellow on blue; a terminal default shows as "d"
#   e2e_modes COL ROW         the cell's reverse video and line-drawing set
#                             (alternate character set): "REVERSE ACS",
#                             e.g. "1 0"
#   e2e_cursor                the cursor's "COL ROW"
#   e2e_cursor_shown          1 when the cursor is visible, 0 when hidden
#   e2e_alternate_on          1 while the terminal shows its alternate
#                             screen, 0 on its normal one
#   e2e_pid                   the process id of PROG while it runs (for kill)
#   e2e_gone PID              true when PID no longer runs: gone, or ended
#                             and not yet collected by its parent (a zombie;
#                             an orphan's new parent may collect it seconds
#                             later)
#   e2e_record FILE           from now on, every byte the program sends to
#                             the terminal goes to FILE too (tmux pipe-pane),
#                             as tmux reads it, until e2e_record_stop
#   e2e_record_stop           ends the recording
#   e2e_count_in FILE TEXT    how many times TEXT stands in FILE's bytes
#   e2e_check WHAT ACTUAL EXPECTED    counts a failure when they differ
#   e2e_check_restored LABEL [MODES]  the terminal as a shell wants it: echo
#                             and line mode in MODES (`stty -a` text; default
#                             e2e_stty), the cursor visible, the keypad out
#                             of transmit mode
#   e2e_fail MESSAGE          counts a failure
#   e2e_finish NAME           prints "NAME: N passed, M failed" and exits
#                             with 1 when anything failed (0 otherwise)
#   e2e_stop                  ends the session now
#
# Variables: E2E_DIR, a scratch directory of the test (removed at the end);
# E2E_TIMEOUT, the default bound of the waits in seconds.

set -uo pipefail
export LC_ALL=C.UTF-8

E2E_TIMEOUT="${E2E_TIMEOUT:-10}"
E2E_DIR="$(mktemp -d "${TMPDIR:-/tmp}/mrv-e2e-XXXXXX")"
_E2E_SOCKET_BASE="mrv-e2e-$$-$RANDOM"
E2E_SOCKET="$_E2E_SOCKET_BASE-0"
_E2E_SOCKET_FILES=()  # the socket of every server started, removed at the end
E2E_PASSED=0
E2E_FAILED=0
_E2E_RUN=0
_E2E_EXIT=/nonexistent
_E2E_STTY=/nonexistent

_e2e_tmux() { tmux -u -L "$E2E_SOCKET" "$@"; }

_e2e_cleanup() {
  tmux -L "$E2E_SOCKET" kill-server >/dev/null 2>&1
  # tmux leaves its socket file behind when the server ends.
  [ ${#_E2E_SOCKET_FILES[@]} -eq 0 ] || rm -f -- "${_E2E_SOCKET_FILES[@]}"
  rm -rf "$E2E_DIR"
}
trap _e2e_cleanup EXIT

e2e_stop() { _e2e_tmux kill-server >/dev/null 2>&1; return 0; }

e2e_start() {
  local term=tmux-256color size=80x25 dir="$PWD" exports=()
  while [ $# -gt 0 ]; do
    case "$1" in
      -t) term="$2"; shift 2 ;;
      -s) size="$2"; shift 2 ;;
      -C) dir="$2"; shift 2 ;;
      -e) exports+=("$2"); shift 2 ;;
      --) shift; break ;;
      *) break ;;
    esac
  done
  e2e_stop  # the last session's server ends in its own time, on its own socket
  _E2E_RUN=$((_E2E_RUN + 1))
  E2E_SOCKET="$_E2E_SOCKET_BASE-$_E2E_RUN"
  _E2E_SOCKET_FILES+=("${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$E2E_SOCKET")  # where tmux -L puts it
  local run="$E2E_DIR/run$_E2E_RUN"
  {
    echo "cd $(printf '%q' "$dir") || exit 99"
    echo "export TERM=$(printf '%q' "$term")"
    local e
    for e in "${exports[@]}"; do echo "export $(printf '%q' "$e")"; done
    printf '%q ' "$@"
    echo
    echo "echo \$? > $(printf '%q' "$run.exit.tmp"); stty -a > $(printf '%q' "$run.stty") 2>&1"
    echo "mv $(printf '%q' "$run.exit.tmp") $(printf '%q' "$run.exit")"
    # Keep the pane, and the screen as the program left it, until the end.
    echo "exec sleep 3600"
  } >"$run.sh"
  cat >"$E2E_DIR/tmux.conf" <<'EOF'
set -g status off
set -g history-limit 0
set -g escape-time 0
EOF
  echo "set -g default-terminal $term" >>"$E2E_DIR/tmux.conf"
  _E2E_EXIT="$run.exit"
  _E2E_STTY="$run.stty"
  _e2e_tmux -f "$E2E_DIR/tmux.conf" new-session -d -s e2e -x "${size%x*}" -y "${size#*x}" "bash $(printf '%q' "$run.sh")"
}

e2e_keys() { _e2e_tmux send-keys -t e2e "$@"; }
e2e_type() { _e2e_tmux send-keys -t e2e -l -- "$1"; }

e2e_screen() { _e2e_tmux capture-pane -t e2e -p -N 2>/dev/null; }

e2e_row() { _e2e_tmux capture-pane -t e2e -p -N -S $(($1 - 1)) -E $(($1 - 1)) 2>/dev/null; }

e2e_char() {
  local row
  row="$(e2e_row "$2")"
  printf '%s' "${row:$(($1 - 1)):1}"
}

e2e_cursor() {
  local x y
  read -r x y < <(_e2e_tmux display-message -t e2e -p '#{cursor_x} #{cursor_y}' 2>/dev/null)
  echo "$((x + 1)) $((y + 1))"
}

e2e_gone() {
  kill -0 "$1" 2>/dev/null || return 0
  local stat
  stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 0
  stat="${stat##*) }"  # the state follows the name, which may hold blanks
  [ "${stat%% *}" = Z ]
}

e2e_pid() {
  local shell child
  shell="$(_e2e_tmux display-message -t e2e -p '#{pane_pid}' 2>/dev/null)"
  read -r child _ <"/proc/$shell/task/$shell/children" 2>/dev/null
  echo "$child"
}

e2e_cursor_shown() { _e2e_tmux display-message -t e2e -p '#{cursor_flag}' 2>/dev/null; }

e2e_alternate_on() { _e2e_tmux display-message -t e2e -p '#{alternate_on}' 2>/dev/null; }

# The SGR state of every cell is that of the escapes before it, from the top
# of the capture on: walk them to the cell asked for.
e2e_colors() {
  _e2e_tmux capture-pane -t e2e -p -e -N 2>/dev/null | python3 -c '
import re, sys
col, row = int(sys.argv[1]), int(sys.argv[2])
fg = bg = None
bold = blink = False
def sgr(params):
    global fg, bg, bold, blink
    p = [int(x) if x else 0 for x in params.split(";")] if params else [0]
    i = 0
    while i < len(p):
        v = p[i]
        if v == 0: fg = bg = None; bold = blink = False
        elif v == 1: bold = True
        elif v == 22: bold = False
        elif v in (5, 6): blink = True
        elif v == 25: blink = False
        elif 30 <= v <= 37: fg = v - 30
        elif v == 39: fg = None
        elif 40 <= v <= 47: bg = v - 40
        elif v == 49: bg = None
        elif 90 <= v <= 97: fg = v - 90 + 8
        elif 100 <= v <= 107: bg = v - 100 + 8
        elif v in (38, 48) and i + 1 < len(p):
            if p[i + 1] == 5 and i + 2 < len(p):
                if v == 38: fg = p[i + 2]
                else: bg = p[i + 2]
                i += 2
            elif p[i + 1] == 2: i += 4
        i += 1
def dos(ansi, bright):
    if ansi is None: return "d"
    if ansi > 15: return str(ansi)
    low = ansi & 7
    value = ((low & 1) << 2) | (low & 2) | ((low & 4) >> 2)
    return str(value + (8 if ansi >= 8 or bright else 0))
token = re.compile(r"\x1b\[([0-9;]*)m|\x1b\[[0-9;?]*[A-Za-z]|\x1b\][^\x07]*\x07|\x1b.|(.)", re.S)
data = sys.stdin.read()
lines = data.split("\n")
for r, line in enumerate(lines[:row], start=1):
    c = 0
    for m in token.finditer(line):
        if m.group(1) is not None: sgr(m.group(1))
        elif m.group(2) is not None:
            c += 1
            if r == row and c == col:
                print(dos(fg, bold), dos(bg, False), 1 if blink else 0)
                sys.exit(0)
print("none")
' "$1" "$2"
}

# Like e2e_colors: SGR 7 / 27 / 0 and SO / SI from the top of the capture
# on, up to the cell asked for.
e2e_modes() {
  _e2e_tmux capture-pane -t e2e -p -e -N 2>/dev/null | python3 -c '
import re, sys
col, row = int(sys.argv[1]), int(sys.argv[2])
reverse = acs = False
token = re.compile(r"\x1b\[([0-9;]*)m|\x1b\[[0-9;?]*[A-Za-z]|\x1b\][^\x07]*\x07|\x1b.|(\x0e)|(\x0f)|(.)", re.S)
for r, line in enumerate(sys.stdin.read().split("\n")[:row], start=1):
    c = 0
    for m in token.finditer(line):
        if m.group(1) is not None:
            for v in [int(x) if x else 0 for x in m.group(1).split(";")]:
                if v == 0: reverse = False
                elif v == 7: reverse = True
                elif v == 27: reverse = False
        elif m.group(2): acs = True
        elif m.group(3): acs = False
        elif m.group(4) is not None:
            c += 1
            if r == row and c == col:
                print(1 if reverse else 0, 1 if acs else 0)
                sys.exit(0)
print("none")
' "$1" "$2"
}

e2e_exit_code() { [ -f "$_E2E_EXIT" ] && cat "$_E2E_EXIT"; return 0; }

e2e_stty() { cat "$_E2E_STTY" 2>/dev/null; }

e2e_fail() {
  E2E_FAILED=$((E2E_FAILED + 1))
  echo "FAIL: $*"
  echo "---- screen"
  e2e_screen | sed 's/ *$//'
  echo "----"
  return 1
}

e2e_check() {
  if [ "$2" = "$3" ]; then
    E2E_PASSED=$((E2E_PASSED + 1))
    return 0
  fi
  e2e_fail "$1: got '$2', expected '$3'"
}

# _e2e_until SECS COMMAND...: runs COMMAND every 50 ms until it succeeds.
_e2e_until() {
  local limit=$(( $(date +%s%N) + ${1%.*} * 1000000000 ))
  shift
  while ! "$@"; do
    [ "$(date +%s%N)" -ge "$limit" ] && return 1
    sleep 0.05
  done
}

_e2e_has_text() { e2e_screen | grep -qF -- "$1"; }
_e2e_row_has() { e2e_row "$1" | grep -qF -- "$2"; }
_e2e_lacks_text() { ! _e2e_has_text "$1"; }
_e2e_ended() { [ -f "$_E2E_EXIT" ]; }

e2e_wait_text() {
  _e2e_until "${2:-$E2E_TIMEOUT}" _e2e_has_text "$1" && { E2E_PASSED=$((E2E_PASSED + 1)); return 0; }
  e2e_fail "'$1' did not appear within ${2:-$E2E_TIMEOUT} s"
}

e2e_wait_row() {
  _e2e_until "${3:-$E2E_TIMEOUT}" _e2e_row_has "$1" "$2" && { E2E_PASSED=$((E2E_PASSED + 1)); return 0; }
  e2e_fail "row $1 did not show '$2' within ${3:-$E2E_TIMEOUT} s"
}

e2e_wait_gone() {
  _e2e_until "${2:-$E2E_TIMEOUT}" _e2e_lacks_text "$1" && { E2E_PASSED=$((E2E_PASSED + 1)); return 0; }
  e2e_fail "'$1' was still there after ${2:-$E2E_TIMEOUT} s"
}

_e2e_cursor_is() {
  [ "$(e2e_cursor)" = "$1 $2" ] && { [ -z "${3:-}" ] || [ "$(e2e_cursor_shown)" = "$3" ]; }
}

e2e_wait_cursor() {
  _e2e_until "$E2E_TIMEOUT" _e2e_cursor_is "$@" && { E2E_PASSED=$((E2E_PASSED + 1)); return 0; }
  e2e_fail "the cursor did not come to $1 $2${3:+ (shown: $3)} within $E2E_TIMEOUT s: it is at $(e2e_cursor) (shown: $(e2e_cursor_shown))"
}

e2e_record() { _e2e_tmux pipe-pane -t e2e -o "cat > $(printf '%q' "$1")"; }
e2e_record_stop() { _e2e_tmux pipe-pane -t e2e; }
e2e_count_in() { grep -a -o -F -- "$2" "$1" 2>/dev/null | wc -l; }

e2e_wait_true() {
  local what="$1"
  shift
  _e2e_until "$E2E_TIMEOUT" "$@" && { E2E_PASSED=$((E2E_PASSED + 1)); return 0; }
  e2e_fail "$what: not so within $E2E_TIMEOUT s"
}

_e2e_settled() {
  local before
  before="$(_e2e_tmux capture-pane -t e2e -p -e -N 2>/dev/null)"
  sleep 0.2
  [ "$(_e2e_tmux capture-pane -t e2e -p -e -N 2>/dev/null)" = "$before" ]
}

e2e_wait_settled() { e2e_wait_true "the screen settles" _e2e_settled; }

e2e_wait_exit() {
  if _e2e_until "${1:-$E2E_TIMEOUT}" _e2e_ended; then
    cat "$_E2E_EXIT"
    return 0
  fi
  e2e_fail "the program did not end within ${1:-$E2E_TIMEOUT} s" >&2
  return 1
}

e2e_check_restored() {
  local modes="${2-$(e2e_stty)}"
  e2e_check "$1: echo" "$(grep -qE '(^|[ ;])echo([ ;]|$)' <<<"$modes" && echo on)" on
  e2e_check "$1: line mode" "$(grep -qE '(^|[ ;])icanon([ ;]|$)' <<<"$modes" && echo on)" on
  e2e_check "$1: cursor visible" "$(e2e_cursor_shown)" 1
  e2e_check "$1: keypad out of transmit mode" "$(_e2e_tmux display-message -t e2e -p '#{keypad_flag}' 2>/dev/null)" 0
}

e2e_finish() {
  echo "$1: $E2E_PASSED passed, $E2E_FAILED failed"
  [ "$E2E_FAILED" -eq 0 ]
  exit $?
}
