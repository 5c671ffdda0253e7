// The directory tree's walk order.
#include "tree/dir_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Walk(const std::vector<std::string>& inserted) {
  DirPathTree tree;
  for (const std::string& path : inserted) InsertDir(tree, path);
  return WalkOrder(tree);
}

TEST(DirTree, EmptyTreeWalksNothing) {
  DirPathTree tree;
  EXPECT_TRUE(WalkOrder(tree).empty());
  InsertDir(tree, "C:\\");
  ClearDirTree(tree);
  EXPECT_TRUE(WalkOrder(tree).empty());
}

TEST(DirTree, SiblingsSortBetweenADirectoryAndItsSubdirectories) {
  // '-' (45) and 'B' (66) sort before '\' (92).
  const std::vector<std::string> expected = {"C:\\A", "C:\\A-B", "C:\\AB", "C:\\A\\B"};
  std::vector<std::string> order = {"C:\\A", "C:\\AB", "C:\\A\\B", "C:\\A-B"};
  std::sort(order.begin(), order.end());
  do {
    EXPECT_EQ(Walk(order), expected) << "inserted " << order[0] << " " << order[1] << " " << order[2] << " "
                                     << order[3];
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(DirTree, RootsDrivesAndCase) {
  EXPECT_EQ(Walk({"d:\\X", "D:\\A", "C:\\ZZ", "c:\\", "C:\\", "D:\\", "C:\\A"}),
            (std::vector<std::string>{"C:\\", "C:\\A", "C:\\ZZ", "D:\\", "D:\\A", "c:\\", "d:\\X"}));
}

TEST(DirTree, BytesAbove127SortAfterAscii) {
  // Unsigned comparison: code 0x81 comes after 'Z', not before 'A'.
  EXPECT_EQ(Walk({"C:\\\x81", "C:\\Z", "C:\\A"}), (std::vector<std::string>{"C:\\A", "C:\\Z", "C:\\\x81"}));
}

TEST(DirTree, EqualPathsAreWalkedEachTimeNextToEachOther) {
  // A drive scanned twice inserts every path twice, one whole scan after the other.
  EXPECT_EQ(Walk({"C:\\B", "C:\\A", "C:\\", "C:\\B", "C:\\A", "C:\\"}),
            (std::vector<std::string>{"C:\\", "C:\\", "C:\\A", "C:\\A", "C:\\B", "C:\\B"}));
}

TEST(DirTree, LongChainsInEitherOrder) {
  // Ascending and descending input (the worst case of an unbalanced tree)
  // come out ascending, however many paths there are.
  constexpr int kCount = 200000;
  std::vector<std::string> ascending;
  for (int i = 0; i < kCount; ++i) {
    char path[32];
    std::snprintf(path, sizeof path, "C:\\D%07d", i);
    ascending.emplace_back(path);
  }
  EXPECT_EQ(Walk(ascending), ascending);
  std::vector<std::string> descending(ascending.rbegin(), ascending.rend());
  EXPECT_EQ(Walk(descending), ascending);
}

TEST(DirTree, PathsAreKeptWholePast255Characters) {
  // Cut at 255, the path would name another directory.
  std::string longPath = "C:\\" + std::string(300, 'A');
  std::vector<std::string> walked = Walk({longPath});
  ASSERT_EQ(walked.size(), 1u);
  EXPECT_EQ(walked[0], longPath);
}

}  // namespace
