// Whole report runs in-process on fixture trees: the bytes of MORVAL.OUT,
// the order of the directories, the drive option, the depth limit, hidden
// directories and files, and one-directory mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/long_path.h"
#include "support/search_fixture.h"

namespace {

using search_test::MakeFile;
using search_test::UtcTime;

// Each test plants files below root / "c" or "d", runs the whole program in-process and compares
// the report it left. The searched drive and the drive that takes the report can differ, so most
// trees stay free of the run's own output.
class ReportRun : public search_test::SearchFixture {
 protected:
  // A report run over drive C ("c" below the root) with the report on drive W.
  std::string ReportOf(const std::string& pattern, const std::string& option = "/C") {
    // "/D" as the last parameter makes this a report run. A wrong exit code fails the test but
    // does not stop it, so the report is still read and compared.
    EXPECT_EQ(RunProgram("C=c;W=w", "w", {pattern, option, "/D"}), 0);
    return Report("w");
  }

  // One string per report line, the directory and the file name with a blank between them, such as
  // "C:\SUB TWO.TXT"; date and size are dropped.
  std::vector<std::string> FilesOf(const std::string& pattern, const std::string& option = "/C") {
    return ReportFiles(ReportOf(pattern, option));
  }
};

// One match per directory keeps the expected bytes independent of the order of files inside a
// directory. EMPTY.TXT must leave no line.
TEST_F(ReportRun, ExactBytes) {
  MakeFile(root / "c" / "READ.ME", 1, UtcTime(2001, 1, 5, 7, 3));
  MakeFile(root / "c" / "DOS" / "COMMAND.COM", 25307, UtcTime(1987, 3, 17, 12, 0));
  MakeFile(root / "c" / "DOS" / "LONGNAMEDIRECTORY" / "README", 1000000000, UtcTime(2020, 12, 31, 23, 59));
  MakeFile(root / "c" / "DOS" / "EMPTY.TXT", 0);
  // The directory is right-aligned in 26 columns: 23 blanks and "C:\", 20 and "C:\DOS", 11 and
  // "C:\DOS\LONGNA~1". Name and extension are padded to 8 and 3, so a file without an extension
  // still shows its dot and three blanks.
  const std::string expected =
      std::string(23, ' ') + "C:\\" + "   " + "READ    " + "." + " ME" + "   " + std::string(11, ' ') + "1" +
      "   " + "01-05-01" + "  " + "07:03" + "\r\n" +
      std::string(20, ' ') + "C:\\DOS" + "   " + "COMMAND " + "." + "COM" + "   " + "      25,307" + "   " +
      "03-17-87" + "  " + "12:00" + "\r\n" +
      std::string(11, ' ') + "C:\\DOS\\LONGNA~1" + "   " + "README  " + "." + "   " + "   " + "  1000000000" +
      "   " + "12-31-20" + "  " + "23:59" + "\r\n";
  EXPECT_EQ(ReportOf("*.*"), expected);
}

TEST_F(ReportRun, SizesAtTheirBoundariesAndZeroSizeNeverListed) {
  // Sizes on both sides of each change in the size column: the first comma, the second, and the
  // point where commas stop. The last one does not fit in 32 bits.
  const std::vector<std::pair<std::string, long long>> files = {
      {"S0.TXT", 0},           {"S1.TXT", 1},          {"S999.TXT", 999},
      {"S1000.TXT", 1000},     {"S99999.TXT", 99999},  {"S999999.TXT", 999999},
      {"S1M.TXT", 1000000},    {"S999M.TXT", 999999999}, {"S1G.TXT", 1000000000},
      {"S5G.TXT", 5368709120},
  };
  for (const auto& [name, size] : files) MakeFile(root / "c" / name, size);
  std::string report = ReportOf("*.TXT");
  // Name, extension and size of each line: columns 30 to 41 and 45 to 56.
  std::vector<std::string> listed;
  // A line is 74 characters plus CR and LF, so the step is 76. Offset 29 is column 30 and offset
  // 44 is column 45.
  for (std::size_t at = 0; at + 74 <= report.size(); at += 76)
    listed.push_back(report.substr(at + 29, 12) + report.substr(at + 44, 12));
  // The size column is 12 wide: 999,999,999 takes 11 characters, but 1000000000 with commas would
  // take 13, so it is expected without them.
  std::vector<std::string> expected = {
      "S1      .TXT           1", "S999    .TXT         999", "S1000   .TXT       1,000",
      "S99999  .TXT      99,999", "S999999 .TXT     999,999", "S1M     .TXT   1,000,000",
      "S999M   .TXT 999,999,999", "S1G     .TXT  1000000000", "S5G     .TXT  5368709120",
  };
  // Both sides are sorted because only the content of the lines is tested here, not the order of
  // files in one directory.
  std::sort(listed.begin(), listed.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
  // Ten files are made and nine listed; the one of size 0 is missing.
  EXPECT_EQ(report.size(), 9u * 76u);
}

// The paths compare byte by byte with the DOS backslash: "-" (2D) comes before "B" (42), and "B"
// before "\" (5C). So C:\A\B follows its parent's siblings C:\A-B and C:\AB instead of standing
// right after C:\A.
TEST_F(ReportRun, DirectoriesInPathOrderSiblingsAroundTheBackslash) {
  for (const char* dir : {"A", "AB", "A/B", "A-B"}) MakeFile(root / "c" / dir / "X.TXT", 5);
  EXPECT_EQ(FilesOf("X.TXT"),
            (std::vector<std::string>{"C:\\A X.TXT", "C:\\A-B X.TXT", "C:\\AB X.TXT", "C:\\A\\B X.TXT"}));
}

TEST_F(ReportRun, TwoDrivesAndADriveGivenTwice) {
  MakeFile(root / "c" / "ONE.TXT", 5);
  MakeFile(root / "c" / "SUB" / "TWO.TXT", 5);
  MakeFile(root / "d" / "THREE.TXT", 5);
  auto twoDrives = [&](const std::string& option) {
    EXPECT_EQ(RunProgram("C=c;D=d;W=w", "w", {"*.TXT", option, "/D"}), 0);
    return ReportFiles(Report("w"));
  };
  EXPECT_EQ(twoDrives("/DC"), (std::vector<std::string>{"C:\\ ONE.TXT", "C:\\SUB TWO.TXT", "D:\\ THREE.TXT"}));
  // A letter given twice lists each file twice, and the pairs stand together because the
  // directories are in one order over all drives.
  EXPECT_EQ(twoDrives("/CC"), (std::vector<std::string>{"C:\\ ONE.TXT", "C:\\ ONE.TXT", "C:\\SUB TWO.TXT",
                                                        "C:\\SUB TWO.TXT"}));
  // "/*" is "/CDEFG": the drives E to G do not exist and list nothing.
  EXPECT_EQ(twoDrives("/*"), (std::vector<std::string>{"C:\\ ONE.TXT", "C:\\SUB TWO.TXT", "D:\\ THREE.TXT"}));
  // The letters reach the report in the case they were typed.
  EXPECT_EQ(twoDrives("/cd"), (std::vector<std::string>{"c:\\ ONE.TXT", "c:\\SUB TWO.TXT", "d:\\ THREE.TXT"}));
}

TEST_F(ReportRun, OptionsThatListNothing) {
  MakeFile(root / "c" / "ONE.TXT", 5);
  for (const char* option : {"/CDEFGH", "/Q", "Q"}) {
    EXPECT_EQ(ReportOf("*.TXT", option), "") << "option " << option;
    EXPECT_TRUE(ReportExists("w")) << "option " << option;
  }
}

TEST_F(ReportRun, DirectoriesBelowDepthTwelveAreNotSearched) {
  std::filesystem::path dir = root / "c";
  for (int depth = 1; depth <= 13; ++depth) {
    dir /= "L" + std::to_string(depth);
    MakeFile(dir / "F.TXT", depth);
  }
  std::vector<std::string> files = FilesOf("F.TXT");
  // Thirteen nested directories each hold one file, and the last is left out. Every path is the
  // start of the next, so the deepest one searched comes last.
  ASSERT_EQ(files.size(), 12u);
  EXPECT_EQ(files.back(), "C:\\L1\\L2\\L3\\L4\\L5\\L6\\L7\\L8\\L9\\L10\\L11\\L12 F.TXT");
}

TEST_F(ReportRun, HiddenDirectoriesNotEnteredHiddenFilesListed) {
  MakeFile(root / "c" / ".cache" / "IN.TXT", 5);
  MakeFile(root / "c" / ".cache" / "deeper" / "IN.TXT", 5);
  MakeFile(root / "c" / "OPEN" / "IN.TXT", 5);
  MakeFile(root / "c" / "OPEN" / ".hidden.txt", 5);
  std::vector<std::string> files = FilesOf("*.TXT");
  // IN.TXT of C:\OPEN and the hidden file there under its short name.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(std::count(files.begin(), files.end(), "C:\\OPEN IN.TXT"), 1);
  // The short name of .hidden.txt is left open; only its directory is checked, as the first 8
  // characters.
  for (const std::string& file : files) EXPECT_EQ(file.substr(0, 8), "C:\\OPEN ") << file;
}

TEST_F(ReportRun, OneDirectoryModeSearchesTheStartDirectoryAlone) {
  MakeFile(root / "c" / "WORK" / "HERE.TXT", 5);
  MakeFile(root / "c" / "WORK" / "SUB" / "BELOW.TXT", 5);
  MakeFile(root / "c" / "ELSE.TXT", 5);
  EXPECT_EQ(RunProgram("C=c", "c/WORK", {"*.TXT", ",", "/D"}), 0);
  EXPECT_EQ(ReportFiles(Report("c/WORK")), (std::vector<std::string>{"C:\\WORK HERE.TXT"}));
  // At a drive root the pattern follows the root's backslash directly.
  EXPECT_EQ(RunProgram("C=c", "c", {"*.TXT", ",", "/D"}), 0);
  EXPECT_EQ(ReportFiles(Report("c")), (std::vector<std::string>{"C:\\ ELSE.TXT"}));
}

// A start directory of 250 characters: the report path (261) and the
// pattern path of one-directory mode (256) are longer than 255 characters.
// Cut there they named MORV (a file of the user, overwritten) and *.TX.
TEST_F(ReportRun, AStartDirectoryOf250CharactersIsNeverCut) {
  const LongDirectory start = DirectoryOf250Characters();
  const std::string host = "c/" + start.host, dos = start.dos;
  ASSERT_EQ(dos.size(), 250u);
  MakeFile(root / host / "HERE.TXT", 5);
  // Decoys for a cut at 255 characters: the pattern path would lose one character and match A.TX,
  // and the report path would lose six and overwrite MORV.
  MakeFile(root / host / "A.TX", 5);
  MakeFile(root / host / "MORV", 4);
  EXPECT_EQ(RunProgram("C=c", host, {"*.TXT", ",", "/D"}), 0);
  EXPECT_EQ(RunVars().ReportPath, dos + "\\MORVAL.OUT");
  EXPECT_EQ(ReportFiles(Report(host)), (std::vector<std::string>{dos + " HERE.TXT"}));
  EXPECT_EQ(std::filesystem::file_size(root / host / "MORV"), 4u) << "a file of the user";
}

// Also covers "/d" and "\D" as spellings of option B. At the root the report path must not get a
// second backslash.
TEST_F(ReportRun, ReportInTheStartDirectoryRootOrSubdirectory) {
  MakeFile(root / "c" / "WORK" / "A.TXT", 5);
  EXPECT_EQ(RunProgram("C=c", "c/WORK", {"A.TXT", "/C", "/d"}), 0);
  EXPECT_EQ(RunVars().ReportPath, "C:\\WORK\\MORVAL.OUT");
  EXPECT_EQ(ReportFiles(Report("c/WORK")), (std::vector<std::string>{"C:\\WORK A.TXT"}));
  EXPECT_EQ(RunProgram("C=c", "c", {"A.TXT", "/C", "\\D"}), 0);
  EXPECT_EQ(RunVars().ReportPath, "C:\\MORVAL.OUT");
  EXPECT_EQ(ReportFiles(Report("c")), (std::vector<std::string>{"C:\\WORK A.TXT"}));
}

TEST_F(ReportRun, PatternWithAPathSearchesBelowEachDirectory) {
  MakeFile(root / "c" / "SUB" / "IN.TXT", 5);
  MakeFile(root / "c" / "OUT.TXT", 5);
  // C:\ + "SUB\*.TXT" finds C:\SUB\IN.TXT, listed under the directory searched.
  EXPECT_EQ(FilesOf("SUB\\*.TXT"), (std::vector<std::string>{"C:\\ IN.TXT"}));
}

// The pattern has 304 characters; the first 255 are kept, so the extension is lost as well.
TEST_F(ReportRun, OverlongPatternIsCut) {
  MakeFile(root / "c" / "ONE.TXT", 5);
  EXPECT_EQ(ReportOf(std::string(300, 'Q') + ".TXT"), "");
  EXPECT_EQ(RunVars().Pattern, std::string(255, 'Q'));
}

TEST_F(ReportRun, ReportThatCannotBeCreatedEndsWithItsCode) {
  MakeFile(root / "c" / "ONE.TXT", 5);
  std::filesystem::create_directories(root / "w" / "MORVAL.OUT");  // a directory of that name
  EXPECT_EQ(RunProgram("C=c;W=w", "w", {"*.TXT", "/C", "/D"}), 5);
  bool reported = false;
  // The message may stand on any row, but must begin in its first column.
  for (int row = 1; row <= 25; ++row) reported |= ScreenRowText(row).find("Runtime error 005 at ") == 0;
  EXPECT_TRUE(reported);
  EXPECT_TRUE(Tree.DirTree.Paths.empty());  // ended before the scan
}

}  // namespace
