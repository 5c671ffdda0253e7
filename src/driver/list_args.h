// The command line: the words that answer at once (--help, --version), a
// word that looks like an option of ours and is none, and a host path
// listing:
//   mrv --list [-0] PATTERN [OPTION-A]
#pragma once

#include <string>
#include <vector>

// What the words ask for before anything is searched.
enum class CommandAnswer {
  None,     // a run: a DOS run or a listing, as `listing` says
  Usage,    // --help or -h: the usage text, exit code 0
  Version,  // --version: the version, exit code 0
};

struct ListRequest {
  CommandAnswer answer = CommandAnswer::None;
  bool listing = false;  // the words ask for a listing (or misuse its options)
  bool nulEnds = false;  // -0 / --null: each path ends with NUL, not a line end
  std::string pattern;
  std::string optionA;   // empty: the current drive
  std::string error;     // bad usage: a one-line message ("mrv: ..."); else empty
};

// Reads the process arguments (without the program's name).
// --help, -h and --version answer wherever they stand before a "--" (the
// first of them wins), whatever else the words hold.  Else a first word that
// starts with "--" and is no option of ours (--list, --null, "--") is bad
// usage.  Else the words ask for a listing when one of them, before a "--",
// is --list, --null or a cluster of the short options -l and -0 ("-l", "-0",
// "-l0").  Then every such word is an option wherever it stands, "--" ends
// the options, and the other words are the pattern and at most one drive
// option, each a single word (no blank or control code).  Bad usage of a
// listing: no --list (only -0), another word starting with "-", no pattern,
// more than two words, a word that is not one.  Words that ask for none of
// this give answer None, listing false and nothing else: the run goes on as a
// DOS run.  Every error message names the word in the printable form and
// points to --help.
ListRequest ReadListRequest(const std::vector<std::string>& args);
