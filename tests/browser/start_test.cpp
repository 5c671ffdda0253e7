// Browse as a whole: the names it refuses, the title and label, leaving with
// Esc, and a file that fails once it is on view.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "browser/browse.h"
#include "browser/session.h"
#include "support/browser_fixture.h"

namespace browser_test {
namespace {

bool ScreenUntouched() {
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      const Cell cell = ScreenCell(col, row);
      if (cell.ch != ' ' || cell.attr != kGreyOnBlack) return false;
    }
  return CursorCol() == 1 && CursorRow() == 1;
}

int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

struct RefusedCase {
  const char* label;
  std::string name;
  int16_t code;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.label; }

class RefusedTest : public BrowserFixture, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedTest, ReturnsTheCodeAndDrawsNothing) {
  const RefusedCase& c = GetParam();
  SCOPED_TRACE(c.label);
  MakeFile("PLAIN.TXT", "text\r\n");
  std::filesystem::create_directory(HostPath("SUB"));
  ASSERT_EQ(mkfifo(HostPath("PIPE").c_str(), 0600), 0);
  ConsolePushKeys(kEsc);
  EXPECT_EQ(Browse(c.name), c.code);
  EXPECT_TRUE(ScreenUntouched());
  EXPECT_TRUE(KeyWaiting()) << "no key is read";
  EXPECT_EQ(IoCode(), 0) << "no code is left pending";
}

INSTANTIATE_TEST_SUITE_P(
    Names, RefusedTest,
    ::testing::Values(RefusedCase{"empty name", "", 2},
                      RefusedCase{"name beginning with a control character", "\x01PLAIN.TXT", 2},
                      RefusedCase{"missing file", "C:\\NONE.TXT", 2},
                      RefusedCase{"missing directory", "C:\\NODIR\\PLAIN.TXT", 3},
                      RefusedCase{"a directory", "C:\\SUB", 5},
                      RefusedCase{"a FIFO", "C:\\PIPE", 5}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return CaseName(info.param.label); });

// Leaving with Esc from different views: the screen is black, the cursor at
// (1,1), the file closed and the result 0.
TEST_F(BrowserFixture, EscClearsTheScreenAndClosesTheFile) {
  const std::string name = MakeFile("LEAVE.TXT", NumberedLines(41));
  const std::vector<std::vector<std::string>> scripts = {
      {}, {kPgDn}, {kEnd, kRight}, {kRight, kRight, kRight, kPgDn, kPgUp}};
  for (const auto& script : scripts) {
    SCOPED_TRACE("script of " + std::to_string(script.size()) + " keys");
    const int descriptors = OpenDescriptors();
    for (const std::string& key : script) ConsolePushKeys(key);
    ConsolePushKeys(kEsc);
    EXPECT_EQ(Browse(name), 0);
    EXPECT_FALSE(KeyWaiting());
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(ScreenRowText(row), Row("")) << "row " << row;
      for (int col = 1; col <= 80; ++col) ASSERT_EQ(ScreenCell(col, row).attr & 0x70, 0) << col << "," << row;
    }
    EXPECT_EQ(CursorCol(), 1);
    EXPECT_EQ(CursorRow(), 1);
    EXPECT_EQ(OpenDescriptors(), descriptors);
  }
}

// The title in white on black, the page label over a long name, the name's
// overflow into row 2 covered by the ruler, row 25 blank and black.
TEST_F(BrowserFixture, TitleAndLabel) {
  std::string host = dir_;
  std::string dos = "C:";
  for (const char* part : {"AAAAAAAA", "BBBBBBBB", "CCCCCCCC", "DDDDDDDD", "EEEEEEEE"}) {
    host += std::string("/") + part;
    dos += std::string("\\") + part;
    std::filesystem::create_directory(host);
  }
  std::ofstream(host + "/LONGNAME.TXT") << "one\r\n";
  dos += "\\LONGNAME.TXT";
  ASSERT_EQ(dos.size(), 60u);

  ASSERT_EQ(StartBrowse(dos), 0);
  const std::string title = "BROWSE Rel. 2.0  Browse  " + dos;
  const std::string row1 = ScreenRowText(1);
  EXPECT_EQ(row1.substr(0, 69), title.substr(0, 69));
  EXPECT_EQ(row1.substr(69, 8), "Page   1");
  EXPECT_EQ(row1.substr(77, 3), title.substr(77, 3));
  for (int col = 1; col <= 80; ++col) {
    const bool label = col >= 70 && col <= 74;
    EXPECT_EQ(ScreenCell(col, 1).attr, label ? kGreyOnBlack : kWhiteOnBlack) << "column " << col;
  }
  EXPECT_EQ(ScreenRowText(2).substr(0, 10), "1234567890");
  EXPECT_EQ(ScreenRowText(3), Row("one"));
  EXPECT_EQ(ScreenRowText(25), Row(""));
  EXPECT_EQ(RowAttr(25) & 0x70, 0);
  ConsolePushKeys(kEsc);
  EXPECT_FALSE(BrowseKey());
}

// A file that cannot be opened again once it is on view: End ends the
// program with the run-time error report and the code.
TEST_F(BrowserFixture, LaterFailureIsARunTimeError) {
  const std::string name = MakeFile("GONE.TXT", NumberedLines(30));
  ASSERT_EQ(StartBrowse(name), 0);
  std::filesystem::remove(HostPath("GONE.TXT"));
  ConsolePushKeys(kEnd);
  int code = -1;
  try {
    BrowseKey();
  } catch (const ProgramEnded& ended) {
    code = ended.code;
  }
  EXPECT_EQ(code, 2);
  bool reported = false;
  for (int row = 1; row <= 25; ++row) reported |= ScreenRowText(row).find("Runtime error 002 at ") != std::string::npos;
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace browser_test
