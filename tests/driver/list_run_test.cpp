// Host path listings in-process on fixture trees: the same search as a
// report run (drives, depth, hidden directories, sizes, tree order), the
// paths leading to their files whatever their names, the line or NUL ends,
// the exit codes, and no report file.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "support/search_fixture.h"

namespace {

using search_test::MakeFile;
using search_test::ReadBytes;

class ListRun : public search_test::SearchFixture {
 protected:
  struct Listed {
    int code = -1;
    std::vector<std::string> paths;  // each without its end
    std::string bytes;               // the output whole
  };

  // A listing with these parameters from the working directory `cwd`; the
  // output goes to a file on drive O (host directory "o"), which no test
  // searches.
  // `printable`: as when the standard output is a terminal.
  Listed List(const std::string& drives, const std::string& cwd, const std::vector<std::string>& args,
              bool nulEnds = false, bool printable = false) {
    ::Run = RunState{};
    search_test::ResetSubsystemStates();
    StartDos(drives + ";O=o", cwd);
    DosSetArgsForTest(args);
    RunVars().Listing = true;
    RunVars().ListEnd = nulEnds ? '\0' : '\n';
    RunVars().ListPrintable = printable;
    TextBind(RunVars().ListOut, "O:\\PATHS");
    Listed out;
    out.code = RunToTheEnd();
    out.bytes = ReadBytes(root / "o" / "PATHS");
    const char end = nulEnds ? '\0' : '\n';
    std::size_t start = 0;
    while (start < out.bytes.size()) {
      std::size_t stop = out.bytes.find(end, start);
      EXPECT_NE(stop, std::string::npos) << "the last path has no end";
      if (stop == std::string::npos) break;
      out.paths.push_back(out.bytes.substr(start, stop - start));
      start = stop + 1;
    }
    return out;
  }

