#!/usr/bin/env bash
# The count of directories while the scan runs, read from a pseudo-terminal
# that keeps every byte the program sends: on the screen, digits from column
# 40 of row 25 next to "Building Directory Tree ....", and gone again before
# the end; in a report run whose output is redirected (nothing drawn), on
# standard error when that is a terminal, blanked at the end, and never when
# it is a file.
# usage: scan_count_test.sh PATH-TO-MRV
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mrv="$(realpath "$1")"
drive="$E2E_DIR/c"
# 60,000 directories: a scan long enough for a frame or more to show it.
python3 - "$drive" <<'PY'
import os, sys
for i in range(200):
    for j in range(300):
        os.makedirs(f"{sys.argv[1]}/d{i}/e{j}")
PY

pty_screen="$(dirname "$(realpath "${BASH_SOURCE[0]}")")/pty_screen.py"
pty_run() { local out="$1" err="$2"; shift 2; python3 "$pty_screen" run "$out" "$err" -- "$@"; }

export MRV_DRIVES="C=$drive" TERM=tmux-256color
cd "$drive" || exit 1

# ---- the screen: the count at row 25, column 40, then taken away
screen="$E2E_DIR/screen"
pty_run "$screen" 1 "$mrv" '*.ZZZ' /C
read -r code shown <"$screen.meta"
e2e_check "screen: exit code" "$code" 0
states="$(python3 "$pty_screen" rows25 "$screen")"
counts="$(grep -a '^Building Directory Tree \.\.\.\. ' <<<"$states" | cut -c40- | grep -oE '^[0-9]+' )"
if [ "$shown" -ge 100 ]; then
  # A frame goes no later than 50 ms after a change.
  [ -n "$counts" ] || e2e_fail "screen: no count at row 25, column 40 in $shown ms of scan: $states"
else
  echo "note: the scan showed for $shown ms only; the count on the screen is not looked for"
fi
# In white on black (the cells there are black on black, from the key
# bar's block): the digits follow that colour's escapes.
if [ -n "$counts" ]; then
  grep -aqE $'\e\\[m\x0f\e\\[97m\e\\[40m'"$(head -n1 <<<"$counts")" "$screen" &&
    white=yes || white=no
  e2e_check "screen: the count in white on black" "$white" yes
fi
last="$(tail -n1 <<<"$counts")"
[ -z "$last" ] || [ "$last" -le 60201 ] || e2e_fail "screen: the count $last is above the 60,201 directories"
# Taken away before the search: its status shows without digits after it
# (the last state of the row with it: a frame may send the status before
# the blanks at column 40).
searching="$(grep -a '^Searching' <<<"$states" | tail -n1)"
e2e_check "screen: the count taken away after the scan" "$(cut -c40- <<<"$searching" | tr -d ' ')" ""

# ---- a report run, output redirected: standard error a terminal
report="$E2E_DIR/report"
pty_run "$report" 1 bash -c "exec $(printf '%q' "$mrv") '*.ZZZ' /C /D >/dev/null"
read -r code _ <"$report.meta"
e2e_check "report: exit code" "$code" 0
label="mrv: directories found: "
e2e_check "report: the count on standard error" "$(grep -ac "$label" "$report")" 1
e2e_check "report: it starts the line" "$(head -c $((${#label} + 1)) "$report")" $'\r'"$label"
# The line blanked at the end: a carriage return, as many blanks as the
# longest count line, a carriage return, and nothing after.
longest="$(tr '\r' '\n' <"$report" | grep -a "^$label" | awk '{ n = length($0) > n ? length($0) : n } END { print n }')"
e2e_check "report: blanked at the end" "$(tail -c $((longest + 2)) "$report" | od -An -c | tr -s ' \n' ' ')" \
  "$(printf '\r%*s\r' "$longest" '' | od -An -c | tr -s ' \n' ' ')"
[ -f "$drive/MORVAL.OUT" ] || e2e_fail "report: no MORVAL.OUT"
rm -f "$drive/MORVAL.OUT"

# ---- standard error a file: no count there
pty_run "$report" 0 bash -c "exec $(printf '%q' "$mrv") '*.ZZZ' /C /D >/dev/null"
e2e_check "report, standard error a file: nothing in it" "$(wc -c <"$report.err")" 0
rm -f "$drive/MORVAL.OUT"

e2e_finish scan_count
