// The directory tree: paths gathered during the scan, sorted stably once.
#include "tree/dir_tree.h"

#include <algorithm>

void ClearDirTree(DirPathTree& tree) {
  tree.Paths.clear();
  tree.Sorted = true;
}

void InsertDir(DirPathTree& tree, std::string_view path) {
  tree.Paths.emplace_back(path);  // whole: see JoinPath
  std::size_t n = tree.Paths.size();
  if (n >= 2 && tree.Paths[n - 1] < tree.Paths[n - 2]) tree.Sorted = false;
}

const std::vector<std::string>& WalkOrder(DirPathTree& tree) {
  if (!tree.Sorted) {
    // std::string compares as unsigned bytes (char_traits<char>::lt), the
    // shorter first when one is a prefix of the other; stable keeps equal
    // paths in insertion order.
    std::stable_sort(tree.Paths.begin(), tree.Paths.end());
    tree.Sorted = true;
  }
  return tree.Paths;
}
