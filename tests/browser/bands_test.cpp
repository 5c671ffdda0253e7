// The four bands of a long line, their rulers, and the keys that move
// between them.
#include <string>
#include <vector>

#include "browser/session.h"
#include "support/browser_fixture.h"

namespace browser_test {
namespace {

const std::string kRulers[5] = {
    "",
    "1234567890...15...20...25...30...35...40...45...50...55...60...65...70...75...80",
    "80..85...90...95..100..105..110..115..120..125..130..135..140..145..150..155.160",
    "160..+...170...+...180...+...190...+...200...+...210...+...220...+...230...+.240",
    "240..+...250...+" + std::string(64, ' '),
};

struct BandCase {
  const char* label;
  int length;                     // characters of the long first line
  std::vector<std::string> keys;  // band keys pressed after the first page
  int band;                       // band on view afterwards
  int firstChar, lastChar;        // characters of the long line on row 3 (0, 0: none)
};

// A line whose every character tells its position: the printable codes
// 33 to 126 in turn.
std::string LongLine(int length) {
  std::string line;
  for (int i = 0; i < length; ++i) line += static_cast<char>(33 + i % 94);
  return line;
}

void PrintTo(const BandCase& c, std::ostream* os) { *os << c.label; }

class BandTest : public BrowserFixture, public ::testing::WithParamInterface<BandCase> {};

TEST_P(BandTest, ShowsTheBandAndItsRuler) {
  const BandCase& c = GetParam();
  SCOPED_TRACE(c.label);
  const std::string line = LongLine(c.length);
  const std::string name = MakeFile("LONG.TXT", line + "\r\nnext line\r\n");
  ASSERT_EQ(StartBrowse(name), 0);
  for (const std::string& key : c.keys) {
    ConsolePushKeys(key);
    ASSERT_TRUE(BrowseKey());
  }
  const std::string shown = c.firstChar == 0 ? "" : line.substr(c.firstChar - 1, c.lastChar - c.firstChar + 1);
  EXPECT_EQ(ScreenRowText(3), Row(shown));
  EXPECT_EQ(ScreenRowText(4), Row(c.band == 1 ? "next line" : ""));
  EXPECT_EQ(ScreenRowText(5), Row(std::string(2, '\x1A')));
  for (int row : {2, 24}) {
    EXPECT_EQ(ScreenRowText(row), kRulers[c.band]) << "row " << row;
    EXPECT_EQ(RowAttr(row), kWhiteOnRed) << "row " << row;
  }
  EXPECT_EQ(PageLabel(), "Page   1");
  ConsolePushKeys(kEsc);
  EXPECT_FALSE(BrowseKey());
}

INSTANTIATE_TEST_SUITE_P(
    Bands, BandTest,
    ::testing::Values(
        BandCase{"100 characters, band 1", 100, {}, 1, 1, 80},
        BandCase{"100 characters, band 2 from character 80", 100, {kRight}, 2, 80, 100},
        BandCase{"100 characters, band 3 empty", 100, {kRight, kRight}, 3, 0, 0},
        BandCase{"100 characters, band 4 empty", 100, {kRight, kRight, kRight}, 4, 0, 0},
        BandCase{"300 characters, band 1", 300, {}, 1, 1, 80},
        BandCase{"300 characters, band 2", 300, {kRight}, 2, 80, 159},
        BandCase{"300 characters, band 3", 300, {kRight, kRight}, 3, 160, 239},
        BandCase{"300 characters, band 4 ends at 254", 300, {kRight, kRight, kRight}, 4, 240, 254},
        BandCase{"300 characters, Left from band 4 to 3", 300, {kRight, kRight, kRight, kLeft}, 3, 160, 239},
        BandCase{"300 characters, Right Left back to band 1", 300, {kRight, kLeft}, 1, 1, 80}),
    [](const ::testing::TestParamInfo<BandCase>& info) { return CaseName(info.param.label); });

}  // namespace
}  // namespace browser_test
