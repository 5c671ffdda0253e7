// The browser's moves that reposition the view.  The file is read strictly
// forward: each of them closes it, opens it again and reads on from the top.
#pragma once

// Closes BrowseFile and opens it for reading again; a failure ends the
// program with the run-time error report.
void ReopenBrowseFile();

// The first page (lines 1 to 21), numbered one below the page on view.
void GoTop();
// The 21 lines after line LinesRead, numbered one below the page on view.
void GoPrevPage();
// The same lines again in the band now on view (LinesRead already lowered by
// 21); the page label stays.
void RedrawPage();
// The last 21 lines of the text, numbered N div 21 + 1 for N lines.  Nothing
// when the end of the text is on view.
void GoEnd();