  std::string Host(const std::string& rel) { return (root / rel).string(); }
};

TEST_F(ListRun, TheReportsSearchAsHostPaths) {
  MakeFile(root / "c" / "TOP.TXT", 5);
  MakeFile(root / "c" / "EMPTY.TXT", 0);            // size 0: never a match
  MakeFile(root / "c" / "OTHER.DOC", 5);            // does not match
  MakeFile(root / "c" / "A-B" / "DASH.TXT", 5);
  MakeFile(root / "c" / "A" / "B" / "DEEP.TXT", 5);
  MakeFile(root / "c" / ".cache" / "IN.TXT", 5);    // hidden directory: not entered
  MakeFile(root / "c" / "OPEN" / ".seen.txt", 5);   // hidden file: listed
  std::filesystem::path dir = root / "c";
  for (int depth = 1; depth <= 13; ++depth) {
    dir /= "L" + std::to_string(depth);
    if (depth >= 12) MakeFile(dir / "F.TXT", depth);  // only depth 12 is searched
  }
  Listed listed = List("C=c", "c", {"*.TXT", "/C"});
  EXPECT_EQ(listed.code, 0);
  std::string l12 = "c/L1/L2/L3/L4/L5/L6/L7/L8/L9/L10/L11/L12/F.TXT";
  // Directories in the tree's order, byte by byte: C:\, C:\A-B, C:\A\B,
  // C:\L1\...\L12, C:\OPEN.
  EXPECT_EQ(listed.paths, (std::vector<std::string>{Host("c/TOP.TXT"), Host("c/A-B/DASH.TXT"), Host("c/A/B/DEEP.TXT"),
                                                    Host(l12), Host("c/OPEN/.seen.txt")}));
  EXPECT_FALSE(std::filesystem::exists(root / "c" / "MORVAL.OUT"));
}

TEST_F(ListRun, PathsLeadToTheirFilesWhateverTheirNames) {
  // Each file holds its own host name, so a path that leads elsewhere shows.
  const std::vector<std::string> names = {
      "README.TXT",          // a valid 8.3 name ...
      "readme.txt",          // ... and its case twin: both get aliases
      "My Long Name.txt",    // an alias, blanks in the host name
      "caf\xe9.txt",         // not UTF-8: the bytes as they are
      "na\xc3\xafve.txt",    // UTF-8
      "two\nlines.txt",      // a line end in a name: why -0 is there
      "x.tar.txt",
  };
  for (const std::string& name : names) {
    std::filesystem::path path = root / "c" / "sub" / name;
    MakeFile(path, 0);
    std::ofstream(path, std::ios::binary) << name;
  }
  Listed listed = List("C=c", "c", {"*.TXT", "/C"}, true);
  EXPECT_EQ(listed.code, 0);
  std::vector<std::string> expected;
  for (const std::string& name : names) expected.push_back(Host("c/sub/" + name));
  std::vector<std::string> got = listed.paths;
  std::sort(got.begin(), got.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected);
  for (const std::string& path : listed.paths) {
    std::string name = path.substr(path.rfind('/') + 1);
    EXPECT_EQ(ReadBytes(path), name) << path;
  }
}

TEST_F(ListRun, LineAndNulEnds) {
  MakeFile(root / "c" / "ONE.TXT", 5);
  MakeFile(root / "c" / "SUB" / "TWO.TXT", 5);
  std::string one = Host("c/ONE.TXT"), two = Host("c/SUB/TWO.TXT");
  EXPECT_EQ(List("C=c", "c", {"*.TXT"}).bytes, one + "\n" + two + "\n");
  EXPECT_EQ(List("C=c", "c", {"*.TXT"}, true).bytes, one + std::string(1, '\0') + two + std::string(1, '\0'));
}

TEST_F(ListRun, ExitCodesAndDriveOptions) {
  MakeFile(root / "c" / "WORK" / "HERE.TXT", 5);
  MakeFile(root / "c" / "ELSE.TXT", 5);
  MakeFile(root / "d" / "THERE.TXT", 5);
  MakeFile(root / "d" / "Q", 5);
  struct Case {
    std::vector<std::string> args;
    int code;
    std::vector<std::string> paths;  // relative to the fixture's root
  };
  const std::vector<Case> cases = {
      {{"*.TXT"}, 0, {"c/ELSE.TXT", "c/WORK/HERE.TXT"}},  // the current drive
      {{"*.TXT", "/D"}, 0, {"d/THERE.TXT"}},
      {{"*.TXT", "/DC"}, 0, {"c/ELSE.TXT", "c/WORK/HERE.TXT", "d/THERE.TXT"}},  // one tree: C before D
      {{"*.TXT", "/*"}, 0, {"c/ELSE.TXT", "c/WORK/HERE.TXT", "d/THERE.TXT"}},
      {{"*.TXT", ","}, 0, {"c/WORK/HERE.TXT"}},  // the start directory alone
      {{"HERE.*", "/C"}, 0, {"c/WORK/HERE.TXT"}},
      {{"?", "/D"}, 0, {"d/Q"}},  // a pattern of one character, not the help page
      {{"*.ZZZ", "/CD"}, 1, {}},
      {{"*.TXT", "/Q"}, 1, {}},  // a drive not in the table lists nothing
      {{"*.ZZZ", ","}, 1, {}},
  };
  for (const Case& c : cases) {
    std::string shown = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    Listed listed = List("C=c;D=d", "c/WORK", c.args);
    EXPECT_EQ(listed.code, c.code) << shown;
    std::vector<std::string> expected;
    for (const std::string& rel : c.paths) expected.push_back(Host(rel));
    EXPECT_EQ(listed.paths, expected) << shown;
    EXPECT_FALSE(std::filesystem::exists(root / "c" / "WORK" / "MORVAL.OUT")) << shown;
  }
}

// One a line, a path holding a line end would read as other paths (and
// `xargs -d '\n' rm` would erase a file that never matched): it is left out,
// named at the end in the printable form, and the exit code says the result
// is incomplete; -0 lists it whole.
TEST_F(ListRun, APathHoldingALineEndIsLeftOutOfLines) {
  MakeFile(root / "c" / "keep", 5);
  MakeFile(root / "c" / "keep\n.dat", 5);
  MakeFile(root / "c" / "cr\r.dat", 5);
  MakeFile(root / "c" / "line\nend" / "in.dat", 5);  // in a directory's name too
  MakeFile(root / "c" / "plain.dat", 5);
  struct Case {
    const char* pattern;
    std::vector<std::string> printed;  // relative to the fixture's root
    std::vector<std::string> named;    // the paths the end notes name, in the order searched
  };
  const std::vector<Case> cases = {
      {"*.*", {"c/keep", "c/plain.dat"}, {"c/cr\r.dat", "c/keep\n.dat", "c/line\nend/in.dat"}},
      {"*.DAT", {"c/plain.dat"}, {"c/cr\r.dat", "c/keep\n.dat", "c/line\nend/in.dat"}},
      {"IN.DAT", {}, {"c/line\nend/in.dat"}},  // nothing printed, yet something matched
      {"PLAIN.*", {"c/plain.dat"}, {}},
  };
  for (const Case& c : cases) {
    Listed listed = List("C=c", "c", {c.pattern, "/C"});
    EXPECT_EQ(listed.code, c.named.empty() ? 0 : 99) << c.pattern;
    std::vector<std::string> printed;
    for (const std::string& rel : c.printed) printed.push_back(Host(rel));
    std::vector<std::string> got = listed.paths;
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, printed) << c.pattern;
    std::vector<std::string> notes;
    for (const std::string& rel : c.named)
      notes.push_back("mrv: " + Printable(Host(rel)) + ": left out: the path holds a line end (-0 lists it)");
    std::vector<std::string> gotNotes = EndNoteLines();
    std::sort(gotNotes.begin(), gotNotes.end());
    EXPECT_EQ(gotNotes, notes) << c.pattern;
  }
  Listed whole = List("C=c", "c", {"*.DAT", "/C"}, true);
  EXPECT_EQ(whole.code, 0);
  std::vector<std::string> got = whole.paths;
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{Host("c/cr\r.dat"), Host("c/keep\n.dat"), Host("c/line\nend/in.dat"),
                                           Host("c/plain.dat")}));
  EXPECT_EQ(EndNoteLines(), std::vector<std::string>{});
}

