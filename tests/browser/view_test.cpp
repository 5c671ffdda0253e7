// The lines on view, the end marker and the page label after PgDn, PgUp,
// Home, End and the band keys, and the keys that must change nothing.
#include <string>
#include <vector>

#include "browser/session.h"
#include "support/browser_fixture.h"

namespace browser_test {
namespace {

struct ViewCase {
  const char* label;
  std::string content;
  std::vector<std::string> keys;  // pressed after the first page
  // Not looked at when lineCount is 0, so the marker-only cases simply carry 1 here.
  int firstLine;   // "line N" on row 3
  int lineCount;   // lines on view from row 3
  // With 0 the lines must fill all 21 rows, and markerAttr is then not looked at.
  int markerRow;   // row of the end marker, 0 for none; rows below it blank
  uint8_t markerAttr;
  int page;        // the label's number
};

// The number is right-justified in three columns and grows beyond them when longer: 1 gives "Page
// 1", 1000 gives "Page 1000". The size test guards the subtraction, which is unsigned: 3 - 4 would
// wrap round to a huge fill count.
std::string PageText(int page) {
  std::string number = std::to_string(page);
  return "Page " + std::string(number.size() < 3 ? 3 - number.size() : 0, ' ') + number;
}

const std::string kMarkerRow = Row(std::string(2, '\x1A'));

// Shown by GoogleTest in place of the bytes of a failing case.
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.label; }

class ViewTest : public BrowserFixture, public ::testing::WithParamInterface<ViewCase> {};

// Each key is pushed and handled before the next, so a key that ends browsing too early stops the
// test at that key. The screen and label are read before Esc, which ends the browse.
TEST_P(ViewTest, ShowsTheRowsAndLabel) {
  const ViewCase& c = GetParam();
  SCOPED_TRACE(c.label);
  const std::string name = MakeFile("VIEW.TXT", c.content);
  ASSERT_EQ(StartBrowse(name), 0);
  for (const std::string& key : c.keys) {
    ConsolePushKeys(key);
    ASSERT_TRUE(BrowseKey());
  }
  for (int row = 3; row <= 23; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    const int index = row - 3;
    // Tested first, so a row counted as text is never taken for the marker. Consecutive numbers
    // from firstLine also show that no line was skipped or repeated.
    if (index < c.lineCount) {
      EXPECT_EQ(ScreenRowText(row), Row("line " + std::to_string(c.firstLine + index)));
      EXPECT_EQ(RowAttr(row), kWhiteOnBlue);
    } else if (row == c.markerRow) {
      EXPECT_EQ(ScreenRowText(row), kMarkerRow);
      // The colour needs its own check: a blue on blue marker has the same characters in its cells
      // as a visible one, so the text comparison cannot tell them apart.
      EXPECT_EQ(RowAttr(row), c.markerAttr);
    } else {
      // Reached with markerRow 0 only when a case gives fewer than 21 lines; such a case
      // contradicts itself and fails here.
      EXPECT_GT(c.markerRow, 0) << "a row neither line nor marker nor below the marker";
      EXPECT_EQ(ScreenRowText(row), Row(""));
      EXPECT_EQ(RowAttr(row), kWhiteOnBlue);
    }
  }
  EXPECT_EQ(PageLabel(), PageText(c.page));
  ConsolePushKeys(kEsc);
  EXPECT_FALSE(BrowseKey());
}

const std::string k100 = NumberedLines(100);

INSTANTIATE_TEST_SUITE_P(
    Pages, ViewTest,
    ::testing::Values(
        ViewCase{"empty file: the marker on row 3", "", {}, 1, 0, 3, kWhiteOnBlue, 1},
        ViewCase{"5 lines: the marker on row 8", NumberedLines(5), {}, 1, 5, 8, kWhiteOnBlue, 1},
        ViewCase{"20 lines: marker blue on blue on row 23", NumberedLines(20), {}, 1, 20, 23, kBlueOnBlue, 1},
        ViewCase{"21 lines: a full page, no marker", NumberedLines(21), {}, 1, 21, 0, 0, 1},
        ViewCase{"21 lines, PgDn: the marker alone on row 3", NumberedLines(21), {kPgDn}, 1, 0, 3, kWhiteOnBlue, 2},
        ViewCase{"21 lines, PgDn PgUp: the first page again", NumberedLines(21), {kPgDn, kPgUp}, 1, 21, 0, 0, 1},
        ViewCase{"41 lines, PgDn: marker white on black on row 23", NumberedLines(41), {kPgDn}, 22, 20, 23,
                 kWhiteOnBlack, 2},
        ViewCase{"41 lines, PgDn PgUp", NumberedLines(41), {kPgDn, kPgUp}, 1, 21, 0, 0, 1},
        ViewCase{"30 lines, PgDn: a short page counts as page 2", NumberedLines(30), {kPgDn}, 22, 9, 12,
                 kWhiteOnBlue, 2},
        ViewCase{"30 lines, PgDn PgUp: back to page 1", NumberedLines(30), {kPgDn, kPgUp}, 1, 21, 0, 0, 1},
        ViewCase{"100 lines, PgDn", k100, {kPgDn}, 22, 21, 0, 0, 2},
        ViewCase{"100 lines, PgDn PgDn", k100, {kPgDn, kPgDn}, 43, 21, 0, 0, 3},
        ViewCase{"100 lines, PgDn PgDn PgUp", k100, {kPgDn, kPgDn, kPgUp}, 22, 21, 0, 0, 2},
        ViewCase{"100 lines, PgDn PgDn Home", k100, {kPgDn, kPgDn, kHome}, 1, 21, 0, 0, 1},
        ViewCase{"100 lines, four PgDn: short last page", k100, {kPgDn, kPgDn, kPgDn, kPgDn}, 85, 16, 19,
                 kWhiteOnBlue, 5},
        ViewCase{"100 lines, four PgDn then PgUp", k100, {kPgDn, kPgDn, kPgDn, kPgDn, kPgUp}, 59, 21, 0, 0, 4},
        ViewCase{"100 lines, End", k100, {kEnd}, 80, 21, 0, 0, 5},
        ViewCase{"100 lines, End PgUp", k100, {kEnd, kPgUp}, 59, 21, 0, 0, 4},
        ViewCase{"100 lines, End PgUp Home", k100, {kEnd, kPgUp, kHome}, 1, 21, 0, 0, 1},
        ViewCase{"100 lines, End PgDn: the marker page", k100, {kEnd, kPgDn}, 1, 0, 3, kWhiteOnBlue, 6},
        ViewCase{"100 lines, End Right Left: same lines, same page", k100, {kEnd, kRight, kLeft}, 80, 21, 0, 0, 5},
        ViewCase{"100 lines, PgDn PgDn Right Left: same lines, same page", k100, {kPgDn, kPgDn, kRight, kLeft}, 43,
                 21, 0, 0, 3},
        ViewCase{"40000 lines, End: counters past 32767", NumberedLines(40000), {kEnd}, 39980, 21, 0, 0, 1905},
        ViewCase{"40000 lines, End PgUp", NumberedLines(40000), {kEnd, kPgUp}, 39959, 21, 0, 0, 1904},
        // A four-digit label, then a shorter one: no digit of the longer stays.
        ViewCase{"20999 lines, End: page 1000", NumberedLines(20999), {kEnd}, 20979, 21, 0, 0, 1000},
        ViewCase{"20999 lines, End PgUp: page 999", NumberedLines(20999), {kEnd, kPgUp}, 20958, 21, 0, 0, 999},
        ViewCase{"20999 lines, End Home: page 1", NumberedLines(20999), {kEnd, kHome}, 1, 21, 0, 0, 1},
        ViewCase{"code 26 ends the text", NumberedLines(3) + "\x1A" + "line 4\r\n", {}, 1, 3, 6, kWhiteOnBlue, 1},
        ViewCase{"lines ended by LF alone", NumberedLines(5, "\n"), {}, 1, 5, 8, kWhiteOnBlue, 1},
        ViewCase{"lines ended by CR alone", NumberedLines(5, "\r"), {}, 1, 5, 8, kWhiteOnBlue, 1}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return CaseName(info.param.label); });

// Keys that must leave the screen as it is: every cell is compared after a
// sentinel was stamped on the title, the rulers and the first and last text
// rows, which any redraw would overwrite.
struct StillCase {
  const char* label;
  std::string content;
  // Handled one by one before the sentinels are stamped, so these keys may redraw the screen.
  std::vector<std::string> setup;
  std::vector<std::string> keys;
};

void PrintTo(const StillCase& c, std::ostream* os) { *os << c.label; }

class StillTest : public BrowserFixture, public ::testing::WithParamInterface<StillCase> {};

// Each place is a column and a row. Column 75 of row 1 is where the number of the page label
// begins, so rewriting the label alone is noticed too.
void StampSentinels() {
  SetBackColor(0);
  SetForeColor(14);
  const int places[][2] = {{75, 1}, {1, 2}, {1, 3}, {40, 23}, {1, 24}};
  for (const auto& place : places) {
    MoveCursor(place[0], place[1]);
    ConWrite("#");
  }
}

// Row by row, 80 cells each, 2000 in all: the cell at (col, row) has index (row - 1) * 80 + col -
// 1.
std::vector<Cell> Screen() {
  std::vector<Cell> cells;
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) cells.push_back(ScreenCell(col, row));
  return cells;
}

