// The drive scan: one find per directory, depth first, each directory
// inserted after everything below it.
#include "tree/drive_scan.h"

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/text_codes.h"
#include "toolkit/bounded.h"
#include "tree/tree_state.h"

namespace {
// The scan keeps directories only: the platform may pass over plain files
// without reading their size, as nothing can be found below a file.
constexpr uint16_t kScanMask = kFindDirectoriesOnly | kAttrDirectory;

// The progress count stands on row 25 from column 40, to the right of the
// scan's "Building Directory Tree ....", in white on black (on standard
// error in a run that draws nothing).  A host path listing shows none: its
// output may share the terminal.
constexpr CountPlace kCountPlace{40, 25, kWhite | (kBlack << 4), "mrv: directories found: "};

bool IsDotEntry(const std::string& name) { return name == "." || name == ".."; }

void CountFound() {
  ++Tree.DirsFound;
  if (!Tree.ListMode) ConsoleShowCount(Tree.DirsFound, kCountPlace);
}
}  // namespace

std::vector<std::string> DriveTexts(std::string_view option) {
  std::vector<std::string> drives;
  if (option.size() <= 1) {
    drives.emplace_back(option);
  } else if (option.size() <= 6) {
    for (char letter : option.substr(1)) drives.emplace_back(1, letter);
  }
  return drives;
}

void BuildTree(std::string_view option) {
  ClearDirTree(Tree.DirTree);
  Tree.DirsFound = 0;
  for (const std::string& drive : DriveTexts(option)) ScanRoot(drive + ":\\*.*", drive + ":\\");
  ConsoleEndCount();
}

void ScanRoot(std::string_view findPattern, std::string_view rootPath) {
  InsertDir(Tree.DirTree, rootPath);
  CountFound();
  ScanLevel(1, rootPath, findPattern);
}

void ScanLevel(int depth, std::string_view parent, std::string_view findPattern) {
  // Each level keeps its own search record: the find goes on with the next
  // entry after the levels below have been scanned.
  DirEntryRec rec;
  FindFirstEntry(findPattern, kScanMask, rec);
  while (FindStatus() == 0) {
    if (!IsDotEntry(rec.name) && rec.size <= 0) {
      std::string path = JoinPath(parent, rec.name);
      CountFound();
      if (depth < kMaxScanDepth) ScanLevel(depth + 1, path, JoinPath(path, "*.*"));
      InsertDir(Tree.DirTree, path);
    }
    FindNextEntry(rec);
  }
}
