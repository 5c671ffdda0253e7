// The browser's two halves, which Browse runs one after the other: the start
// (up to the first page on the screen) and one turn of the key loop.  Tests
// call them to look at the screen between keys.
#pragma once

#include <cstdint>
#include <string_view>

// The start: border black, the name bound and the file opened, then the
// title, the band 1 rulers, the page label and the first page.  Returns 0
// with the first page shown; 2 for an empty name or one that begins with a
// control character; otherwise the code with which opening failed.  Nothing
// is drawn when the result is not 0.
int16_t StartBrowse(std::string_view name);

// Reads one key and does what it asks.  Returns false after Esc, with the
// file closed, the screen cleared to black and the cursor at (1,1).
bool BrowseKey();
