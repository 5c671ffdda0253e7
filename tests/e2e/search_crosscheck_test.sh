#!/usr/bin/env bash
# A report run on a real tree (/usr as drive D) lists the same files as GNU
# find does for the same rules (bench/search/crosscheck.py): hidden
# directories pruned, twelve levels, non-empty regular files, 8.3 names
# matching the pattern.  find walks /usr before and after the run: a file
# that came or went between the walks (packages being installed) is no
# failure, one that both walks list and the report lacks is.  Skipped when
# /usr or python3 is missing: exit code 77, which CTest shows as a skipped
# test.
# usage: search_crosscheck_test.sh PATH-TO-MRV
set -uo pipefail
mrv="$(realpath "$1")"
check="$(dirname "${BASH_SOURCE[0]}")/../../bench/search/crosscheck.py"
if [ ! -d /usr ] || ! command -v python3 >/dev/null; then
  echo "search crosscheck: skipped (no /usr or no python3)"
  exit 77
fi
failures=0
for pattern in '*.*' '*.H'; do
  python3 "$check" "$mrv" /usr "$pattern" || failures=$((failures + 1))
done
exit $((failures > 0))
