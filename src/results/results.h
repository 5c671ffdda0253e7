// The results list: the screen of found files, its paging and key loop, and
// the file actions on the highlighted row.
#pragma once

#include <cstdint>
#include <cstddef>
#include <string>
#include <string_view>

#include "results/kept_pages.h"
#include "tree/found_entry.h"

// One listed file as texts.
struct ResultRow {
  std::string Dir;   // the whole directory (never cut); drawn as the screen allows
  std::string Name;  // 8
  std::string Ext;   // 3
  std::string Size;  // 12, right-justified
  std::string Date;  // 8 ("*Erased*" once erased)
  std::string Time;  // 5
  std::string Mark;  // "*" listed, "E" erased
};

// The counters of the list (unsigned 16-bit but ListEnded and MatchCount).
struct ListState {
  uint16_t CurRow = 4;
  uint16_t FillRow = 3;
  uint16_t LastFilledRow = 0;
  uint16_t LastRow = 20;
  // Only ever tested against 0 at the end of the run; 16 bits would come
  // back to 0 after 65,536 matches and lose the final page for the no-match
  // message, so it counts in 64 bits.
  uint64_t MatchCount = 0;
  uint16_t PageRows = 0;
  bool ListEnded = false;
};

// The result rows of the screen: 4 to 20, 17 a page.
inline constexpr int kFirstResultRow = 4;
inline constexpr int kLastResultRow = 20;

// True for the rows of the screen that hold results (4 to 20).
inline bool IsResultRow(int row) { return row >= kFirstResultRow && row <= kLastResultRow; }

// The state of the results list for the whole run.
struct ResultsState {
  ResultRow ResultRows[kLastResultRow + 1];  // entries 4 to 20 are used: the page on view
  ListState List;
  PageHistory History;         // every page handed over, for paging back
  bool HostPathShown = false;  // row 25 holds a host path that the next key clears
};

// The results list of the run: its row table and counters.
extern ResultsState Results;

// Rows 4 to 20 of ResultRows to their reset values ("0" texts, Mark "*").
void ResetRows();
// The function-key bar on rows 22 to 24; hides the cursor.
void ShowKeyBar();
// CurRow := 4, the key bar and the title line.
void ShowTitle();
// The column header on `row`, row 25 blanked in columns 1 to 79.
void ShowHeader(uint16_t row);
// Screen cleared, the closing banner on row 1, cursor at column 1 of row 2.
void ShowBanner();
// Draws ResultRows entry `row` plain / highlighted (the latter blanks row 25).
void DrawRowPlain(uint16_t row);
void DrawRowLit(uint16_t row);
// Shows the match on row CurRow, stores and counts it, and moves on; a full
// page runs the key loop from inside this call.
void AddResultRow(const FoundEntry& entry);
// Blanks the rows under the final page's header; sets LastRow and ListEnded.
void BlankTail();
// The page of the row table as it was handed over, with what was done on it
// since: title, header on row 3, rows 4 to PageRows as a new match is drawn,
// the header under them (row 21 under a full page) and the final page's
// blank tail, row `litRow` highlighted, the key bar.  CurRow := litRow.
void DrawPage(uint16_t litRow);
// The key loop on the page; returns on Enter on the newest page handed over
// (FillRow back to 3), ends the program with exit code 1 on Esc.  Down, Up,
// Alt-F1, Delete (the erase after a yes, for desktops that keep Alt-F1),
// F2, F3 and F4 act on CurRow, F5 shows its host path; PgUp, Home, PgDn and
// End (and Enter on a page brought back) bring back a page already handed
// over; every other key, and a paging key with no page to go to, is ignored
// without a tone.
void ListKeys();
// One key of the key loop, acted on as ListKeys tells; false for the Enter
// that ends the loop.
bool ListKey(uint8_t keyChar, uint8_t keyScan);
// How a page comes into the user's hands: full (its bottom row was just
// filled, the search waits) or final (the search has ended).
enum class PageEnd { Full, Final };
// Hands the page the search has filled to the user, as it then stands
// until the key loop: PageRows := FillRow; a full page gets LastRow 20 and
// the header on row 21, the final page the header on row CurRow (just below
// its last result) and BlankTail; the page is kept for paging back, CurRow
// := 4 and row 4 lit; the final page also draws the key bar.
void OpenPage(PageEnd end);

// Where a call of RowDown comes from: the page still filling (a match was just
// stored), or the page already in the user's hands (Down key, erase).
enum class RowDownFrom { PageFilling, UserMove };

// Moves CurRow one row down.  At LastRow a filling page is handed to the user
// (PageFull); a page in the user's hands wraps to row 4.
void RowDown(RowDownFrom from);
// Moves CurRow one row up, wrapping from row 4 to LastRow.
void RowUp();
// The bottom row has just been filled: OpenPage(Full), the key loop;
// afterwards CurRow is 4 for the next match.
void PageFull();

// The page history (PageHistory): the page of the row table (rows 4 to
// PageRows) kept as the newest page, which is on view.
void KeepPage();
// The rows of the page on view written back into its kept page, with what
// the file actions changed.
void SavePageOnView();
// Kept page `page` (0 the first) into the row table: PageRows and LastRow
// are its own, it is on view.  Nothing is drawn.
void LoadKeptPage(uint32_t page);

// The whole of `row` (80 columns) blanked, then ResultRows entry `row` drawn
// in light grey on black as a newly found match is drawn.
void DrawRowFresh(uint16_t row);

// The file named by a row: Dir, "" when Dir is longer than three
// characters, Name "." Ext with their fill blanks.  Never cut, so a long
// directory still names its own file.
std::string RowPath(const ResultRow& row);
// Dir followed by "" when Dir is longer than three characters.
std::string RowDirPrefix(const ResultRow& row);
// Dir as the row shows it in columns 3 to 29: whole up to 27 characters,
// else its drive, "..." and as much of its end as fits
// (C:\...\TF-PLU~1\REGIST~1.IO), so column 30 stays blank before the name.
std::string ShownDir(const ResultRow& row);
// `text` whole when it has at most `width` characters, else "..." and its
// last width - 3 characters.
std::string CutFromLeft(std::string_view text, std::size_t width);
// The host file the row names, whole, in its printable code page 437 form
// (PrintableCp437); empty, with the DOS code pending, when the row names no
// file.
std::string ShownHostPath(const ResultRow& row);
// Name and Ext without blanks, joined by "." (a name without extension ends
// in ".").
std::string DisplayName(const ResultRow& row);

// The file actions on the highlighted row (the key loop passes CurRow).
// Failures show their DOS error line on row 25 and the list goes on.
// Erases the file: key box flash, "*Erased*" in the date column, highlight on.
void EraseRow(uint16_t row);
// The erase of the Delete key: asks "Erase file [Y/N] ?" on row 25 first and
// erases only on Y or y; N, n or Esc blank row 25 and leave the file.  A row
// already erased shows code 2 without the question.
void EraseRowAsked(uint16_t row);
// Renames the file within its directory through a 13-cell field.
void RenameRow(uint16_t row);
// Copies the file to a typed name (relative to its directory unless it begins
// with a drive), asking before an existing file is overlaid.
void CopyRow(uint16_t row);
// Shows the file in the browser, then redraws the page as it was.
void BrowseRow(uint16_t row);
// Shows the host file of the row on row 25 in white (cut from the left with
// "..." past 79 columns) until the next key; a row erased, or one whose file
// is gone, shows its DOS error line instead.
void ShowHostPath(uint16_t row);
