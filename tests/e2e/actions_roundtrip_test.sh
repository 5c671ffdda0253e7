#!/usr/bin/env bash
# The file actions of the list in a real terminal, with the disk checked
# after each: erase with Alt-F1 (at once) and with Delete (asked: no, then
# yes), rename, copy, copy onto the
# file itself (the overwrite question, then its refusal), browse and back.
# usage: actions_roundtrip_test.sh PATH-TO-MRV
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mrv="$(realpath "$1")"

c="$E2E_DIR/c"
mkdir -p "$c/SUB"
for name in A B C D; do printf 'This is file %s.\r\n' "$name" >"$c/SUB/$name.TXT"; done

lit() {  # ROW: "yes" when the row's name area is highlighted
  [ "$(e2e_colors 31 "$1")" = "15 3 0" ] && echo yes || echo no
}
present() { [ -e "$c/SUB/$1" ] && echo yes || echo no; }
cursor_hidden() { [ "$(e2e_cursor_shown)" = 0 ]; }

e2e_start -C "$c" -e "MRV_DRIVES=C=$c" -- "$mrv" '*.TXT' /C
if e2e_wait_row 8 "Directory Name"; then
  # Alt-F1 on row 4 erases A.TXT and moves the highlight on.
  e2e_keys M-F1
  e2e_wait_row 4 "*Erased*"
  e2e_check "Alt-F1 erased A.TXT" "$(present A.TXT)$(present B.TXT)" "noyes"
  e2e_check "highlight after erase" "$(lit 5)$(lit 4)" "yesno"

  # Delete on row 5 asks first; N leaves B.TXT where it is.
  e2e_keys DC
  e2e_wait_row 25 "Erase file [Y/N] ?"
  e2e_check "erase question place" "$(e2e_row 25 | cut -c1-31)" "             Erase file [Y/N] ?"
  e2e_check "erase question colours" "$(e2e_colors 14 25)" "14 0 0"
  # The question sounds its tone before it puts the cursor after itself.
  e2e_wait_cursor 33 25 1
  e2e_check "B.TXT kept while asked" "$(present B.TXT)" "yes"
  e2e_keys n
  e2e_wait_gone "Erase file [Y/N] ?"
  e2e_check "N keeps B.TXT" "$(present B.TXT)" "yes"
  e2e_check "N keeps the row" "$(e2e_row 5 | cut -c58-65)" "$(date -r "$c/SUB/B.TXT" +%m-%d-%y)"
  e2e_check "N keeps the highlight" "$(lit 5)" "yes"
  e2e_wait_true "cursor hidden after N" cursor_hidden

  # Delete again, Y this time: erased as Alt-F1 erases.
  e2e_keys DC
  e2e_wait_row 25 "Erase file [Y/N] ?"
  e2e_keys y
  e2e_wait_row 5 "*Erased*"
  e2e_check "Y erased B.TXT" "$(present B.TXT)$(present C.TXT)" "noyes"
  e2e_check "highlight after Y" "$(lit 6)$(lit 5)" "yesno"

  # F2 on row 6 renames C.TXT in its directory.
  e2e_keys F2
  e2e_wait_row 23 "Rename file : C.TXT"
  e2e_type "newc.txt"
  e2e_keys Enter
  e2e_wait_row 6 "NEWC    .TXT"
  e2e_check "renamed on disk" "$(present C.TXT)$(present NEWC.TXT)" "noyes"
  e2e_check "rename keeps the highlight" "$(lit 6)" "yes"
  e2e_wait_row 23 "ALT F1 Erase"

  # F3 copies it under a new name in the same directory.
  e2e_keys F3
  e2e_wait_row 23 "Copy File : NEWC.TXT"
  e2e_type "COPY.TXT"
  e2e_keys Enter
  e2e_wait_row 23 "ALT F1 Erase"
  e2e_check "copy has the bytes" "$(cmp -s "$c/SUB/NEWC.TXT" "$c/SUB/COPY.TXT" && echo same)" "same"

  # F3 with the starting text names the file itself: asked, then refused.
  e2e_keys F3
  e2e_wait_row 23 "Copy File : NEWC.TXT"
  e2e_keys Enter
  e2e_wait_row 25 "Overlay Existing File [Y/N] ?"
  e2e_check "question colours" "$(e2e_colors 14 25)" "14 0 0"
  e2e_wait_cursor 44 25 1
  e2e_keys y
  e2e_wait_row 25 "DOS005 File Access Denied"
  e2e_check "file intact after copy onto itself" "$(cat "$c/SUB/NEWC.TXT")" "This is file C."$'\r'

  # F4 on row 7 shows D.TXT; Esc brings the page back as it was.
  e2e_keys Down F4
  e2e_wait_text "This is file D."
  e2e_keys Escape
  e2e_wait_row 8 "Directory Name"
  e2e_check "page back: title" "$(e2e_row 1 | cut -c20-60)" "MORVAL Rel. 2.1  Disk File Search Utility"
  e2e_check "page back: erased row" "$(e2e_row 4 | cut -c58-65)" "*Erased*"
  e2e_check "page back: renamed row" "$(e2e_row 6 | cut -c31-42)" "NEWC    .TXT"
  e2e_check "page back: highlight" "$(lit 7)$(lit 6)" "yesno"
  e2e_check "row 9 blank" "$(e2e_row 9)" "$(printf '%80s' '')"

  e2e_keys Enter
  e2e_check "exit code" "$(e2e_wait_exit)" "0"
  e2e_check "files at the end" "$(cd "$c/SUB" && ls | tr '\n' ' ')" "COPY.TXT D.TXT NEWC.TXT "
fi

e2e_finish "file actions"
