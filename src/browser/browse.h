// The file browser: a read-only viewer of one text file, 21 lines a page in
// four bands of 80 columns.  A file written in UTF-8 is shown one character
// a cell (see text_form.h), any other byte for byte.
#pragma once

#include <cstdint>
#include <string_view>

// Shows the file until Esc and returns 0 with the screen cleared to black and
// the cursor at (1,1).  2 for an empty name or one beginning with a control
// character; otherwise the code with which opening failed (nothing drawn).
int16_t Browse(std::string_view name);
