// The sorted collection of directory paths that the drive scan fills and the
// search walks.  Paths come out in byte-wise ascending order (unsigned codes,
// a prefix before every longer path), equal paths in the order they went in.
//
// Paths are gathered in insertion order and sorted stably once, when the walk
// first asks for them: O(n log n) whatever order the file system returns, and
// no recursion, so any number of paths (a chain of any length) is fine.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct DirPathTree {
  std::vector<std::string> Paths;  // insertion order until sorted
  bool Sorted = true;              // Paths is in walk order
};

// Empties the tree.
void ClearDirTree(DirPathTree& tree);

// Adds a copy of `path` (whole: a path is never cut).  Running out of memory
// ends the program with run-time error 203 (the heap guard).
void InsertDir(DirPathTree& tree, std::string_view path);

// The paths in walk order.  Sorts once after insertions; the reference stays
// valid until the next InsertDir or ClearDirTree.
const std::vector<std::string>& WalkOrder(DirPathTree& tree);
