// Repositioning the view: every move rereads the file from its start.
#include "browser/moves.h"

#include <cstdint>

#include "browser/page.h"
#include "browser/state.h"
#include "platform/dos.h"

namespace {

// Passes over all but the last of `count` lines in one scan of the file's
// buffer and returns how many it passed; the caller reads the last one with
// SkipLine, so that LineText holds it as a line-by-line skip leaves it.
int64_t SkipLinesInBulk(int64_t count) {
  if (count <= 1) return 0;
  const int64_t skipped = TextSkipLines(Browser.BrowseFile, count - 1);
  IoCheck();
  return skipped;
}

// Skips lines until SkipCount reaches LinesRead (or the text ends: past the
// end a skip changes nothing).
void SkipToLinesRead() {
  Browser.SkipCount = SkipLinesInBulk(Browser.LinesRead);
  while (Browser.SkipCount < Browser.LinesRead && !Browser.AtEnd) {
    SkipLine();
    ++Browser.SkipCount;
  }
}

// PgUp and Home count the page they show from two below the page on view, so
// that showing it leaves the label one lower.  It never goes below 0: every
// numbered page adds one while reading at most 21 lines, so PageNo is at
// least LinesRead / 21 rounded up, which is 2 or more whenever PgUp acts
// (LinesRead above 21), and Home sets 2 first.
void TakeTwoPagesBack() { Browser.PageNo -= 2; }

void ClearEnd() {
  Browser.AtEnd = false;
  Browser.TailBlanked = false;
}

// The lines of the text, counted by reading it to its end.
int64_t CountLines() {
  const int64_t count = TextSkipLines(Browser.BrowseFile, INT64_MAX);
  IoCheck();
  return count;
}

}  // namespace

void ReopenBrowseFile() {
  TextClose(Browser.BrowseFile);
  IoCheck();
  TextOpenRead(Browser.BrowseFile);
  IoCheck();
}

void GoTop() {
  ReopenBrowseFile();
  Browser.LinesRead = 0;
  Browser.SkipCount = 0;
  TakeTwoPagesBack();
  ClearEnd();
  RunPageLoop(PageKind::Numbered);
}

void GoPrevPage() {
  ReopenBrowseFile();
  ClearEnd();
  SkipToLinesRead();
  TakeTwoPagesBack();
  RunPageLoop(PageKind::Numbered);
}

void RedrawPage() {
  ReopenBrowseFile();
  ClearEnd();
  if (Browser.LinesRead > 0)
    SkipToLinesRead();
  else
    Browser.LinesRead = Browser.SkipCount = 0;
  RunPageLoop(PageKind::Plain);
}

void GoEnd() {
  if (Browser.AtEnd) return;
  ReopenBrowseFile();
  const int64_t lines = CountLines();
  ReopenBrowseFile();
  Browser.PageNo = lines / kPageLines;
  const int64_t first = lines - kPageLines;
  if (first > 0) {
    for (int64_t i = SkipLinesInBulk(first); i < first; ++i) SkipLine();
    Browser.LinesRead = first;
  } else {
    Browser.LinesRead = 0;
  }
  RunPageLoop(PageKind::Numbered);
}
