// The drive scan on small fixture trees.
#include "tree/drive_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/search_fixture.h"
#include "tree/tree_state.h"

namespace {

using search_test::MakeFile;

// The option's length decides the result: none or one character is taken whole, two to six give
// one drive for each character after the first, and seven or more give no drives at all.
TEST(DriveTexts, TakenFromTheOptionByItsLength) {
  struct Case {
    const char* option;
    std::vector<std::string> drives;
  };
  const Case cases[] = {
      {"", {""}},
      {"D", {"D"}},
      {"/D", {"D"}},
      {"\\C", {"C"}},
      {"XCD", {"C", "D"}},  // the first character is not looked at
      {"/CDEFG", {"C", "D", "E", "F", "G"}},
      {"/CC", {"C", "C"}},
      {"/cd", {"c", "d"}},
      {"/CDEFGH", {}},
      {"/CDEFGHIJ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(DriveTexts(c.option), c.drives) << "option '" << c.option << "'";
}

class DriveScan : public search_test::SearchFixture {
 protected:
  // Call StartDos first, so that the drive letters are mapped. The result is read back from the
  // shared Tree.DirTree, and tests that scan several times expect each BuildTree to drop the paths
  // of the scan before.
  std::vector<std::string> Scan(const std::string& option) {
    BuildTree(option);
    return WalkOrder(Tree.DirTree);
  }
};

TEST_F(DriveScan, CollectsDirectoriesDownToDepthTwelve) {
  std::filesystem::path dir = root / "c";
  std::string dosPath = "C:";
  for (int depth = 1; depth <= 13; ++depth) {
    dir /= std::to_string(depth);
    dosPath += "\\" + std::to_string(depth);
  }
  // The loop leaves dir at depth 13, so two levels lie below the limit and neither may turn up.
  std::filesystem::create_directories(dir / "14");
  MakeFile(root / "c" / "1" / "DATA.TXT", 10);  // a file is no directory: not collected
  StartDos("C=c", "c");
  std::vector<std::string> paths = Scan("/C");
  ASSERT_EQ(paths.size(), 13u);  // the root and depths 1 to 12
  EXPECT_EQ(paths.front(), "C:\\");
  // Each path is a prefix of the next, so the deepest one sorts last. dosPath ends in "\13";
  // cutting at its last backslash leaves the path ending in "\12".
  EXPECT_EQ(paths.back(), dosPath.substr(0, dosPath.rfind('\\')));  // depth 12
  for (const std::string& path : paths) EXPECT_EQ(path.find("DATA"), std::string::npos) << path;
}

TEST_F(DriveScan, HiddenDirectoriesAreNotEntered) {
  std::filesystem::create_directories(root / "c" / ".secret" / "inner");
  std::filesystem::create_directories(root / "c" / "open" / "inner");
  StartDos("C=c", "c");
  // "inner" below ".secret" must be missing too, which shows that the scan does not descend there.
  EXPECT_EQ(Scan("/C"), (std::vector<std::string>{"C:\\", "C:\\OPEN", "C:\\OPEN\\INNER"}));
}

TEST_F(DriveScan, DrivesInTheirOrderRepeatsKeptMissingDrivesRootOnly) {
  std::filesystem::create_directories(root / "c" / "A");
  std::filesystem::create_directories(root / "d" / "B");
  StartDos("C=c;D=d", "c");
  // The walk sorts by path, so C comes before D although the option names D first.
  EXPECT_EQ(Scan("/DC"), (std::vector<std::string>{"C:\\", "C:\\A", "D:\\", "D:\\B"}));
  EXPECT_EQ(Scan("/CC"), (std::vector<std::string>{"C:\\", "C:\\", "C:\\A", "C:\\A"}));
  // E, F and G are not mapped by StartDos, yet each still adds its root.
  EXPECT_EQ(Scan("/CDEFG"), (std::vector<std::string>{"C:\\", "C:\\A", "D:\\", "D:\\B", "E:\\", "F:\\", "G:\\"}));
  EXPECT_TRUE(Scan("/CDEFGH").empty());
}

TEST_F(DriveScan, LowerCaseLettersBuildLowerCasePaths) {
  std::filesystem::create_directories(root / "c" / "A");
  StartDos("C=c", "c");
  EXPECT_EQ(Scan("/c"), (std::vector<std::string>{"c:\\", "c:\\A"}));
}

TEST_F(DriveScan, WideDirectoryInAnyOrder) {
  // A few hundred siblings, as a wide directory holds: all collected, sorted.
  for (int i = 0; i < 300; ++i) std::filesystem::create_directories(root / "c" / ("D" + std::to_string(1000 - i)));
  StartDos("C=c", "c");
  std::vector<std::string> paths = Scan("/C");
  // The root plus D701 to D1000.
  ASSERT_EQ(paths.size(), 301u);
  EXPECT_EQ(paths[1], "C:\\D1000");  // '1' before '7' byte-wise
  EXPECT_EQ(paths[300], "C:\\D999");
  EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end()));
}

}  // namespace
