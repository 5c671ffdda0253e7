// The row table and the drawing of result rows: reset values, a new match
// put on the screen and stored, the plain and highlighted forms, the blank
// tail under the final page, and a whole page drawn again.
#include <algorithm>
#include <string>

#include "platform/console.h"
#include "results/key_box.h"
#include "results/layout.h"
#include "results/results.h"
#include "toolkit/bounded.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"

using namespace layout;

ResultsState Results;

namespace {

// The segments of a row in the given colours, in the order the screen has
// always drawn them: blanks under the directory, the directory as far as it
// is shown, the name template, blanks under the size, then the fields.
void DrawRowSegments(uint16_t row, uint16_t back, uint16_t fore) {
  const ResultRow& r = Results.ResultRows[row];
  WriteAt(kDirCol, row, back, fore, std::string(26, ' '));
  WriteAt(kDirCol, row, back, fore, ShownDir(r));
  WriteAt(kNameCol, row, back, fore, kNameTemplate);
  WriteAt(kSizeCol, row, back, fore, std::string(10, ' '));
  WriteAt(kNameCol, row, back, fore, r.Name);
  WriteAt(kExtCol, row, back, fore, r.Ext);
  WriteAt(kSizeCol, row, back, fore, r.Size);
  WriteAt(kDateCol, row, back, fore, r.Date);
  WriteAt(kTimeCol, row, back, fore, r.Time);
}

// A newly found match: the whole row blanked, then its fields in light grey.
void DrawFoundRow(uint16_t row, const ResultRow& r) {
  WriteAtPadded(1, row, kBlack, kBlack, "", 80);
  WriteAt(kDirCol, row, kBlack, kLightGrey, ShownDir(r));
  WriteAt(kNameCol, row, kBlack, kLightGrey, kNameTemplate);
  WriteAt(kNameCol, row, kBlack, kLightGrey, r.Name);
  WriteAt(kExtCol, row, kBlack, kLightGrey, r.Ext);
  WriteAt(kSizeCol, row, kBlack, kLightGrey, PadLeft(r.Size, kSizeWidth, " "));
  WriteAt(kDateCol, row, kBlack, kLightGrey, r.Date);
  WriteAt(kTimeCol, row, kBlack, kLightGrey, r.Time);
}

// Rows headerRow + 1 to 21 blanked in black on black, each as 80 blanks
// and a line end to the standard output; none when headerRow is 21 or more.
void BlankRowsBelow(int headerRow) {
  const std::string blanks(80, ' ');
  for (int row = headerRow + 1; row <= kFullPageHeaderRow; ++row) {
    MoveCursor(1, row);
    SetForeColor(kBlack);
    SetBackColor(kBlack);
    ConWrite(blanks);
    ConWrite("\r\n");
  }
}

}  // namespace

void ResetRows() {
  for (int row = kFirstResultRow; row <= kLastResultRow; ++row) {
    ResultRow& r = Results.ResultRows[row];
    r.Dir = std::string(63, '0');
    r.Name = "00000000";
    r.Ext = "000";
    r.Size = "000000000000";
    r.Date = "00-00-00";
    r.Time = "00:00";
    r.Mark.assign(1, kListedMark);
  }
}

void DrawRowPlain(uint16_t row) {
  if (!IsResultRow(row)) return;
  DrawRowSegments(row, kBlack, kLightGrey);
  CursorOff();
}

void DrawRowLit(uint16_t row) {
  if (!IsResultRow(row)) return;
  DrawRowSegments(row, kCyan, kWhite);
  BlankStatusRow();
  CursorOff();
}

void DrawRowFresh(uint16_t row) {
  if (IsResultRow(row)) DrawFoundRow(row, Results.ResultRows[row]);
}

void AddResultRow(const FoundEntry& entry) {
  ListState& list = Results.List;
  ResultRow found;
  found.Dir = entry.Dir;  // whole, never cut: the actions need the real directory
  found.Name = Bound(entry.Name, 8);
  found.Ext = Bound(entry.Ext, 3);
  found.Size = Bound(PadLeft(entry.Size, kSizeWidth, " "), kSizeWidth);
  found.Date = Bound(entry.Date, 8);
  found.Time = Bound(entry.Time, 5);
  found.Mark.assign(1, kListedMark);

  // Drawn on CurRow, stored at FillRow + 1: while a page fills these are the
  // same row.  Neither can leave rows 4 to 20 while the paging runs; the
  // check only keeps a broken caller from writing past the table.
  if (!IsResultRow(list.CurRow) || !IsResultRow(list.FillRow + 1)) return;
  DrawFoundRow(list.CurRow, found);
  list.FillRow += 1;
  list.LastFilledRow = list.FillRow;
  Results.ResultRows[list.FillRow] = found;
  list.MatchCount += 1;
  RowDown(RowDownFrom::PageFilling);
}

void BlankTail() {
  ListState& list = Results.List;
  list.LastRow = list.CurRow - 1;
  BlankRowsBelow(list.LastFilledRow + 1);
  list.ListEnded = true;
}

void DrawPage(uint16_t litRow) {
  const ListState& list = Results.List;
  const bool finalPage = list.PageRows < kLastResultRow;
  ShowTitle();
  ShowHeader(kHeaderRow);
  const int lastRow = std::min<int>(list.PageRows, kLastResultRow);
  for (int row = kFirstResultRow; row <= lastRow; ++row) DrawRowFresh(row);
  ShowHeader(finalPage ? list.PageRows + 1 : kFullPageHeaderRow);
  if (finalPage) BlankRowsBelow(list.PageRows + 1);
  DrawRowLit(litRow);
  ShowKeyBar();
  Results.List.CurRow = litRow;
}
