// The results list: the screen of found files, its paging and key loop, and
// the file actions on the highlighted row.
#pragma once

#include <cstdint>
#include <string>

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
  ResultRow ResultRows[kLastResultRow + 1];  // entries 4 to 20 are used
  ListState List;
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
// The key loop on the page; returns on Enter (FillRow back to 3), ends the
// program with exit code 1 on Esc.  Down, Up, Alt-F1, Delete (the erase
// after a yes, for desktops that keep Alt-F1), F2, F3 and F4 act on CurRow;
// every other key is ignored without a tone.
void ListKeys();

// Where a call of RowDown comes from: the page still filling (a match was just
// stored), or the page already in the user's hands (Down key, erase).
enum class RowDownFrom { PageFilling, UserMove };

// Moves CurRow one row down.  At LastRow a filling page is handed to the user
// (PageFull); a page in the user's hands wraps to row 4.
void RowDown(RowDownFrom from);
// Moves CurRow one row up, wrapping from row 4 to LastRow.
void RowUp();
// The bottom row has just been filled: header on row 21, row 4 highlighted,
// the key loop; afterwards CurRow is 4 for the next match.
void PageFull();

// The whole of `row` (80 columns) blanked, then ResultRows entry `row` drawn
// in light grey on black as a newly found match is drawn.
void DrawRowFresh(uint16_t row);

// The file named by a row: Dir, "" when Dir is longer than three
// characters, Name "." Ext with their fill blanks.  Never cut, so a long
// directory still names its own file.
std::string RowPath(const ResultRow& row);
// Dir followed by "" when Dir is longer than three characters.
std::string RowDirPrefix(const ResultRow& row);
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
