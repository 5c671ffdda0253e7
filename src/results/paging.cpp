// Paging and the key loop of the results list: the highlight moves, a full
// page is handed to the user from inside the search and the final page after
// it (both by one routine), pages already handed over are brought back, and
// the command keys go to the file actions.
#include <cstdint>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/text_codes.h"
#include "results/key_box.h"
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

// Brings back kept page `page`, drawn whole with row 4 lit; the page on
// view keeps what was done on it.  Nothing happens for the page on view or
// one that was never handed over.
void TurnToPage(uint32_t page) {
  const PageHistory& history = Results.History;
  if (page == history.OnView || page >= history.Pages) return;
  SavePageOnView();
  LoadKeptPage(page);
  DrawPage(kFirstResultRow);
}

// The page after the one on view, when there is one handed over already.
bool TurnToNextPage() {
  const PageHistory& history = Results.History;
  if (history.OnView + 1 >= history.Pages) return false;
  TurnToPage(history.OnView + 1);
  return true;
}

void TurnToPreviousPage() {
  if (Results.History.OnView > 0) TurnToPage(Results.History.OnView - 1);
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
    case kScanF5: ShowHostPath(row); break;
    case kScanPgUp: TurnToPreviousPage(); break;
    case kScanHome: TurnToPage(0); break;
    case kScanPgDn: TurnToNextPage(); break;
    case kScanEnd: TurnToPage(Results.History.Pages - 1); break;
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

void OpenPage(PageEnd end) {
  ListState& list = Results.List;
  list.PageRows = list.FillRow;
  if (end == PageEnd::Full) {
    list.LastRow = list.CurRow;
    ShowHeader(layout::kFullPageHeaderRow);
  } else {
    ShowHeader(list.CurRow);
    BlankTail();
  }
  KeepPage();
  list.CurRow = kFirstResultRow;
  DrawRowLit(list.CurRow);
  if (end == PageEnd::Final) ShowKeyBar();
}

void PageFull() {
  OpenPage(PageEnd::Full);
  ListKeys();
  Results.List.CurRow = kFirstResultRow;
}

bool ListKey(uint8_t keyChar, uint8_t keyScan) {
  // A host path shown by F5 stands until this key, which then acts.
  if (Results.HostPathShown) {
    BlankStatusRow();
    Results.HostPathShown = false;
  }
  // Enter on a page brought back shows the next one; on the newest page it
  // ends the loop.
  if (keyChar == kKeyEnter) return TurnToNextPage();
  if (keyChar == kKeyEsc) EndListWithEsc();
  if (keyChar == 0) DispatchExtendedKey(keyScan);
  return true;
}

void ListKeys() {
  uint8_t keyChar = 0;
  uint8_t keyScan = 0;
  do {
    ReadKeyPair(keyChar, keyScan);
  } while (ListKey(keyChar, keyScan));
  // The search goes on and overwrites the row table: the page keeps what
  // was done on it.
  SavePageOnView();
  Results.List.FillRow = 3;
}
