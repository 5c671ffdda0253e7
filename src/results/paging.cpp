// Paging and the key loop of the results list: the highlight moves, a full
// page is handed to the user from inside the search, and the command keys
// go to the file actions.
#include <cstdint>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/text_codes.h"
#include "results/layout.h"
#include "results/results.h"
#include "toolkit/screen.h"
#include "toolkit/state.h"

namespace {

// Esc on the list: the banner on a fresh screen, the console closed, exit 1.
[[noreturn]] void EndListWithEsc() {
  SetTextMode(3);
  ShowBanner();
  MoveCursor(1, 24);
  SetForeColor(kWhite);
  TextClose(Toolkit.ConsoleOut);
  IoCheck();
  EndProgram(1);
}

void MoveHighlightDown() {
  DrawRowPlain(Results.List.CurRow);
  RowDown(RowDownFrom::UserMove);
  DrawRowLit(Results.List.CurRow);
}

void MoveHighlightUp() {
  DrawRowPlain(Results.List.CurRow);
  RowUp();
  DrawRowLit(Results.List.CurRow);
}

// An extended key of the list; any other scan code does nothing.
void DispatchExtendedKey(uint8_t scan) {
  const uint16_t row = Results.List.CurRow;
  switch (scan) {
    case kScanDown: MoveHighlightDown(); break;
    case kScanUp: MoveHighlightUp(); break;
    case kScanAltF1: EraseRow(row); break;
    case kScanDelete: EraseRowAsked(row); break;
    case kScanF2: RenameRow(row); break;
    case kScanF3: CopyRow(row); break;
    case kScanF4: BrowseRow(row); break;
    default: break;
  }
}

}  // namespace

void RowDown(RowDownFrom from) {
  ListState& list = Results.List;
  if (list.CurRow < list.LastRow) {
    list.CurRow += 1;
  } else if (from == RowDownFrom::PageFilling) {
    PageFull();
  } else {
    list.CurRow = kFirstResultRow;
  }
}

void RowUp() {
  ListState& list = Results.List;
  if (list.CurRow > kFirstResultRow) {
    list.CurRow -= 1;
  } else {
    list.CurRow = list.LastRow;
  }
}

void PageFull() {
  ListState& list = Results.List;
  list.LastRow = list.CurRow;
  list.PageRows = list.FillRow;
  ShowHeader(layout::kFullPageHeaderRow);
  list.CurRow = kFirstResultRow;
  DrawRowLit(list.CurRow);
  ListKeys();
  list.CurRow = kFirstResultRow;
}

void ListKeys() {
  for (;;) {
    uint8_t keyChar = 0;
    uint8_t keyScan = 0;
    ReadKeyPair(keyChar, keyScan);
    if (keyChar == kKeyEnter) break;
    if (keyChar == kKeyEsc) EndListWithEsc();
    if (keyChar == 0) DispatchExtendedKey(keyScan);
  }
  Results.List.FillRow = 3;
}
