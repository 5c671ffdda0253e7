// The error line: the message text of a DOS or toolkit error code.
#pragma once

#include <cstdint>
#include <string>

// The message for `code`: the 37-character DOS texts, the 53-character
// ERR400 text, or "DOS<code> Unknown Error           " for any other code.
std::string ErrorText(int16_t code);

// Writes ErrorText(code) at (col, row) in `fore` on `back` through
// ConsoleOut; `beep` 1 sounds ErrorBeep first.  Hides the cursor.
void ShowErrorLine(int16_t code, uint16_t col, uint16_t row, uint16_t back, uint16_t fore, uint16_t beep);
