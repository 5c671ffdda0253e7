// The browser's page: reading lines, drawing them in the band on view, the
// page label, the end marker and the loop that fills one page.
#pragma once

// Whether a page counts in the page label: the first page and the redraw
// after a band change do not (Plain); PgDn, PgUp, Home and End do (Numbered).
enum class PageKind { Plain, Numbered };

// The band on view, 1 to 4.
int BandOnView();
// Sets the flag of `band` (1-4) and clears the other three.
void SetBandOnView(int band);
// Colours white on red; the ruler of the band on view on rows 2 and 24.
void ShowRulers();

// Sets AtEnd when the text has ended (LineText keeps the previous line);
// otherwise reads the next line into LineText and counts it in LinesRead.
// A failing read ends the program with the run-time error report.
void ReadTextLine();
// The same as ReadTextLine without counting the line.
void SkipLine();

// Reads a line and writes it (the previous line again at the end of the
// text) in white on blue on TextRow, cleared to 80 blanks first.  Then moves
// TextRow on; after row 23 it sets blue on blue, in a numbered page advances
// the page label, and goes back to row 3.  Returns true on that wrap.
bool ShowLine(PageKind kind);

// Light grey "Page    " at (70,1), then PageNo + 1 in white right-aligned in 3
// columns at (75,1) (more digits run on to the right), and blanks over the
// digits a longer number left (PageNoWidth).  Leaves the colours white on
// black.
void ShowPageNo();

// Writes the end marker once per page (TailBlanked): on row 23 when the row
// wrapped, else on the row of the repeated line with blanks on every row
// below it, in the colours current.  TextRow back to 3; LinesRead 21 becomes
// 22 so that PgUp and Home lead back from a marker page of a 21-line file.
void MarkEnd();

// Shows up to 21 lines from row 3, stopping with the end marker at the end of
// the text.  A numbered page that the end cuts short before row 23 still
// advances the label by one.
void RunPageLoop(PageKind kind);
