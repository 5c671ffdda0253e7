// The directory search: every directory of the tree, in path order, searched
// for the run's pattern; each match formatted and passed on.
#pragma once

#include "platform/dos.h"
#include "tree/dir_tree.h"

// The status text written on row 25 before each directory of the tree is
// searched, in both output modes.
inline constexpr const char* kSearchingText = "Searching .....                ";

// Tells the DOS services, before the drive scan, which finds SearchTree
// will make (Tree.Pattern, every entry): a hint for speed, nothing else.
void ExpectTreeSearch();

// Searches every directory of `tree` in walk order: the status text on row 25
// (blinking white on black), then Tree.Dir := the path, Tree.SearchSpec :=
// JoinPath(Dir, Pattern), SearchDir.
void SearchTree(DirPathTree& tree);

// Lists the matches of Tree.SearchSpec (attribute mask 63): every entry
// that is not "." or ".." and has a size above 0 goes to EmitEntry, in the
// order the file system returns them.  A find that fails lists nothing.
void SearchDir();

// Formats the entry just found into Tree.Found and passes it on: a report
// line to *Tree.Report (then the run-time I/O check) in report mode, its
// host path to *Tree.List in list mode (an entry gone since the find is
// passed over; with line ends, a path holding LF or CR is not written but
// named in an end note, and the result marked incomplete), else
// AddResultRow.
void EmitEntry(const DirEntryRec& rec);
