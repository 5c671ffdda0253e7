// Paging back through the pages already handed over: PgUp, Home, PgDn, End
// and Enter on a page brought back; each page drawn whole as it was handed
// over, with what was done on it since, and its rows leading to their own
// files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/console.h"
#include "results/results.h"
#include "support/results_fixture.h"
#include "toolkit/screen.h"

using namespace results_test;

namespace {

constexpr uint8_t kScanPgUp = 73, kScanPgDn = 81, kScanHome = 71, kScanEnd = 79;
const std::string kPgUp = ExtendedKey(kScanPgUp);

// One key of the list's loop, the screen then read back at once.
bool Press(uint8_t scan) { return ListKey(0, scan); }

std::string FileOf(int n) { return "DATA/F" + std::to_string(n) + ".TXT"; }

// How two screens are compared: every cell's character and colour, or as
// the eye sees them (a blank's foreground colour does not show).
enum class Compare { Exact, AsSeen };

bool SameCell(const Cell& a, const Cell& b, Compare how) {
  if (a.ch != b.ch) return false;
  if (how == Compare::AsSeen && a.ch == ' ') return (a.attr & 0xF0) == (b.attr & 0xF0);
  return a.attr == b.attr;
}

// The first cell of rows `from` to `to` that differs between two screens,
// as text; empty when they are the same.
std::string FirstDifference(const std::vector<Cell>& now, const std::vector<Cell>& then, int from = 1, int to = 25,
                            Compare how = Compare::Exact) {
  for (int row = from; row <= to; ++row)
    for (int col = 1; col <= 80; ++col) {
      const std::size_t i = static_cast<std::size_t>(row - 1) * 80 + static_cast<std::size_t>(col - 1);
      if (SameCell(now[i], then[i], how)) continue;
      return "row " + std::to_string(row) + " column " + std::to_string(col) + ": '" + std::string(1, static_cast<char>(now[i].ch)) +
             "' attr " + std::to_string(now[i].attr) + ", was '" + std::string(1, static_cast<char>(then[i].ch)) + "' attr " +
             std::to_string(then[i].attr);
    }
  return "";
}

// Three pages of F1.TXT to F39.TXT in C:\DATA (17, 17 and a final page of
// 5), each screen kept as it stood when handed over; the final page is on
// view with its key loop still to run.
class PagingBack : public ResultsDiskTest {
 protected:
  void SetUp() override {
    ResultsDiskTest::SetUp();
    for (int n = 1; n <= 39; ++n) WriteFile(FileOf(n), "file " + std::to_string(n));
  }

  // The first screen as the run draws it before the search.
  static void DrawFirstScreen() {
    SetBackColor(0);
    ClearScreen();
    ShowTitle();
    ShowHeader(3);
    ShowHeader(4);
  }

  void ListThreePages() {
    DrawFirstScreen();
    ConsolePushKeys(kEnter);
    AddMatches(17);
    pages_.push_back(Snapshot());
    ConsolePushKeys(kEnter);
    AddMatches(17, "C:\\DATA", 18);
    pages_.push_back(Snapshot());
    AddMatches(5, "C:\\DATA", 35);
    OpenFinalPage();
    pages_.push_back(Snapshot());
  }

  // No tone, no bell since `bells` / `tones` were read.
  static void ExpectSilence(int bells, int tones) {
    EXPECT_EQ(ConsoleBellCount(), bells);
    EXPECT_EQ(ConsoleToneCount(), tones);
  }

