// The directory tree's run state: the tree of directory paths, the directory
// being searched, the current match, and what the search needs of the run.
#pragma once

#include <string>

#include "platform/dos.h"
#include "tree/dir_tree.h"
#include "tree/found_entry.h"

struct TreeState {
  // Every directory path the drive scan found (BuildTree empties it first),
  // and how many it has found so far, roots included (the progress count).
  DirPathTree DirTree;
  long long DirsFound = 0;
  // The directory being searched, and its find pattern (JoinPath(Dir, Pattern)).
  std::string Dir;
  std::string SearchSpec;
  // The match being handled, overwritten for every match.
  FoundEntry Found;

  // Set by the run before the search: the file pattern, and where matches go.
  // With ReportMode, EmitEntry writes report lines to *Report (which the run
  // has created); without it, matches go to the results screen.
  std::string Pattern;
  bool ReportMode = false;
  TextFile* Report = nullptr;
  // With ListMode (and not ReportMode), EmitEntry writes the host path of
  // each match to *List (created by the run), followed by ListEnd, in the
  // printable form when ListPrintable, and counts it in Listed.  With line
  // ends a path holding a line end is left out and named at the end (still
  // counted: it matched).
  bool ListMode = false;
  TextFile* List = nullptr;
  char ListEnd = '\n';
  bool ListPrintable = false;
  long long Listed = 0;
};

extern TreeState Tree;
