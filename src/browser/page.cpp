// Lines, bands, the page label, the end marker and the page loop.
#include "browser/page.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "browser/state.h"
#include "browser/text_form.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/text_codes.h"

namespace {


// The rulers of bands 1 to 4.
constexpr std::string_view kRulers[4] = {
    "1234567890...15...20...25...30...35...40...45...50...55...60...65...70...75...80",
    "80..85...90...95..100..105..110..115..120..125..130..135..140..145..150..155.160",
    "160..+...170...+...180...+...190...+...200...+...210...+...220...+...230...+.240",
    "240..+...250...+                                                                ",
};
static_assert(kRulers[0].size() == 80 && kRulers[1].size() == 80 && kRulers[2].size() == 80 &&
              kRulers[3].size() == 80);

constexpr std::string_view kBlankRow =
    "                                                                                ";
static_assert(kBlankRow.size() == 80);

// Two characters of code 26 (right-arrow glyphs) and 78 blanks.
constexpr std::string_view kEndMarker =
    "\x1A\x1A                                                                              ";
static_assert(kEndMarker.size() == 80);

// Characters from `pos` (1-based) on, at most `count`; empty when the line is
// shorter than `pos`.
void CutBand(std::string& band, const std::string& line, std::size_t pos, std::size_t count) {
  if (line.size() < pos)
    band.clear();
  else
    band.assign(line, pos - 1, count);
}

void CutBands() {
  const std::string& line = LineCharacters();
  CutBand(Browser.Band1, line, 1, 80);
  CutBand(Browser.Band2, line, 80, 80);
  CutBand(Browser.Band3, line, 160, 80);
  CutBand(Browser.Band4, line, 240, 15);
}

// The page number starts at column 75, at least 3 wide; a longer one runs
// on to the right, over columns "Page    " does not cover.
constexpr int kPageNoCol = 75;
constexpr int kPageNoWidth = 3;

// After the number was written: blanks over what a longer number written
// before left to the right of it (PgUp from page 1000 reads "Page 999", not
// "Page 9990"), no further than the end of row 1.
void ClearLongerPageNo() {
  const int width = std::max<int>(kPageNoWidth, static_cast<int>(std::to_string(Browser.PageNo).size()));
  const int end = std::min(kPageNoCol + width, kScreenCols + 1);
  const int oldEnd = std::min(kPageNoCol + Browser.PageNoWidth, kScreenCols + 1);
  if (oldEnd > end) ConWrite(std::string(static_cast<std::size_t>(oldEnd - end), ' '));
  Browser.PageNoWidth = width;
}

const std::string& BandText() {
  if (Browser.ShowBand1) return Browser.Band1;
  if (Browser.ShowBand2) return Browser.Band2;
  if (Browser.ShowBand3) return Browser.Band3;
  return Browser.Band4;
}

// The end test and the line read shared by ReadTextLine and SkipLine; false
// at the end of the text.
bool ReadNextLine() {
  const bool ended = TextAtEnd(Browser.BrowseFile);
  IoCheck();
  if (ended) {
    Browser.AtEnd = true;
    return false;
  }
  TextReadLineInto(Browser.BrowseFile, Browser.LineText, LineKeep());
  IoCheck();
  return true;
}

}  // namespace

int BandOnView() {
  if (Browser.ShowBand1) return 1;
  if (Browser.ShowBand2) return 2;
  if (Browser.ShowBand3) return 3;
  return 4;
}

void SetBandOnView(int band) {
  Browser.ShowBand1 = band == 1;
  Browser.ShowBand2 = band == 2;
  Browser.ShowBand3 = band == 3;
  Browser.ShowBand4 = band == 4;
}

void ShowRulers() {
  SetBackColor(kRed);
  SetForeColor(kWhite);
  MoveCursor(1, 2);
  ConWrite(kRulers[BandOnView() - 1]);
  MoveCursor(1, 24);
  ConWrite(kRulers[BandOnView() - 1]);
}

void ReadTextLine() {
  if (ReadNextLine()) ++Browser.LinesRead;
}

void SkipLine() { ReadNextLine(); }

bool ShowLine(PageKind kind) {
  ReadTextLine();
  CutBands();
  SetBackColor(kBlue);
  SetForeColor(kWhite);
  MoveCursor(Browser.TextCol, Browser.TextRow);
  ConWrite(kBlankRow);
  MoveCursor(Browser.TextCol, Browser.TextRow);
  ConWrite(BandText());
  if (Browser.TextRow != kLastTextRow) {
    ++Browser.TextRow;
    return false;
  }
  SetBackColor(kBlue);
  SetForeColor(kBlue);
  if (kind == PageKind::Numbered) ShowPageNo();
  Browser.TextRow = kFirstTextRow;
  return true;
}

void ShowPageNo() {
  SetBackColor(kBlack);
  SetForeColor(kLightGrey);
  MoveCursor(70, 1);
  ConWrite("Page    ");
  SetForeColor(kWhite);
  ++Browser.PageNo;
  MoveCursor(kPageNoCol, 1);
  ConWriteInt(Browser.PageNo, kPageNoWidth);
  ClearLongerPageNo();
}

void MarkEnd() {
  if (Browser.TailBlanked) return;
  Browser.TailBlanked = true;
  if (Browser.TextRow <= kFirstTextRow) {
    // The repeated line went to row 23 and the row wrapped.
    MoveCursor(Browser.TextCol, kLastTextRow);
    ConWrite(kEndMarker);
    Browser.TextRow = kFirstTextRow;
    return;
  }
  MoveCursor(Browser.TextCol, Browser.TextRow - 1);
  ConWrite(kEndMarker);
  for (int row = Browser.TextRow; row <= kLastTextRow; ++row) {
    MoveCursor(Browser.TextCol, row);
    ConWrite(kBlankRow);
  }
  Browser.TextRow = kFirstTextRow;
  if (Browser.LinesRead == kPageLines) Browser.LinesRead = kPageLines + 1;
}

void RunPageLoop(PageKind kind) {
  int shown = 0;
  bool wrapped = false;
  do {
    wrapped = ShowLine(kind);
    ++shown;
    if (Browser.AtEnd) MarkEnd();
  } while (shown < kPageLines && !Browser.AtEnd);
  // The label advances when row 23 is written; a page that the end of the
  // text stops short of row 23 is a page all the same.
  if (kind == PageKind::Numbered && !wrapped) ShowPageNo();
}
