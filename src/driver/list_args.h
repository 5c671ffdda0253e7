// The command line of a host path listing:
//   mrv --list [-0] PATTERN [OPTION-A]
#pragma once

#include <string>
#include <vector>

struct ListRequest {
  bool listing = false;  // the words ask for a listing (or misuse its options)
  bool nulEnds = false;  // -0 / --null: each path ends with NUL, not a line end
  std::string pattern;
  std::string optionA;   // empty: the current drive
  std::string error;     // bad usage: a one-line message ("mrv: ..."); else empty
};

// Reads the process arguments (without the program's name).  The words ask
// for a listing when one of them, before a "--", is --list, --null or a
// cluster of the short options -l and -0 ("-l", "-0", "-l0").  Then every
// such word is an option wherever it stands, "--" ends the options, and the
// other words are the pattern and at most one drive option, each a single
// word (no blank or control code).  Bad usage: no --list (only -0), another
// word starting with "-", no pattern, more than two words, a word that is
// not one.  Words that ask for no listing give listing = false and nothing
// else: the run goes on as a DOS run.
ListRequest ReadListRequest(const std::vector<std::string>& args);
