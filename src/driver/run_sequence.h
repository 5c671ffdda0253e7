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
// Each drive of option A that the search cannot use (not in MRV_DRIVES, its
// directory not there) is named on standard error at the end.  With
// Run.Listing: the pattern and option A from parameters 1 and 2, the search,
// the host path of each match to Run.ListOut (which the caller has bound);
// exit code 0 when something matched, else 1.  Expects Run, Tree and Results
// at their start values (but for the listing's fields).
[[noreturn]] void RunSequence();