// Character and attribute both count, so a change of colour alone is a difference.
bool SameCells(const std::vector<Cell>& a, const std::vector<Cell>& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].ch != b[i].ch || a[i].attr != b[i].attr) return false;
  return a.size() == b.size();
}

TEST_P(StillTest, ChangesNothing) {
  const StillCase& c = GetParam();
  SCOPED_TRACE(c.label);
  const std::string name = MakeFile("STILL.TXT", c.content);
  ASSERT_EQ(StartBrowse(name), 0);
  for (const std::string& key : c.setup) {
    ConsolePushKeys(key);
    ASSERT_TRUE(BrowseKey());
  }
  // Must follow the setup keys, whose redraws would wipe the sentinels, and come before the
  // snapshot, which has to contain them.
  StampSentinels();
  const std::vector<Cell> before = Screen();
  // All keys wait at once, as when typed ahead: an ordinary key must not
  // take the key after it as its scan code.
  int keysLeft = static_cast<int>(c.keys.size());
  for (const std::string& key : c.keys) ConsolePushKeys(key);
  while (keysLeft-- > 0) ASSERT_TRUE(BrowseKey());
  // BrowseKey ran once per key, though an extended key is two bytes, a zero and its scan code. A
  // second byte left unread would still be waiting here.
  EXPECT_FALSE(KeyWaiting()) << "each key is read whole";
  EXPECT_TRUE(SameCells(before, Screen()));
  ConsolePushKeys(kEsc);
  EXPECT_FALSE(BrowseKey());
}

