// Trees that the drive scan and the search must take in their stride: links
// of every kind, directories without rights for an ordinary user, a chain
// far deeper than twelve levels, a directory of 100,000 entries.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "platform/dos/dos_names.h"
#include "support/reliability_fixture.h"

namespace {

using namespace reliability_test;
using search_test::MakeFile;

class TreeShapes : public ReliabilityFixture {
 protected:
  // A report run of drive C ("c") with the report in W ("w").
  std::vector<std::string> ReportRun(const std::string& pattern) {
    EXPECT_EQ(RunProgram("C=c;W=w", "w", {pattern, "/C", "/D"}), 0);
    return ReportFiles(Report("w"));
  }
};

TEST_F(TreeShapes, LinksAreNeverEnteredAndBrokenOnesArePassedOver) {
  const fs::path c = root / "c";
  MakeFile(c / "REAL" / "IN.TXT", 10);
  fs::create_directory_symlink("REAL", c / "LINKDIR");
  fs::create_directory_symlink("..", c / "REAL" / "UP");
  fs::create_directory_symlink("/", c / "ROOTLINK");
  fs::create_symlink("LOOP2", c / "LOOP1");
  fs::create_symlink("LOOP1", c / "LOOP2");
  fs::create_symlink("SELF.TXT", c / "SELF.TXT");
  fs::create_symlink("NOWHERE", c / "BROKEN.TXT");
  fs::create_symlink("REAL/IN.TXT", c / "FILELINK.TXT");
  EXPECT_EQ(ReportRun("*.*"), (std::vector<std::string>{"C:\\ FILELINK.TXT", "C:\\REAL IN.TXT"}));
  EXPECT_EQ(Tree.DirTree.Paths.size(), 2u) << "only C:\\ and C:\\REAL are directories of the tree";
}

TEST_F(TreeShapes, DirectoriesAnOrdinaryUserCannotReadArePassedOverSilently) {
  const fs::path c = root / "c";
  MakeFile(c / "OPEN" / "A.TXT", 1);
  MakeFile(c / "OPEN" / "DEEP" / "E.TXT", 1);
  MakeFile(c / "OPEN" / "LOCKED.TXT", 1);
  MakeFile(c / "NOREAD" / "B.TXT", 1);
  MakeFile(c / "NOSEARCH" / "C.TXT", 1);
  MakeFile(c / "NONE" / "D.TXT", 1);
  MakeFile(c / "NONE" / "UNDER" / "F.TXT", 1);
  fs::create_directories(root / "w");
  fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(root / "w", fs::perms::all);
  fs::permissions(c / "OPEN" / "LOCKED.TXT", fs::perms::none);
  fs::permissions(c / "NOREAD", fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(c / "NOSEARCH", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(c / "NONE", fs::perms::owner_all);

  std::vector<std::string> listed;
  std::string status;
  {
    OrdinaryUser nobody;
    if (!nobody.Ordinary()) GTEST_SKIP() << "cannot take an ordinary user's rights here";
    listed = ReportRun("*.TXT");
    for (int row = 1; row <= 25; ++row) status += ScreenRowText(row);
    // The unreadable file is listed; viewing it is refused with its code.
    StartDos("C=c", "c");
    ListMatches("LOCKED.TXT");
    Act(BrowseRow, 4, "");
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"C:\\OPEN A.TXT", "C:\\OPEN LOCKED.TXT", "C:\\OPEN\\DEEP E.TXT"}));
  EXPECT_EQ(status.find("Runtime error"), std::string::npos) << "an unreadable directory was reported";
  EXPECT_EQ(ScreenRowText(25).substr(0, 37), "DOS005 File Access Denied            ");
}

// Only twelve levels below the root are collected; the scan does not go
// further, however deep the chain.
TEST_F(TreeShapes, AChainOf200DirectoriesIsCollectedTwelveLevelsDeep) {
  fs::path dir = root / "c";
  for (int depth = 0; depth <= 200; ++depth) {
    MakeFile(dir / "F.TXT", 1);
    dir /= "D";
  }
  const std::vector<std::string> listed = ReportRun("F.TXT");
  ASSERT_EQ(listed.size(), 13u);
  std::string deepest = "C:";
  for (int depth = 1; depth <= 12; ++depth) deepest += "\\D";
  EXPECT_EQ(listed.back(), deepest + " F.TXT");
  EXPECT_EQ(Tree.DirTree.Paths.size(), 13u);
}

// 100,000 long names in one directory: every one listed once under a name
// of its own, and the names lead back to their files.
TEST_F(TreeShapes, ADirectoryOf100000EntriesListsEveryOneUnderItsOwnName) {
  constexpr int kEntries = 100000;
  const fs::path big = root / "c" / "BIG";
  fs::create_directories(big);
  for (int n = 0; n < kEntries; ++n) {
    char name[64], content[16];
    std::snprintf(name, sizeof name, "file number %06d of many.dat", n);
    const int length = std::snprintf(content, sizeof content, "%06d", n);
    const int fd = ::open((big / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, content, static_cast<std::size_t>(length)), length);
    ::close(fd);
  }
  const std::vector<std::string> listed = ReportRun("*.DAT");
  ASSERT_EQ(listed.size(), static_cast<std::size_t>(kEntries));
  std::set<std::string> names;
  for (const std::string& line : listed) {
    ASSERT_EQ(line.substr(0, 7), "C:\\BIG ");
    const std::string name = line.substr(7);
    EXPECT_TRUE(IsShortName(name)) << name;
    EXPECT_TRUE(names.insert(name).second) << name << " listed twice";
  }
  // A sample of the names, each opened through the DOS layer.
  std::set<std::string> contents;
  for (std::size_t i = 0; i < listed.size(); i += 997) {
    BlockFile f;
    FileBind(f, "C:\\BIG\\" + listed[i].substr(7));
    FileOpenRead(f, 1);
    ASSERT_EQ(IoCode(), 0) << listed[i];
    char buffer[16];
    const std::size_t n = FileReadBlock(f, buffer, sizeof buffer);
    FileClose(f);
    EXPECT_TRUE(contents.insert(std::string(buffer, n)).second) << listed[i] << " leads to a file another name led to";
  }
  EXPECT_EQ(IoCode(), 0);
}

}  // namespace

namespace {

using namespace reliability_test;

// A 16-bit match counter would come back to 0 at 65,536 matches, and the end
// of the run would then take the list for one without a match.
TEST_F(TreeShapes, ExactlyOneCounterRoundOfMatchesStillShowsTheFinalPage) {
  constexpr int kMatches = 65536;  // 3,855 full pages and one match on the final page
  for (int dir = 0; dir * 1000 < kMatches; ++dir) {
    const fs::path d = root / "c" / ("D" + std::to_string(dir));
    fs::create_directories(d);
    for (int n = dir * 1000; n < std::min(kMatches, (dir + 1) * 1000); ++n) {
      const int fd = ::open((d / ("F" + std::to_string(n) + ".TXT")).c_str(), O_WRONLY | O_CREAT, 0644);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::write(fd, "x", 1), 1);
      ::close(fd);
    }
  }
  ConsolePushKeys(std::string(kMatches / 17, '\r'));  // Enter on every full page, then the final one
  const int code = RunProgram("C=c", "c", {"*.TXT", "/C"});
  bool noMatchMessage = false;
  for (int row = 1; row <= 25; ++row)
    noMatchMessage |= ScreenRowText(row).find("No suitable files matched") != std::string::npos;
  EXPECT_FALSE(noMatchMessage) << "the match count came back to 0";
  EXPECT_EQ(code, 255) << "the final page was not handed to the user";
}

}  // namespace
