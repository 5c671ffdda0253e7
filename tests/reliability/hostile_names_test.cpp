// Host names no DOS program could meet: 255 bytes, blanks, newlines,
// control bytes, escape sequences, invalid UTF-8, names equal but for case.
// Each is shown as a valid 8.3 name of its own, the report holds no control
// code, and every action on the list reaches exactly the file it was shown
// for.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/dos/dos_names.h"
#include "support/reliability_fixture.h"
#include "support/results_fixture.h"

namespace {

using namespace reliability_test;

const std::vector<std::string> kHostileNames = {
    std::string(251, 'x') + ".txt",     // 255 bytes
    "with blanks inside.txt",
    " leading blank.txt",
    "trailing blank.txt ",
    "new\nline.txt",
    "ctrl\x01\x07\x08\x7f.txt",
    "\x1b]0;owned\x07.txt",             // sets a terminal's title
    "\x1b[2J\x1b[31mred.txt",           // clears the screen, turns red
    "bad\xff\xfe utf8.txt",
    "caf\xc3\xa9.txt",
    "...dots.txt",
    "SAME.TXT",
    "same.txt",
};

class HostileNames : public ReliabilityFixture {
 protected:
  void SetUp() override {
    ReliabilityFixture::SetUp();
    for (std::size_t i = 0; i < kHostileNames.size(); ++i)
      WriteHost(root / "c" / kHostileNames[i], "content of " + std::to_string(i) + "\r\n");
  }
  static std::string ContentOf(std::size_t i) { return "content of " + std::to_string(i) + "\r\n"; }
};

TEST_F(HostileNames, TheReportHoldsValidNamesAndNoControlCode) {
  ASSERT_EQ(RunProgram("C=c;W=w", "w", {"*.TXT", "/C", "/D"}), 0);
  const std::string report = Report("w");
  const std::vector<std::string> files = ReportFiles(report);
  ASSERT_EQ(files.size(), kHostileNames.size());
  std::set<std::string> names;
  for (const std::string& file : files) {
    const std::string name = file.substr(4);  // after "C:\ "
    EXPECT_TRUE(IsShortName(name)) << name;
    EXPECT_TRUE(names.insert(name).second) << name << " twice";
  }
  for (std::size_t i = 0; i < report.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(report[i]);
    const bool lineEnd = (c == '\r' && report[i + 1] == '\n') || (c == '\n' && report[i - 1] == '\r');
    EXPECT_TRUE(lineEnd || (c >= 0x20 && c != 0x7F)) << "byte " << static_cast<int>(c) << " at " << i;
  }
}

// Every row shows a valid name, can be viewed (and the page comes back with
// row 25 blank), and its path opens its own file, as the browser opens it.
TEST_F(HostileNames, EachRowLeadsToItsOwnFile) {
  StartDos("C=c", "c");
  ListMatches("*.TXT");
  ASSERT_EQ(Results.List.MatchCount, kHostileNames.size());
  std::set<std::string> seen;
  for (uint16_t row = 4; row < 4 + kHostileNames.size(); ++row) {
    const std::string name = DisplayName(Results.ResultRows[row]);
    EXPECT_TRUE(IsShortName(name)) << name;
    Act(BrowseRow, row, "\x1b");
    TextFile f;
    TextBind(f, RowPath(Results.ResultRows[row]));
    TextOpenRead(f);
    ASSERT_EQ(IoCode(), 0) << name;
    const std::string line = TextReadLine(f);
    TextClose(f);
    EXPECT_TRUE(seen.insert(line).second) << name << " shows " << line << ", which another row showed";
    EXPECT_EQ(ScreenRowText(25).substr(0, 6), std::string(6, ' ')) << name << ": " << ScreenRowText(25);
  }
}

TEST_F(HostileNames, EraseRenameAndCopyTouchOnlyTheirOwnFile) {
  struct Case {
    std::size_t index;  // the hostile name acted on
    void (*action)(uint16_t);
    std::string keys;
    std::string newName;  // the host name that appears ("" none)
    bool sourceStays;
  };
  const std::vector<Case> cases = {
      {6, EraseRow, "", "", false},
      {7, EraseRow, "", "", false},
      {0, RenameRow, "", "SHORT.TXT", false},
      {4, CopyRow, "", "COPY.TXT", true},
      {8, CopyRow, "", "COPY2.TXT", true},
      {12, RenameRow, "", "LOWER.TXT", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kHostileNames[c.index]);
    fs::remove_all(root / "c");
    for (std::size_t i = 0; i < kHostileNames.size(); ++i) WriteHost(root / "c" / kHostileNames[i], ContentOf(i));
    StartDos("C=c", "c");
    ListMatches("*.TXT");
    // The row of this host file: the one whose content it reads.
    uint16_t row = 0;
    for (uint16_t r = 4; r < 4 + kHostileNames.size() && !row; ++r) {
      TextFile f;
      TextBind(f, RowPath(Results.ResultRows[r]));
      TextOpenRead(f);
      if (IoCode() == 0 && TextReadLine(f) + "\r\n" == ContentOf(c.index)) row = r;
      TextClose(f);
      IoCode();
    }
    ASSERT_NE(row, 0) << "no row reads the file";
    std::map<std::string, std::string> expected = HostSnapshot(root);
    const std::string shown = DisplayName(Results.ResultRows[row]);
    if (!c.sourceStays) expected.erase("c/" + kHostileNames[c.index]);
    if (!c.newName.empty()) expected["c/" + c.newName] = ContentOf(c.index);
    const std::string keys = c.newName.empty() ? "" : results_test::Retype(c.newName, shown.size());
    Act(c.action, row, keys);
    EXPECT_EQ(ScreenRowText(25).substr(0, 3), "   ") << ScreenRowText(25);
    EXPECT_EQ(HostSnapshot(root), expected);
  }
}

}  // namespace
