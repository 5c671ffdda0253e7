// The plain-text usage and version for --help and --version.
#pragma once

#include <string>

// A short usage page: the command lines (a DOS run and --list), the options,
// MRV_DRIVES and MRV_THREADS, quoting the pattern for the shell, an xargs
// example, the list's keys, the notes on standard error, the exit codes.  Ends with a line
// end.
std::string UsageText();

// "MORVAL (mrv) version " with the project's release number, and a line end.
std::string VersionText();
