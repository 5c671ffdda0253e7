// The drive scan: turns the drive option into drive letters and fills
// Tree.DirTree with every directory reachable on those drives, down to
// twelve levels below each root, through directories that are neither
// hidden nor system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr int kMaxScanDepth = 12;

// The drive texts named by the option, by its length L: 0 or 1, the option
// itself; 2 to 6, each character from the second on (the first, "/" or "\",
// is not looked at); 7 or more, none.  No case change, no check, repeats kept.
std::vector<std::string> DriveTexts(std::string_view option);

// Empties Tree.DirTree and scans each drive of DriveTexts(option) in order.
// A drive that cannot be read contributes its root path only.
void BuildTree(std::string_view option);

// Inserts `rootPath` ("C:\") and scans the root's entries (depth 1) with the
// find pattern `findPattern` ("C:\*.*").
void ScanRoot(std::string_view findPattern, std::string_view rootPath);

// Scans the directory `parent` (depth - 1) with `findPattern`: every entry
// that is not "." or ".." and has size 0 becomes a path of depth `depth`,
// scanned below while depth is under 12, then inserted (after its subtree).
void ScanLevel(int depth, std::string_view parent, std::string_view findPattern);