// On a terminal each path is shown in the printable form, so a name cannot
// retitle the window or hide the cursor; to a file or a pipe, its bytes.
TEST_F(ListRun, OnATerminalPathsArePrintable) {
  const std::vector<std::string> names = {"\x1b]2;owned\x07.txt", "\x1b[?25l.txt", "caf\xe9.txt",
                                          "na\xc3\xafve.txt", "\xc2\x9b" "1m.txt"};
  for (const std::string& name : names) MakeFile(root / "c" / name, 5);
  for (bool nulEnds : {false, true}) {
    Listed shown = List("C=c", "c", {"*.TXT", "/C"}, nulEnds, true);
    Listed raw = List("C=c", "c", {"*.TXT", "/C"}, nulEnds, false);
    EXPECT_EQ(shown.code, 0);
    EXPECT_EQ(raw.code, 0);
    ASSERT_EQ(shown.paths.size(), names.size()) << nulEnds;
    ASSERT_EQ(raw.paths.size(), names.size()) << nulEnds;
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(shown.paths[i], Printable(raw.paths[i])) << raw.paths[i];
    for (unsigned char c : shown.bytes) EXPECT_TRUE(c >= 0x20 || c == '\n' || c == '\0') << int(c);
    for (const char* piece : {"\\x1B]2;owned\\x07.txt", "\\x1B[?25l.txt", "caf\\xE9.txt", "na\xc3\xafve.txt",
                              "\\xC2\\x9B1m.txt"})
      EXPECT_NE(shown.bytes.find(piece), std::string::npos) << piece << " not in " << shown.bytes;
    std::vector<std::string> expected;
    for (const std::string& name : names) expected.push_back(Host("c/" + name));
    std::vector<std::string> got = raw.paths;
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected) << nulEnds;
  }
}

TEST_F(ListRun, ADriveNotInTheTableIsNamedOnStandardError) {
  MakeFile(root / "c" / "ONE.TXT", 5);
  Listed listed = List("C=c", "c", {"*.TXT", "/CQ"});
  EXPECT_EQ(listed.code, 0);
  EXPECT_EQ(listed.paths, (std::vector<std::string>{Host("c/ONE.TXT")}));
  EXPECT_EQ(EndNoteLines(), (std::vector<std::string>{"mrv: drive Q: is not in MRV_DRIVES (C=" + Host("c") +
                                                      ";O=" + Host("o") + ")"}));
}

}  // namespace
