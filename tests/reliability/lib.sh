# Shared by the reliability scripts (source it): the binary under test, a
# temporary directory removed at exit, and the count of failures.
#
# reliability_start NAME MRV: sets `mrv` (MRV's real path), `tmp` (a new
# directory under $TMPDIR named after NAME, removed at exit) and
# `failures` (0); fail MESSAGE prints it and counts it.
reliability_start() {
  mrv="$(realpath "$2")"
  tmp="$(mktemp -d "${TMPDIR:-/tmp}/mrv-$1-XXXXXX")"
  trap 'rm -rf "$tmp"' EXIT
  failures=0
}
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The milliseconds from the time of $EPOCHREALTIME given to now.
ms_since() { echo $(( (${EPOCHREALTIME/./} - ${1/./}) / 1000 )); }
