// The pages handed over in a run, kept so that the user can page back to
// them: compact records of their rows, not screen text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

// A text of at most N characters held in place, with no heap block.
template <std::size_t N>
struct FixedText {
  uint8_t size = 0;
  char text[N] = {};
};

// One row of a kept page: the fields of its ResultRow at their widths (the
// row table never holds longer ones) and its whole directory as an index
// into PageHistory::Dirs.
struct KeptRow {
  uint32_t dir = 0;
  FixedText<8> name;
  FixedText<3> ext;
  FixedText<12> size;
  FixedText<8> date;
  FixedText<5> time;
  char mark = '*';
};

// Every page handed over, in order: page p holds rows 17p to 17p + 16 of
// Rows (the final page fewer).  A deque grows block by block, so keeping
// 100,000 rows never copies them all at once.
struct PageHistory {
  std::deque<KeptRow> Rows;
  // The directories of the rows, each kept once for a run of rows in it
  // (the search hands out a directory's matches one after another).
  std::deque<std::string> Dirs;
  uint32_t Pages = 0;   // pages handed over
  uint32_t OnView = 0;  // the page on the screen, 0 the first
};
