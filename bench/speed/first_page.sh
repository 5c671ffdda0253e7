#!/usr/bin/env bash
# Time to the first page of screen mode: mrv '*.TXT' /D on the tree as drive
# D in an 80x25 tmux session, from the start of the process until row 21
# shows the header under a full page; alternated with pruned GNU find's walk
# of the whole tree (and the baseline build's first page, when given).
#
# usage: bench/speed/first_page.sh MRV TREE [ROUNDS [BASELINE-MRV]]
set -euo pipefail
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

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

finds="" pages="" olds=""
for ((r = 0; r < rounds; r++)); do
  finds+="$(whole_find) "
  pages+="$(first_page "$mrv") "
  [ -n "$old" ] && olds+="$(first_page "$old") "
done
f=$(echo "$finds" | median)
p=$(echo "$pages" | median)
printf 'find, whole tree     median %.3f s\n' "$(echo "$f / 1000000" | bc -l)"
printf 'mrv, first page      median %.3f s  ratio %.2fx of find\n' "$(echo "$p / 1000000" | bc -l)" "$(echo "$p / $f" | bc -l)"
if [ -n "$old" ]; then
  o=$(echo "$olds" | median)
  printf 'baseline, first page median %.3f s  ratio %.2fx of find\n' "$(echo "$o / 1000000" | bc -l)" "$(echo "$o / $f" | bc -l)"
fi
echo "  find:  $finds"
echo "  mrv:   $pages"
[ -n "$old" ] && echo "  base:  $olds"
exit 0
