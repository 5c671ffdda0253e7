// The results list: the screen of found files, its paging and key loop, and
// the file actions on the highlighted row.
#pragma once

#include <cstdint>
#include <string>

#include "tree/found_entry.h"

// One listed file as texts.
struct ResultRow {
  std::string Dir;   // the whole directory (up to 255); drawn as the screen allows
  std::string Name;  // 8
  std::string Ext;   // 3
  std::string Size;  // 12, right-justified
  std::string Date;  // 8 ("*Erased*" once erased)
  std::string Time;  // 5
  std::string Mark;  // "*" listed, "E" erased
};

// The counters of the list (unsigned 16-bit but ListEnded).
struct ListState {
  uint16_t CurRow = 4;
  uint16_t FillRow = 3;
  uint16_t LastFilledRow = 0;
  uint16_t LastRow = 20;
  uint16_t MatchCount = 0;
  uint16_t PageRows = 0;
  bool ListEnded = false;
};

inline constexpr int kFirstResultRow = 4;
inline constexpr int kLastResultRow = 20;

struct ResultsState {
  ResultRow ResultRows[kLastResultRow + 1];  // entries 4 to 20 are used
  ListState List;
};

extern ResultsState Results;

// Rows 4 to 20 of ResultRows to their reset values.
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
// The key loop on the page; returns on Enter, ends the program on Esc.
void ListKeys();
