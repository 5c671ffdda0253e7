// The browser's state: the file on view, the last line read with its bands,
// where the next line goes and the counters of the view.  Kept between the
// browser's steps for as long as it runs (and, like the bands, between runs).
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos.h"

// Rows of the text, one page.
inline constexpr uint16_t kFirstTextRow = 3;
inline constexpr uint16_t kLastTextRow = 23;
inline constexpr int kPageLines = 21;

struct BrowserState {
  TextFile BrowseFile;   // the file on view
  // The last line read: at most 255 bytes, or for a UTF-8 text the bytes of
  // at most 255 characters.
  std::string LineText;
  // A UTF-8 text's LineText as the screen codes of its characters, one a
  // cell, at most 255 (see LineCharacters).
  std::string LineCells;
  // The file's text is taken as UTF-8 (see ChooseTextForm); decided once,
  // when the file is first opened.
  bool Utf8Text = false;

  // The four bands of LineText's characters, cut from them each time a line
  // is shown (ShowLine): skipped lines are never shown, so cutting them on
  // every read would only cost time.  What is drawn is the same.
  std::string Band1;  // characters 1 to 80
  std::string Band2;  // characters 80 to 159 (80 belongs to both bands)
  std::string Band3;  // characters 160 to 239
  std::string Band4;  // characters 240 to 254 (255 is never shown)

  uint16_t TextRow = kFirstTextRow;  // row the next line goes to, 3 to 23
  uint16_t TextCol = 1;              // column where lines start

  std::string BrowseName;       // the name passed to Browse, shown in the title
  uint8_t BrowseKeyChar = 0;    // first character of the last key
  uint8_t BrowseKeyScan = 0;    // scan code of an extended key, else 0

  // Page number on view.  Every page that a numbered page loop shows counts
  // one, also a page that the end of the text cuts short (see RunPageLoop),
  // so PgDn then PgUp comes back to the number shown before, and the label
  // never drops to 0.  Wide, like the line counters, so no file wraps it.
  int64_t PageNo = 0;
  // Columns the page number covered when last written (3 or more), so a
  // shorter one clears the digits it leaves; back to 3 with the title.
  int PageNoWidth = 3;
  // Number of the last line read by a counted read: the line on the lowest
  // text row of a full page.  64-bit: files of any length count right.
  int64_t LinesRead = 0;
  int64_t SkipCount = 0;  // lines skipped so far while repositioning

  bool AtEnd = false;        // a read found the end of the text
  bool TailBlanked = false;  // the end marker of this page has been drawn

  // The band on view: exactly one is set.
  bool ShowBand1 = true;
  bool ShowBand2 = false;
  bool ShowBand3 = false;
  bool ShowBand4 = false;

  int16_t OpenError = 0;  // result code of opening BrowseFile
};

// The browser of the run.
extern BrowserState Browser;