  std::vector<std::vector<Cell>> pages_;
};

TEST_F(PagingBack, EachPageComesBackWholeAsHandedOver) {
  ListThreePages();
  struct Step {
    const char* key;
    uint8_t scan;
    int pageAfter;  // 0-based; the screen must then be that page's
  };
  const Step steps[] = {
      {"PgUp", kScanPgUp, 1}, {"PgUp", kScanPgUp, 0}, {"PgDn", kScanPgDn, 1}, {"End", kScanEnd, 2},
      {"Home", kScanHome, 0}, {"End", kScanEnd, 2},   {"PgUp", kScanPgUp, 1}, {"Home", kScanHome, 0},
  };
  const int bells = ConsoleBellCount();
  const int tones = ConsoleToneCount();
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.key) + " to page " + std::to_string(s.pageAfter + 1));
    EXPECT_TRUE(Press(s.scan));
    EXPECT_EQ(FirstDifference(Snapshot(), pages_[static_cast<std::size_t>(s.pageAfter)]), "");
    EXPECT_EQ(Results.History.OnView, static_cast<uint32_t>(s.pageAfter));
    EXPECT_EQ(Results.List.CurRow, 4);
  }
  ExpectSilence(bells, tones);
  // Enter on a page brought back shows the next page; on the newest page it
  // ends the key loop.
  EXPECT_TRUE(ListKey(kEnter[0], 0));
  EXPECT_EQ(FirstDifference(Snapshot(), pages_[1]), "");
  EXPECT_TRUE(ListKey(kEnter[0], 0));
  EXPECT_EQ(FirstDifference(Snapshot(), pages_[2]), "");
  EXPECT_FALSE(ListKey(kEnter[0], 0));
}

