#!/usr/bin/env bash
# Time to the first page of screen mode: mrv '*.TXT' /D on the tree as drive
# D in an 80x25 tmux session, from the start of the process until row 21
# shows the header under a full page; alternated with pruned GNU find's walk
# of the whole tree (and the baseline build's first page, when given), in
# BLOCKS blocks of ROUNDS rounds; prints the medians over the blocks with
# their spread and each block's load, as bench/speed/alternate.sh does.
#
# usage: bench/speed/first_page.sh [-b BLOCKS] MRV TREE [ROUNDS [BASELINE-MRV]]
set -euo pipefail
blocks=1
if [ "${1:-}" = -b ]; then
  blocks="$2"
  shift 2
fi
mrv="$(realpath "$1")"
tree="$2"
rounds="${3:-9}"
old="${4:-}"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/mrv-first-page-XXXXXX")"
socket="mrv-first-page-$$"
trap 'tmux -L "$socket" kill-server >/dev/null 2>&1 || true; rm -rf "$tmp"' EXIT

# Microseconds from the program's start to its first full page.
first_page() {  # BINARY
  local bin="$1"
  rm -f "$tmp/start"
  tmux -L "$socket" kill-server >/dev/null 2>&1 || true
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$tmp" \
    "date +%s%N >$tmp/start; MRV_DRIVES='C=/;D=$tree' exec $bin '*.TXT' /D"
  local deadline=$((SECONDS + 60)) now
  while ((SECONDS < deadline)); do
    if tmux -L "$socket" capture-pane -p 2>/dev/null | sed -n 21p | grep -q "Directory Name"; then
      now=$(date +%s%N)
      echo $(((now - $(cat "$tmp/start")) / 1000))
      tmux -L "$socket" kill-server >/dev/null 2>&1 || true
      return
    fi
    sleep 0.002
  done
  echo "first page not shown within 60 s" >&2
  return 1
}

whole_find() {
  local start end
  start=$(date +%s%N)
  find "$tree" -maxdepth 13 \( -name '.*' -type d -prune \) -o -iname '*.txt' -size +0 -type f -print >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

. "$(dirname "${BASH_SOURCE[0]}")/blocks.sh"

names=(find-whole-walk mrv-first-page)
if [ -n "$old" ]; then names+=(baseline-first-page); fi
for ((b = 1; b <= blocks; b++)); do
  block_begin
  for ((r = 0; r < rounds; r++)); do
    # (an assignment of its own, so that a page not shown ends the script)
    t=$(whole_find)
    echo "$b 0 $t" >>"$tmp/raw"
    t=$(first_page "$mrv")
    echo "$b 1 $t" >>"$tmp/raw"
    if [ -n "$old" ]; then
      t=$(first_page "$old")
      echo "$b 2 $t" >>"$tmp/raw"
    fi
  done
  block_end "$b"
done
block_summary "$tmp/raw" "$blocks" "" "${names[@]}"
