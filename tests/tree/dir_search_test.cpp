// The directory search: the status text of each directory, and directories
// that vanish between the scan and the search.
#include "tree/dir_search.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "support/search_fixture.h"
#include "tree/drive_scan.h"
#include "tree/tree_state.h"

namespace {

using search_test::MakeFile;
using search_test::ReadBytes;

class DirSearch : public search_test::TempTreeFixture {
 protected:
  TextFile report;

  // Drive C is "c", the report goes to W:\MORVAL.OUT, the status texts to
  // the console output.
  void StartReport(const std::string& pattern) {
    StartDos("C=c;W=w", "w");
    BindConsole(Toolkit.ConsoleOut);
    TextCreate(Toolkit.ConsoleOut);
    TextBind(report, "W:\\MORVAL.OUT");
    TextCreate(report);
    ASSERT_EQ(IoCode(), 0);
    Tree.Pattern = pattern;
    Tree.ReportMode = true;
    Tree.Report = &report;
  }

  std::string FinishReport() {
    TextClose(report);
    EXPECT_EQ(IoCode(), 0);
    return ReadBytes(root / "w" / "MORVAL.OUT");
  }
};

TEST_F(DirSearch, StatusTextOnRow25ForEachDirectory) {
  MakeFile(root / "c" / "A" / "X.TXT", 3);
  StartReport("*.TXT");
  SearchTree(Tree.DirTree);  // empty: nothing searched, nothing written
  EXPECT_EQ(ScreenRowText(25), std::string(80, ' '));
  BuildTree("/C");
  SearchTree(Tree.DirTree);
  EXPECT_EQ(ScreenRowText(25).substr(0, 31), "Searching .....                ");
  EXPECT_EQ(ScreenCell(1, 25).attr, 0x8F);  // blinking white on black
  EXPECT_EQ(Tree.Dir, "C:\\A");             // the last directory searched
  EXPECT_EQ(Tree.SearchSpec, "C:\\A\\*.TXT");
  EXPECT_EQ(FinishReport().size(), 76u);
}

TEST_F(DirSearch, VanishedDirectoryIsPassedOver) {
  MakeFile(root / "c" / "GONE" / "X.TXT", 3);
  MakeFile(root / "c" / "KEPT" / "X.TXT", 3);
  StartReport("*.TXT");
  BuildTree("/C");
  std::filesystem::remove_all(root / "c" / "GONE");
  SearchTree(Tree.DirTree);
  std::string bytes = FinishReport();
  ASSERT_EQ(bytes.size(), 76u);
  EXPECT_EQ(bytes.substr(0, 26), std::string(19, ' ') + "C:\\KEPT");
}

TEST_F(DirSearch, RootIsSearchedWithoutADoubledBackslash) {
  MakeFile(root / "c" / "X.TXT", 3);
  StartReport("X.TXT");
  BuildTree("/C");
  SearchTree(Tree.DirTree);
  EXPECT_EQ(Tree.SearchSpec, "C:\\X.TXT");
  EXPECT_EQ(FinishReport().substr(0, 26), std::string(23, ' ') + "C:\\");
}

}  // namespace