TEST_F(PagingBack, KeysWithNowhereToGoDoNothingAndSoundNothing) {
  ListThreePages();
  struct Case {
    const char* label;
    uint8_t to;            // the page brought back first: Home or End
    std::vector<uint8_t> keys;
  };
  const Case cases[] = {
      {"PgDn and End on the newest page", kScanEnd, {kScanPgDn, kScanEnd}},
      {"PgUp and Home on the first page", kScanHome, {kScanPgUp, kScanHome}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Press(c.to);
    Press(80);  // Down: row 5 lit, so a redraw would show
    WriteAt(1, 25, 0, 15, "DOS002 File Was Not Found            ");
    const std::vector<Cell> before = Snapshot();
    const int bells = ConsoleBellCount();
    const int tones = ConsoleToneCount();
    const long long sent = ConsoleBytesSent();
    for (uint8_t key : c.keys) EXPECT_TRUE(Press(key));
    EXPECT_EQ(FirstDifference(Snapshot(), before), "");
    ExpectSilence(bells, tones);
    EXPECT_EQ(ConsoleBytesSent(), sent);
    EXPECT_EQ(Results.List.CurRow, 5);
  }
}

TEST_F(PagingBack, EraseAndRenameOnAPageBroughtBackStayWithIt) {
  ListThreePages();
  Press(kScanPgUp);  // page 2: F18 on row 4 to F34 on row 20
  Press(80);
  Press(80);
  ASSERT_EQ(RowSpan(6, 31, 42), "F20     .TXT");
  Press(104);  // Alt-F1 on row 6
  EXPECT_FALSE(Exists(FileOf(20)));
  ASSERT_EQ(Results.List.CurRow, 7);
  ConsolePushKeys(Retype("NEW21.TXT", 7));
  Press(60);  // F2 on row 7
  EXPECT_FALSE(Exists(FileOf(21)));
  EXPECT_EQ(ReadFile("DATA/NEW21.TXT"), "file 21");

  // Away to page 1 and to the final page, and back: the erase and the
  // rename are still there, the rest of the page as handed over.
  for (uint8_t away : {kScanHome, kScanEnd}) {
    Press(away);
    Press(away == kScanHome ? kScanPgDn : kScanPgUp);
    const std::vector<Cell> now = Snapshot();
    EXPECT_EQ(FirstDifference(now, pages_[1], 1, 5), "");
    EXPECT_EQ(FirstDifference(now, pages_[1], 8, 25), "");
    EXPECT_EQ(RowSpan(6, 31, 42), "F20     .TXT");
    EXPECT_EQ(RowSpan(6, 58, 65), "*Erased*");
    EXPECT_EQ(RowSpan(7, 31, 42), "NEW21   .TXT");
    EXPECT_EQ(RowSpan(7, 58, 65), "03-17-87");
    EXPECT_EQ(ScreenCell(3, 4).attr, Attr(3, 15));
  }

  // The actions on the page brought back reach the rows' own files: the
  // erased row has none, the renamed row its new one, and a row of page 1
  // the file of page 1, not the one on the same row of another page.
  Press(80);
  Press(80);
  Press(104);  // Alt-F1 again on the erased row
  EXPECT_EQ(RowSpan(25, 1, 37), "DOS002 File Was Not Found            ");
  Press(80);
  ConsolePushKeys("y");
  Press(83);  // Delete on the renamed row, answered yes
  EXPECT_FALSE(Exists("DATA/NEW21.TXT"));
  Press(kScanHome);
  Press(104);  // row 4 of page 1
  EXPECT_FALSE(Exists(FileOf(1)));
  for (int n : {18, 35}) EXPECT_TRUE(Exists(FileOf(n))) << n;
}

TEST_F(PagingBack, CopyAndViewOnAPageBroughtBackReachTheRowsOwnFiles) {
  ListThreePages();
  // Row 6 of the final page names F37: gone, a view of it would fail.
  std::filesystem::remove(Host(FileOf(37)));
  Press(kScanHome);
  Press(80);  // row 5 of page 1: F2
  ConsolePushKeys(Retype("COPY2.TXT", 6));
  Press(61);  // F3
  EXPECT_EQ(ReadFile("DATA/COPY2.TXT"), "file 2");
  Press(80);  // row 6: F3.TXT
  ConsolePushKeys(kEsc);  // out of the browser at once
  Press(62);  // F4
  // Page 1 drawn again, its own 17 rows, row 6 lit and row 25 blank.  (The
  // browser's cleared screen leaves the blanks of column 80 in its white.)
  const std::vector<Cell> now = Snapshot();
  EXPECT_EQ(FirstDifference(now, pages_[0], 1, 3, Compare::AsSeen), "");
  EXPECT_EQ(FirstDifference(now, pages_[0], 5, 5, Compare::AsSeen), "");
  EXPECT_EQ(FirstDifference(now, pages_[0], 7, 25, Compare::AsSeen), "");
  EXPECT_EQ(RowSpan(6, 31, 42), "F3      .TXT");
  EXPECT_EQ(ScreenCell(3, 6).attr, Attr(3, 15));
  EXPECT_EQ(Results.List.CurRow, 6);
}

TEST_F(PagingBack, TheFinalPageBroughtBackKeepsItsTailAndLastRow) {
  ListThreePages();
  Press(kScanHome);
  Press(kScanEnd);
  EXPECT_EQ(FirstDifference(Snapshot(), pages_[2]), "");
  EXPECT_EQ(Results.List.LastRow, 8);
  EXPECT_EQ(Results.List.PageRows, 8);
  Press(72);  // Up from row 4 wraps to the final page's last row
  EXPECT_EQ(Results.List.CurRow, 8);
  EXPECT_EQ(ScreenCell(3, 8).attr, Attr(3, 15));
  Press(kScanPgUp);
  EXPECT_EQ(Results.List.LastRow, 20);
  Press(72);  // and from row 4 of a full page to row 20
  EXPECT_EQ(Results.List.CurRow, 20);
}

// Paging back while the search waits on a full page: Enter on the newest
// page goes on with the search, which fills the next page from row 4.
TEST_F(PagingBack, EnterOnTheNewestPageGoesOnWithTheSearch) {
  DrawFirstScreen();
  ConsolePushKeys(kEnter);
  AddMatches(17);
  const std::vector<Cell> first = Snapshot();
  // On page 2: back to page 1, erase F1 there, forward, on with the search.
  ConsolePushKeys(kPgUp + kAltF1 + kEnter + kEnter);
  AddMatches(17, "C:\\DATA", 18);
  EXPECT_FALSE(Exists(FileOf(1)));
  EXPECT_TRUE(Exists(FileOf(18)));
  EXPECT_EQ(Results.List.FillRow, 3);
  EXPECT_EQ(Results.List.CurRow, 4);
  AddMatches(2, "C:\\DATA", 35);
  EXPECT_EQ(RowSpan(4, 31, 42), "F35     .TXT");
  EXPECT_EQ(RowSpan(5, 31, 42), "F36     .TXT");
  OpenFinalPage();
  Press(kScanHome);
  const std::vector<Cell> now = Snapshot();
  EXPECT_EQ(FirstDifference(now, first, 1, 3), "");
  EXPECT_EQ(FirstDifference(now, first, 5, 25), "");
  EXPECT_EQ(RowSpan(4, 58, 65), "*Erased*");
  EXPECT_EQ(Results.History.Pages, 3u);
}

}  // namespace
