#!/usr/bin/env bash
# Screen mode while a page waits for the user: files created, erased and
# renamed from outside, and one copied by F3, all in directories the search
# has not reached yet; the next page shows them as they are by then.  Once
# with the read-ahead workers, once without.
# usage: search_between_pages_test.sh PATH-TO-MRV
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mrv="$(realpath "$1")"

# "yes" when a row of the list shows directory DIR and NAME (columns 31-42).
shown() {  # DIR NAME
  e2e_screen | awk -v dir="$1" -v name="$2" '$1 == dir && substr($0, 31, 12) == name { found = 1 }
    END { print found ? "yes" : "no" }'
}

for threads in 4 1; do
  c="$E2E_DIR/c$threads"
  mkdir -p "$c/A" "$c/B" "$c/C" "$c/D" "$c/E"
  for i in $(seq -w 1 17); do printf 'file %s\r\n' "$i" >"$c/A/A$i.TXT"; done
  printf 'keep\r\n' >"$c/B/KEEP.TXT"
  printf 'old\r\n' >"$c/C/OLD.TXT"
  printf 'stays\r\n' >"$c/C/STAYS.TXT"
  printf 'before\r\n' >"$c/D/BEFORE.TXT"
  printf 'there\r\n' >"$c/E/THERE.TXT"
  # An hour old, as a tree is: the scan's listings are kept for the search.
  find "$c" -type d -exec touch -m -d '1 hour ago' {} +

  e2e_start -C "$c" -e "MRV_DRIVES=C=$c" -e "MRV_THREADS=$threads" -- "$mrv" '*.TXT' /C
  if e2e_wait_row 21 "Directory Name"; then
    e2e_check "$threads threads: page 1 ends with A17" "$(shown 'C:\A' 'A17     .TXT')" "yes"
    # Another program changes three directories while the page waits ...
    printf 'new\r\n' >"$c/B/NEW.TXT"
    rm "$c/C/OLD.TXT"
    mv "$c/D/BEFORE.TXT" "$c/D/AFTER.TXT"
    # ... and the user copies the highlighted file into a fourth.
    e2e_keys F3
    e2e_wait_row 23 "Copy File : A01.TXT"
    e2e_type 'C:\E\COPIED.TXT'
    e2e_keys Enter
    e2e_wait_row 23 "ALT F1 Erase"
    e2e_check "$threads threads: copied on disk" "$(cat "$c/E/COPIED.TXT" 2>/dev/null)" "file 01"$'\r'
    e2e_keys Enter
    e2e_wait_text "THERE"
    e2e_check "$threads threads: created file shown" "$(shown 'C:\B' 'NEW     .TXT')" "yes"
    e2e_check "$threads threads: file beside it shown" "$(shown 'C:\B' 'KEEP    .TXT')" "yes"
    e2e_check "$threads threads: erased file gone" "$(shown 'C:\C' 'OLD     .TXT')" "no"
    e2e_check "$threads threads: file beside it shown" "$(shown 'C:\C' 'STAYS   .TXT')" "yes"
    e2e_check "$threads threads: renamed file under its new name" \
      "$(shown 'C:\D' 'AFTER   .TXT')$(shown 'C:\D' 'BEFORE  .TXT')" "yesno"
    e2e_check "$threads threads: copied file shown" "$(shown 'C:\E' 'COPIED  .TXT')" "yes"
    e2e_keys Enter
    e2e_check "$threads threads: exit code" "$(e2e_wait_exit)" "0"
  fi
done

e2e_finish "search between pages"
