// The drawing of the results screen: title, header, key bar, result rows in
// their three forms, the blank tail of the final page and the banner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "results/results.h"
#include "support/results_fixture.h"
#include "toolkit/screen.h"

using namespace results_test;

namespace {

// Exactly 80 characters, so it can be compared with a whole ScreenRowText. The headings sit over
// the row's fields: FileName.Ext starts in column 31 and FileDate in column 58, the same columns
// that IsRowSegment gives for the name and the date.
const std::string kHeader = "  Directory Name              FileName.Ext   File Size   FileDate  File Time    ";
// 41 characters, which fills columns 20 to 60 exactly and leaves 19 blanks on either side within
// columns 1 to 79.
const std::string kTitle = "MORVAL Rel. 2.1  Disk File Search Utility";

// Columns that DrawRowPlain and DrawRowLit write (when Dir fits in 26).
bool IsRowSegment(int col) {
  // The ranges are directory, name with extension, size, date and time. The gaps between them
  // (29-30, 43-44, 57, 66-69) and columns 1-2 and 75-80 are not touched by these two draws.
  return (col >= 3 && col <= 28) || (col >= 31 && col <= 42) || (col >= 45 && col <= 56) ||
         (col >= 58 && col <= 65) || (col >= 70 && col <= 74);
}

// Checks the character and the attribute, since a blank in another colour would still read as a
// space. It relies on the calling test not having written to column 80 of row 25; the DOS messages
// used here are 37 characters long and stay clear of it.
void ExpectStatusRowBlank() {
  for (int col = 1; col <= 79; ++col) {
    EXPECT_EQ(ScreenCell(col, 25).ch, ' ') << "column " << col;
    EXPECT_EQ(ScreenCell(col, 25).attr, Attr(0, 0)) << "column " << col;
  }
  // Never written: still the cell the console started with.
  EXPECT_EQ(ScreenCell(80, 25).attr, 0x07);
}

using ResultsScreen = ResultsScreenTest;

// Rows 4 and 20 are changed first, so the reset has to overwrite them; 4, 12 and 20 stand for the
// first, a middle and the last row of a page.
TEST_F(ResultsScreen, ResetRowsGivesEveryRowItsZeroTexts) {
  Results.ResultRows[4].Name = "CHANGED ";
  Results.ResultRows[20].Mark = "E";
  ResetRows();
  for (int row : {4, 12, 20}) {
    const ResultRow& r = Results.ResultRows[row];
    EXPECT_EQ(r.Dir, std::string(63, '0')) << row;
    EXPECT_EQ(r.Name, "00000000") << row;
    EXPECT_EQ(r.Ext, "000") << row;
    EXPECT_EQ(r.Size, "000000000000") << row;
    EXPECT_EQ(r.Date, "00-00-00") << row;
    EXPECT_EQ(r.Time, "00:00") << row;
    EXPECT_EQ(r.Mark, "*") << row;
  }
}

TEST_F(ResultsScreen, TitleIsCentredInColumns20To60AndLeavesColumn80) {
  // A marker in its own colours: if the title line were written 80 columns wide, both the X and
  // its attribute would be lost.
  WriteAt(80, 1, 4, 14, "X");
  // Any value other than 4 would do; it makes the return to the first result row visible.
  Results.List.CurRow = 9;
  ShowTitle();
  EXPECT_EQ(Results.List.CurRow, 4);
  EXPECT_EQ(RowSpan(1, 1, 19), std::string(19, ' '));
  EXPECT_EQ(RowSpan(1, 20, 60), kTitle);
  EXPECT_EQ(RowSpan(1, 61, 79), std::string(19, ' '));
  for (int col = 1; col <= 79; ++col) EXPECT_EQ(ScreenCell(col, 1).attr, Attr(0, 11)) << "column " << col;
  EXPECT_EQ(ScreenCell(80, 1).ch, 'X');
  EXPECT_EQ(ScreenCell(80, 1).attr, Attr(4, 14));
  EXPECT_EQ(CursorShapeNow(), CursorShape::Hidden);
}

TEST_F(ResultsScreen, HeaderIsBlackOnGreyAndBlanksTheStatusRow) {
  // Text is put on the status row beforehand so that the blank check proves ShowHeader cleared it.
  WriteAt(1, 25, 0, 15, "DOS002 File Was Not Found            ");
  ShowHeader(3);
  EXPECT_EQ(ScreenRowText(3), kHeader);
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(ScreenCell(col, 3).attr, Attr(7, 0)) << "column " << col;
  ExpectStatusRowBlank();
  EXPECT_EQ(CursorShapeNow(), CursorShape::Hidden);
}

TEST_F(ResultsScreen, KeyBarHasFiveBoxesWithTheirLabelsAndKeyParts) {
  ShowKeyBar();
  struct Box {
    int left, right;
    bool doubleLine;
    uint8_t border;
    int labelCol;
    std::string label;
    std::size_t keyLength;
  };
  const Box boxes[] = {
      {1, 15, true, 0x0B, 2, "ALT F1 Erase", 6},  {17, 31, false, 0x0F, 18, " F2  Rename", 3},
      {32, 47, false, 0x0F, 33, " F3  Copy  ", 3}, {48, 63, false, 0x0F, 49, " F4  Browse", 3},
      {65, 80, true, 0x0B, 66, " CR  Continue", 0},
  };
  for (const Box& b : boxes) {
    SCOPED_TRACE("box at column " + std::to_string(b.left));
    // Box-drawing codes of code page 437 in the order top left, top right, bottom left, bottom
    // right; the double-line set is used for the first and last box, the single-line set for the
    // three between.
    const uint8_t corners[4] = {static_cast<uint8_t>(b.doubleLine ? 201 : 218),
                                static_cast<uint8_t>(b.doubleLine ? 187 : 191),
                                static_cast<uint8_t>(b.doubleLine ? 200 : 192),
                                static_cast<uint8_t>(b.doubleLine ? 188 : 217)};
    EXPECT_EQ(ScreenCell(b.left, 22).ch, corners[0]);
    EXPECT_EQ(ScreenCell(b.right, 22).ch, corners[1]);
    EXPECT_EQ(ScreenCell(b.left, 24).ch, corners[2]);
    EXPECT_EQ(ScreenCell(b.right, 24).ch, corners[3]);
    EXPECT_EQ(ScreenCell(b.left + 1, 22).ch, b.doubleLine ? 205 : 196);
    EXPECT_EQ(ScreenCell(b.right, 23).ch, b.doubleLine ? 186 : 179);
    for (int col = b.left; col <= b.right; ++col) EXPECT_EQ(ScreenCell(col, 22).attr, b.border);
    EXPECT_EQ(RowSpan(23, b.labelCol, b.labelCol + static_cast<int>(b.label.size()) - 1), b.label);
    for (std::size_t i = 0; i < b.label.size(); ++i) {
      // The first keyLength characters take the key colour and the rest are white. For "ALT F1
      // Erase" with length 6, characters 0 to 5 are 0x0B and the blank after F1 is already 0x0F;
      // length 0 makes the whole label white.
      const uint8_t expected = i < b.keyLength ? 0x0B : 0x0F;
      EXPECT_EQ(ScreenCell(b.labelCol + static_cast<int>(i), 23).attr, expected) << "label character " << i;
    }
  }
  // Columns 16 and 64 are the only gaps in the bar, as the three middle boxes adjoin (31/32 and
  // 47/48). The gap cells hold character 0 and not a space, so a text comparison with blanks would
  // not match them.
  for (int row = 22; row <= 24; ++row) {
    for (int col : {16, 64}) {
      EXPECT_EQ(ScreenCell(col, row).ch, 0) << col << "," << row;
      EXPECT_EQ(ScreenCell(col, row).attr, Attr(0, 0)) << col << "," << row;
    }
  }
  EXPECT_EQ(CursorShapeNow(), CursorShape::Hidden);
}

TEST_F(ResultsScreen, NewMatchFillsItsColumnsOnABlankRow) {
  struct Case {
    std::string fileName, size, nameArea, sizeColumn;
  };
  const Case cases[] = {
      {"READ.ME", "25,307", "READ    .ME ", "      25,307"},
      {"README", "1", "README  .   ", "           1"},
      {"AUTOEXEC.BAT", "999,999,999", "AUTOEXEC.BAT", " 999,999,999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    // A new state puts each case back on row 4 with a MatchCount of 0; without it the second match
    // would land on row 5.
    Results = ResultsState{};
    // Fills the row with coloured text, so that any column AddResultRow failed to blank would show
    // up as '#' or keep the wrong attribute.
    WriteAt(1, 4, 4, 14, std::string(80, '#'));
    AddResultRow(Match("C:\\DOS", c.fileName, c.size, "03-17-87", "12:00"));
    // Adds up to 80 columns: 2 + 6 + 22 for the directory part, 12 for the name, 2 + 12 for the
    // size, 1 + 8 for the date, 4 + 5 for the time and 6 at the end.
    const std::string expected = "  C:\\DOS" + std::string(22, ' ') + c.nameArea + "  " + c.sizeColumn + " " +
                                 "03-17-87" + "    " + "12:00" + std::string(6, ' ');
    EXPECT_EQ(ScreenRowText(4), expected);
    for (int col = 1; col <= 80; ++col) {
      // Differs from IsRowSegment in the directory: a fresh row colours only the six characters of
      // "C:\DOS" (columns 3 to 8), while the plain and lit forms colour the field through column
      // 28.
      const bool written = (col >= 3 && col <= 8) || (col >= 31 && col <= 42) || (col >= 45 && col <= 56) ||
                           (col >= 58 && col <= 65) || (col >= 70 && col <= 74);
      EXPECT_EQ(ScreenCell(col, 4).attr, written ? Attr(0, 7) : Attr(0, 0)) << "column " << col;
    }
    const ResultRow& r = Results.ResultRows[4];
    EXPECT_EQ(r.Dir, "C:\\DOS");
    // Name must be padded to 8, which puts the dot in column 39. The end column follows the stored
    // length of Ext, so an extension of two characters is compared up to column 41 and one of
    // three up to column 42.
    EXPECT_EQ(r.Name + "." + r.Ext, RowSpan(4, 31, 39 + static_cast<int>(r.Ext.size())));
    EXPECT_EQ(r.Size, c.sizeColumn);
    EXPECT_EQ(r.Date, "03-17-87");
    EXPECT_EQ(r.Time, "12:00");
    EXPECT_EQ(r.Mark, "*");
    // After one match CurRow is already the next free row, while FillRow and LastFilledRow name
    // the row just filled.
    const ListState& list = Results.List;
    EXPECT_EQ(list.CurRow, 5);
    EXPECT_EQ(list.FillRow, 4);
    EXPECT_EQ(list.LastFilledRow, 4);
    EXPECT_EQ(list.MatchCount, 1u);
  }
}

TEST_F(ResultsScreen, HighlightAndPlainRowsWriteOnlyTheirSegments) {
  AddResultRow(Match("C:\\DOS", "READ.ME"));
  WriteAt(1, 25, 0, 15, "DOS005 File Access Denied            ");
  DrawRowLit(4);
  for (int col = 1; col <= 80; ++col)
    EXPECT_EQ(ScreenCell(col, 4).attr, IsRowSegment(col) ? Attr(3, 15) : Attr(0, 0)) << "lit, column " << col;
  ExpectStatusRowBlank();
  EXPECT_EQ(CursorShapeNow(), CursorShape::Hidden);

  // DrawRowLit has just wiped the status row, so the message is written again to show that
  // DrawRowPlain keeps it.
  WriteAt(1, 25, 0, 15, "DOS005 File Access Denied            ");
  DrawRowPlain(4);
  for (int col = 1; col <= 80; ++col)
    EXPECT_EQ(ScreenCell(col, 4).attr, IsRowSegment(col) ? Attr(0, 7) : Attr(0, 0)) << "plain, column " << col;
  // The plain form leaves the status row alone.
  EXPECT_EQ(RowSpan(25, 1, 6), "DOS005");
  EXPECT_EQ(RowSpan(4, 31, 42), "READ    .ME ");
}

// The directory field ends by column 29, so column 30 stays blank before
// the name: a directory of up to 27 characters is shown whole, a longer one
// as its drive, "..." and its last 21 characters.  The row, its path and
// its file keep the whole directory.
TEST_F(ResultsScreen, LongDirectoryIsCutInItsMiddleAndKeptWholeForTheFile) {
  // "C:\" and letters up to `length` characters.
  auto dirOf = [](std::size_t length) {
    std::string dir = "C:\\";
    // Adds components of seven characters and a backslash until the length is reached or passed:
    // 3, 11, 19, 27, 35 and so on. For 28 the loop stops at 35 and the resize cuts it back.
    for (char c = 'A'; dir.size() < length; ++c) dir += std::string(7, c) + "\\";
    dir.resize(length);
    // A cut can fall right after a component, as it does at 27. The final backslash is replaced
    // because RowPath adds its own separator to a directory longer than three characters.
    if (dir.back() == '\\') dir.back() = 'Z';
    return dir;
  };
  struct Case {
    std::string dir, shown;
  };
  // 27 and 28 lie on either side of the limit. In the cut form, 3 + 3 + 21 makes 27 again: d28
  // drops its first 7 characters, d63 its first 42 and d250 its first 229, each leaving 21.
  const std::string d27 = dirOf(27), d28 = dirOf(28), d29 = dirOf(29), d63 = dirOf(63), d250 = dirOf(250);
  const Case cases[] = {
      {"C:\\", "C:\\"},
      {d27, d27},
      {d28, "C:\\..." + d28.substr(7)},
      {d29, "C:\\..." + d29.substr(8)},
      {d63, "C:\\..." + d63.substr(42)},
      {d250, "C:\\..." + d250.substr(229)},
      {"C:\\USR\\LIB\\PYTHON3\\DIST-P~1\\TF-PLU~1\\REGIST~1.IO", "C:\\...\\TF-PLU~1\\REGIST~1.IO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir + " (" + std::to_string(c.dir.size()) + ")");
    ASSERT_LE(c.shown.size(), 27u);
    // Starts the fixture over for each case, since the checks below read the match from row 4.
    SetUp();
    AddResultRow(Match(c.dir, "VICTIM.TXT", "16,761", "06-12-25"));
    EXPECT_EQ(ShownDir(Results.ResultRows[4]), c.shown);
    // The three forms are drawn over one another on the same row, so each must give the same text
    // whatever the previous one left there.
    for (auto draw : {DrawRowFresh, DrawRowPlain, DrawRowLit}) {
      draw(4);
      // Columns 3 to 30 are 28 wide and the shown text is at most 27, so at least one blank is
      // always compared before the name.
      EXPECT_EQ(RowSpan(4, 3, 30), c.shown + std::string(28 - c.shown.size(), ' '));
      EXPECT_EQ(RowSpan(4, 31, 80), "VICTIM  .TXT        16,761 06-12-25    12:00      ");
    }
    EXPECT_EQ(Results.ResultRows[4].Dir, c.dir);
    // "C:\" is the one case of three characters and already ends in a backslash, so no second one
    // is expected. The blanks that pad the name stay in the path.
    EXPECT_EQ(RowPath(Results.ResultRows[4]), c.dir + (c.dir.size() > 3 ? "\\" : "") + "VICTIM  .TXT");
  }
}

TEST_F(ResultsScreen, RowPathAndDisplayName) {
  struct Case {
    std::string dir, name, ext, path, shown;
  };
  // The path keeps the padding of Name and Ext, while the display name drops it. With a blank
  // extension the dot remains, giving "README.".
  const Case cases[] = {
      {"C:\\", "AUTOEXEC", "BAT", "C:\\AUTOEXEC.BAT", "AUTOEXEC.BAT"},
      {"C:\\DOS", "READ    ", "ME", "C:\\DOS\\READ    .ME", "READ.ME"},
      {"D:\\A\\B", "README  ", "   ", "D:\\A\\B\\README  .   ", "README."},
  };
  for (const Case& c : cases) {
    ResultRow r;
    r.Dir = c.dir;
    r.Name = c.name;
    r.Ext = c.ext;
    EXPECT_EQ(RowPath(r), c.path) << c.dir << " " << c.name;
    EXPECT_EQ(DisplayName(r), c.shown) << c.dir << " " << c.name;
  }
}

TEST_F(ResultsScreen, BlankTailBlanksUnderTheFinalHeader) {
  struct Case {
    uint16_t lastFilled;
    int firstBlank;  // 22: nothing blanked
  };
  // The row after LastFilledRow belongs to the header, so blanking starts two rows down: 19 leaves
  // only row 21 to blank, 4 leaves rows 6 to 21, and 20 leaves none.
  for (const Case c : {Case{19, 21}, Case{4, 6}, Case{20, 22}}) {
    SCOPED_TRACE("LastFilledRow " + std::to_string(c.lastFilled));
    for (int row = 4; row <= 21; ++row) WriteAt(1, row, 1, 14, std::string(80, 'x'));
    Results.List.LastFilledRow = c.lastFilled;
    Results.List.CurRow = c.lastFilled + 1;
    // Cleared for each case, because the previous BlankTail has set it.
    Results.List.ListEnded = false;
    BlankTail();
    EXPECT_EQ(Results.List.LastRow, c.lastFilled);
    EXPECT_TRUE(Results.List.ListEnded);
    for (int row = 4; row <= 21; ++row) {
      // BlankTail does not draw the header itself, so the row just under the last match must still
      // hold its 'x'.
      const bool blank = row >= c.firstBlank;
      EXPECT_EQ(ScreenRowText(row), std::string(80, blank ? ' ' : 'x')) << "row " << row;
      EXPECT_EQ(ScreenCell(80, row).attr, blank ? Attr(0, 0) : Attr(1, 14)) << "row " << row;
    }
  }
}

TEST_F(ResultsScreen, BannerIsOneLineOnAClearedScreen) {
  // Puts text on row 4, so the blank rows checked below show that the banner clears the screen.
  AddResultRow(Match("C:\\DOS", "READ.ME"));
  ShowBanner();
  const std::string line = ScreenRowText(1);
  EXPECT_EQ(line.substr(0, 5), "     ");
  EXPECT_NE(line.substr(0, 74).find("MORVAL"), std::string::npos);
  EXPECT_NE(line.substr(0, 74).find("2.1"), std::string::npos);
  EXPECT_NE(line.substr(0, 74).find("(C)"), std::string::npos);
  // Index 73 is column 74: the banner text must end exactly there, with columns 75 to 80 blank.
  EXPECT_NE(line[73], ' ');
  EXPECT_EQ(line.substr(74), std::string(6, ' '));
  EXPECT_EQ(ScreenCell(1, 1).attr, Attr(0, 15));
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(ScreenRowText(row), std::string(80, ' ')) << "row " << row;
  EXPECT_EQ(CursorCol(), 1);
  EXPECT_EQ(CursorRow(), 2);
}

}  // namespace
