// The yes/no questions of the file actions, asked on the status row.
#pragma once

#include <cstdint>
#include <string_view>

// Writes `question` at column 14 of row 25 in yellow on black and, when
// `subject` is not empty, `subject` in white two blanks after it, cut from
// the left with "..." to end by column 79; sounds the error tone, shows the
// cursor one blank after the question (on the blank before the subject) and
// reads keys: true for Y or y, false for N, n or Esc; any other key sounds
// the tone and is read again.  The question stays on row 25 and the cursor
// stays shown.
bool AskYesNo(std::string_view question, std::string_view subject = {});
