// The help page shown for the pattern "?".
#pragma once

#include <string_view>

// The program's identification line on the page: name, version and a notice
// of rights, exactly 49 characters.
inline constexpr std::string_view kIdentificationLine = "MORVAL Version 2.1 - (C) Copyright MORVAL Authors";
static_assert(kIdentificationLine.size() == 49);

// Draws the page (blue screen, light grey sheet with a black shadow, the
// command-line explanation), leaves the cursor at column 1 of row 24 and ends
// the program with exit code 0.  Never returns.
[[noreturn]] void ShowHelp();