// The letters have the codes of working scan codes: "Q" is 81, as PgDn is, so a "Q" that took the
// next one as its scan code would turn the page. The 100 lines leave room for that to show. The
// extended keys give their length of 2 because a string built from the bare literal would end at
// the leading zero and be empty.
INSTANTIATE_TEST_SUITE_P(
    Keys, StillTest,
    ::testing::Values(
        StillCase{"empty file: PgDn PgUp Home End", "", {}, {kPgDn, kPgUp, kHome, kEnd}},
        StillCase{"5 lines: PgDn PgUp Home End", NumberedLines(5), {}, {kPgDn, kPgUp, kHome, kEnd}},
        StillCase{"21 lines, first page: PgUp Home", NumberedLines(21), {}, {kPgUp, kHome}},
        StillCase{"41 lines at the end: PgDn End", NumberedLines(41), {kPgDn}, {kPgDn, kEnd}},
        StillCase{"Left on band 1", NumberedLines(30), {}, {kLeft}},
        StillCase{"Right on band 4", NumberedLines(30), {kRight, kRight, kRight}, {kRight}},
        StillCase{"ordinary keys whose codes are scan codes: Q Q G O O M", NumberedLines(100), {},
                  {"Q", "Q", "G", "O", "O", "M"}},
        StillCase{"extended keys without a use: F1 Up Down", NumberedLines(100), {},
                  {std::string("\0\x3B", 2), std::string("\0\x48", 2), std::string("\0\x50", 2)}}),
    [](const ::testing::TestParamInfo<StillCase>& info) { return CaseName(info.param.label); });

}  // namespace
}  // namespace browser_test
