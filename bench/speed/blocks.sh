# Pieces the alternated speed runs share (alternate.sh, first_page.sh):
# the host's load and steal around each block, and the summary over the
# blocks.  Source it.

# The CPU time counters of /proc/stat: the time the machine's CPUs ran
# (user, nice, system, irq, softirq) and the time the host took (steal).
cpu_times() {
  local u n s i w q sq st rest
  read -r _ u n s i w q sq st rest </proc/stat
  echo "$((u + n + s + q + sq)) $st"
}

# block_begin: notes the load averages and the CPU time counters before a block.
block_begin() {
  read -r block_l1 block_l5 block_l15 _ </proc/loadavg
  read -r block_busy block_steal <<<"$(cpu_times)"
}

# block_end BLOCK: prints the block's load before it and the share of the
# CPU time the virtual machine's host took during it (steal): a thread
# waits for the host with its clock running, so a shared host lengthens
# the runs with many threads most.
block_end() {
  local busy steal
  read -r busy steal <<<"$(cpu_times)"
  local stolen=$((steal - block_steal))
  printf 'block %d: load %s %s %s before, steal %d %% of the CPU time\n' "$1" "$block_l1" "$block_l5" "$block_l15" \
    "$((100 * stolen / (busy - block_busy + stolen + 1)))"
}

# block_summary RAW BLOCKS PAIRS NAME...: the summary of the wall times in
# RAW (lines "BLOCK COMMAND-INDEX MICROSECONDS", the index counting NAMEs
# from 0): per command the median over the blocks of each block's median,
# the lowest and highest block median, the quartiles of all its runs, and
# its ratio to the first command (per block, median over median) as the
# median over the blocks with the lowest and highest; then for each A/B
# in PAIRS (blank-separated) A's ratio to B in the same way.
block_summary() {
  local raw="$1" blocks="$2" pairs="$3"
  shift 3
  printf '%s\n' "$@" | awk -v blocks="$blocks" -v pairs="$pairs" '
  function sortn(a, m,   i, j, t) { for (i = 2; i <= m; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t } }
  function median(a, m) { return (m % 2) ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2 }
  function quartile(a, m, q,   x, lo) { x = 1 + (m - 1) * q; lo = int(x); return (lo >= m) ? a[m] : a[lo] + (x - lo) * (a[lo + 1] - a[lo]) }
  FILENAME == "-" { name[NR - 1] = $0; commands = NR; if (length($0) > width) width = length($0); next }
  { c = $2; all[c, ++runs[c]] = $3; per[$1, c, ++count[$1, c]] = $3 }
  END {
    if (width < 16) width = 16
    for (c = 0; c < commands; c++) {
      for (b = 1; b <= blocks; b++) {
        m = count[b, c]; delete v
        for (i = 1; i <= m; i++) v[i] = per[b, c, i]
        sortn(v, m); bm[c, b] = median(v, m)
      }
    }
    printf "%-" width "s %9s  %-17s  %-17s  %6s  %s\n", "command", "median", "blocks (min-max)", "runs (IQR)", "ratio", "blocks (min-max)"
    for (c = 0; c < commands; c++) {
      delete v; delete q
      for (b = 1; b <= blocks; b++) { v[b] = bm[c, b]; q[b] = bm[c, b] / bm[0, b] }
      sortn(v, blocks); sortn(q, blocks)
      delete w; m = runs[c]
      for (i = 1; i <= m; i++) w[i] = all[c, i]
      sortn(w, m)
      printf "%-" width "s %7.3f s  %-17s  %-17s  %5.2fx  %s\n", name[c], median(v, blocks) / 1e6,
             sprintf("%.3f-%.3f s", v[1] / 1e6, v[blocks] / 1e6),
             sprintf("%.3f-%.3f s", quartile(w, m, 0.25) / 1e6, quartile(w, m, 0.75) / 1e6),
             median(q, blocks), sprintf("%.2f-%.2fx", q[1], q[blocks])
      index_of[name[c]] = c
    }
    np = split(pairs, pair, " ")
    for (p = 1; p <= np; p++) {
      split(pair[p], ab, "/")
      if (!(ab[1] in index_of) || !(ab[2] in index_of)) { printf "%s: no such commands\n", pair[p]; continue }
      a = index_of[ab[1]]; c = index_of[ab[2]]; delete q
      for (b = 1; b <= blocks; b++) q[b] = bm[a, b] / bm[c, b]
      sortn(q, blocks)
      printf "%s / %s: %.2fx (blocks %.2f-%.2fx)\n", ab[1], ab[2], median(q, blocks), q[1], q[blocks]
    }
  }' - "$raw"
}
