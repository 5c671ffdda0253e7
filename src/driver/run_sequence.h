// The run sequence from the binding of the console output to the end of the
// run.  Ends every run through EndProgram (and so never returns).
#pragma once

#include <string_view>

inline constexpr std::string_view kPromptText = "MRVLD01r Enter FileName and Ext. to be located : ";
inline constexpr std::string_view kOptionBRefusedText = "Valid option is [/D] or [\\D]  -  MORVAL Terminated";
inline constexpr std::string_view kBuildingText = "Building Directory Tree ....";
inline constexpr std::string_view kNoMatchText = "No suitable files matched your search parameters";

// True when option B is one of "/D", "\D", "/d", "\d".
bool IsReportOption(std::string_view option);

// False only for a report run: a pattern given on the command line, not
// "?", and an accepted option B.  Every other run draws (screen, prompt,
// help page, refusal).  Call after DosStart.
bool RunNeedsScreen();

// The whole run after start-up (DosStart, ConsoleOpen and the heap guard are
// the caller's): pattern, help page, option B, report file or first screen,
// option A defaults, the search and the end of the run with its exit code.
// Expects Run, Tree and Results at their start values.
[[noreturn]] void RunSequence();
