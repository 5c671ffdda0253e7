// The directory search and the hand-over of each match.
#include "tree/dir_search.h"

#include <string>
#include <string_view>

#include "platform/dos.h"
#include "results/results.h"
#include "toolkit/bounded.h"
#include "toolkit/screen.h"
#include "tree/entry_format.h"
#include "tree/tree_state.h"

namespace {
constexpr uint16_t kSearchMask = 63;  // every entry: hidden, system, label, directories

bool HoldsLineEnd(std::string_view path) { return path.find_first_of("\n\r") != std::string_view::npos; }

// The host path of the entry, from its DOS path whole (a path beyond 255
// characters is not cut: a cut one could name another file).  One a line, a
// path holding a line end would read as other paths: it is left out and
// named at the end, and the result is marked incomplete.
void ListHostPath(const DirEntryRec& rec) {
  std::string host = HostPathOfName(JoinPath(Tree.Dir, rec.name));
  if (host.empty()) {
    IoCode();  // gone since the find: there is nothing to name
    return;
  }
  ++Tree.Listed;
  if (Tree.ListEnd == '\n' && HoldsLineEnd(host)) {
    AddEndNote("mrv: " + Printable(host) + ": left out: the path holds a line end (-0 lists it)");
    MarkResultIncomplete();
    return;
  }
  if (Tree.ListPrintable) host = Printable(host);
  host += Tree.ListEnd;
  TextWrite(*Tree.List, host);
  IoCheck();
}
}  // namespace

void ExpectTreeSearch() { ExpectFinds(Tree.Pattern, kSearchMask); }

void SearchTree(DirPathTree& tree) {
  const std::vector<std::string>& paths = WalkOrder(tree);
  for (const std::string& path : paths) {
    WriteAt(1, 25, 0, 31, kSearchingText);
    Tree.Dir = path;
    Tree.SearchSpec = JoinPath(Tree.Dir, Tree.Pattern);
    SearchDir();
  }
}

void SearchDir() {
  DirEntryRec rec;
  FindFirstEntry(Tree.SearchSpec, kSearchMask, rec);
  while (FindStatus() == 0) {
    if (rec.size > 0 && rec.name != "." && rec.name != "..") EmitEntry(rec);
    FindNextEntry(rec);
  }
}

void EmitEntry(const DirEntryRec& rec) {
  if (Tree.ListMode && !Tree.ReportMode) return ListHostPath(rec);
  FormatEntry(Tree.Dir, rec, Tree.Found);
  if (Tree.ReportMode) {
    TextWrite(*Tree.Report, ReportLine(Tree.Found));
    TextWriteLineEnd(*Tree.Report);
    IoCheck();
  } else {
    AddResultRow(Tree.Found);
  }
}
