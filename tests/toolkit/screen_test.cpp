// Positioned writes, blank runs, blocks, lines and frames on the headless
// console.
#include "toolkit/screen.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/toolkit_fixture.h"

namespace {

using ScreenPrimitives = ToolkitTest;

TEST_F(ScreenPrimitives, WriteAtPutsTextInItsColoursAndLeavesTheCursorAfterIt) {
  // Hidden beforehand, so the shape check below shows that writing does not bring the cursor back.
  CursorOff();
  WriteAt(5, 3, 1, 14, "Hello");
  EXPECT_EQ(ScreenText(5, 3, 5), "Hello");
  EXPECT_EQ(ScreenCell(5, 3).attr, Attr(14, 1));
  EXPECT_EQ(ScreenCell(4, 3).ch, ' ');
  // Five characters from column 5 leave the cursor in column 10, the next free one.
  EXPECT_EQ(CursorCol(), 10);
  EXPECT_EQ(CursorRow(), 3);
  EXPECT_EQ(CursorShapeNow(), CursorShape::Hidden);
  EXPECT_EQ(CurrentForeColor(), 14);
  EXPECT_EQ(CurrentBackColor(), 1);
}

TEST_F(ScreenPrimitives, ColoursAndPositionsPassTheirLow8Bits) {
  // 0x10F: low byte 15, white; the whole value would be blinking white.
  WriteAt(0x105, 0x103, 0x101, 0x10F, "X");
  // Column 0x105 and row 0x103 are cut to 5 and 3, and background 0x101 to 1.
  EXPECT_EQ(ScreenCell(5, 3).ch, 'X');
  EXPECT_EQ(ScreenCell(5, 3).attr, Attr(15, 1));
  WriteAt(1, 1, 0, 31, "B");  // 16-31 blink
  // Foreground 31 is 16 + 15: white in the low four bits, with blinking moved to bit 7 of the
  // attribute, giving 0x8F.
  EXPECT_EQ(ScreenCell(1, 1).attr, 0x80 | Attr(15, 0));
}

TEST_F(ScreenPrimitives, WriteAtPaddedBlanksTheRunBackgroundOnBackgroundThenWritesTheText) {
  FillScreen('x');
  WriteAtPadded(5, 10, 1, 14, "HI", 6);
  // The run covers columns 5 to 10; the x in columns 4 and 11 bounds it on both sides.
  EXPECT_EQ(ScreenText(4, 10, 8), "xHI    x");
  EXPECT_EQ(ScreenCell(5, 10).attr, Attr(14, 1));
  // Column 8 is in the run but past the text, so it keeps the colour of the blanks, background on
  // background.
  EXPECT_EQ(ScreenCell(8, 10).attr, Attr(1, 1));
  EXPECT_EQ(ScreenCell(11, 10).attr, Attr(7, 0));
  // The cursor ends after the text, 5 + 2, and not at the end of the run.
  EXPECT_EQ(CursorCol(), 7);
  EXPECT_EQ(CursorRow(), 10);

  // A run of 0 blanks nothing, yet the text is still written in full.
  WriteAtPadded(20, 12, 0, 7, "only", 0);
  EXPECT_EQ(ScreenText(19, 12, 6), "xonlyx");
}

TEST_F(ScreenPrimitives, WriteAtPaddedHoldsTheRunTo255) {
  FillScreen('x');
  // 300 is held to 255 and not cut to its low byte, which would blank just 44 cells.
  WriteAtPadded(1, 3, 0, 7, "", 300);
  // 255 = three rows and 15 columns.
  EXPECT_EQ(ScreenRowText(5), std::string(80, ' '));
  EXPECT_EQ(ScreenText(1, 6, 16), std::string(15, ' ') + "x");
}

// Screen cell (col, row) as it was filled: 'x', light grey on black.
bool Untouched(int col, int row) { return ScreenCell(col, row).ch == 'x' && ScreenCell(col, row).attr == Attr(7, 0); }

// Corners of a rectangle, both ends included, counted from 1.
struct BlockCase {
  uint16_t left, top, right, bottom;
};

TEST_F(ScreenPrimitives, ClearBlockFillsExactlyTheRectangleWithCode0) {
  // An ordinary block, a single cell, a full row, a single column and a block that ends in the
  // last filled cell. Row 25 is left out because FillScreen does not fill it.
  const BlockCase cases[] = {{10, 5, 20, 8}, {3, 3, 3, 3}, {1, 1, 80, 1}, {7, 2, 7, 6}, {70, 24, 80, 24}};
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.left << "," << c.top << "," << c.right << "," << c.bottom);
    FillScreen('x');
    ClearBlock(c.left, c.top, c.right, c.bottom, 14, 1);
    for (int row = 1; row <= 24; ++row)
      for (int col = 1; col <= 80; ++col) {
        const bool inside = col >= c.left && col <= c.right && row >= c.top && row <= c.bottom;
        if (inside) {
          // Cleared cells hold code 0 and not a blank, so a comparison with ' ' would fail here.
          ASSERT_EQ(ScreenCell(col, row).ch, 0) << col << "," << row;
          ASSERT_EQ(ScreenCell(col, row).attr, Attr(14, 1)) << col << "," << row;
        } else {
          // Outside the block both character and colours must be unchanged, which catches a clear
          // that is one cell too wide or too tall.
          ASSERT_TRUE(Untouched(col, row)) << col << "," << row;
        }
      }
    EXPECT_EQ(CurrentForeColor(), 14);
    EXPECT_EQ(CurrentBackColor(), 1);
  }
}

TEST_F(ScreenPrimitives, ClearBlockWithCrossedCoordinatesShowsTheMessageAndBlanksNothing) {
  // The closing blank belongs to the message and overwrites a cell: it takes up 32 columns.
  const std::string message = "FORMIX 401E Invalid Coordinates ";
  // Crossed columns alone, crossed rows alone, then both; each is enough to refuse the block.
  const BlockCase cases[] = {{5, 6, 4, 6}, {5, 6, 5, 5}, {20, 9, 10, 3}};
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.left << "," << c.top << "," << c.right << "," << c.bottom);
    FillScreen('x');
    ClearBlock(c.left, c.top, c.right, c.bottom, 14, 1);
    EXPECT_EQ(ScreenText(c.left, c.top, message.size()), message);
    // The message is white on black whatever colours the caller passed, here yellow on blue.
    EXPECT_EQ(ScreenCell(c.left, c.top).attr, Attr(15, 0));
    for (int row = 1; row <= 24; ++row)
      for (int col = 1; col <= 80; ++col) {
        // With left at 20 the message occupies columns 20 to 51 of the top row; all other filled
        // cells must be untouched.
        const bool inMessage = row == c.top && col >= c.left && col < c.left + static_cast<int>(message.size());
        if (!inMessage) {
          ASSERT_TRUE(Untouched(col, row)) << col << "," << row;
        }
      }
  }
}

TEST_F(ScreenPrimitives, ClearBlockComparesUnsigned) {
  // 0x8000 is below 10 as a signed value but above it unsigned: no message.
  FillScreen('x');
  ClearBlock(10, 5, 0x8000, 5, 7, 0);
  // Code 0 in the first cell shows that the clear went ahead, where the message would have put an
  // F.
  EXPECT_EQ(ScreenCell(10, 5).ch, 0);
  EXPECT_NE(ScreenText(10, 5, 6), "FORMIX");
  EXPECT_TRUE(Untouched(9, 5));
}

TEST_F(ScreenPrimitives, ClearLineBlanks79ColumnsAndHidesTheCursor) {
  FillScreen('x');
  // Stopping at column 79 matters on row 25, where writing column 80 would scroll the screen.
  ClearLine(1, 10, 1, 7);
  EXPECT_EQ(ScreenText(1, 10, 79), std::string(79, ' '));
  EXPECT_EQ(ScreenCell(79, 10).attr, Attr(7, 1));
  EXPECT_TRUE(Untouched(80, 10));
  EXPECT_EQ(CursorShapeNow(), CursorShape::Hidden);

  // Row 25: column 80 keeps its colours and nothing scrolls.
  ClearLine(1, 25, 1, 7);
  EXPECT_EQ(ScreenCell(79, 25).attr, Attr(7, 1));
  EXPECT_EQ(ScreenCell(80, 25).attr, Attr(7, 0));
  // Row 24 would have moved up to row 23 had the clear of row 25 scrolled.
  EXPECT_TRUE(Untouched(1, 24));
  EXPECT_TRUE(Untouched(1, 1));
}

// The screen's codes as the glyphs a test can read; '.' is the background.
std::string Glyphs(int left, int top, int right, int bottom) {
  // Box-drawing codes mapped to UTF-8 text so that pictures can be compared as strings. Code 0
  // becomes the digit 0, as a null character would not be readable.
  static const std::map<uint8_t, std::string> kGlyph = {
      {218, "┌"}, {191, "┐"}, {192, "└"}, {217, "┘"}, {196, "─"}, {179, "│"}, {201, "╔"},
      {187, "╗"}, {200, "╚"}, {188, "╝"}, {205, "═"}, {186, "║"}, {178, "▓"}, {0, "0"}};
  std::string out;
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) {
      const uint8_t ch = ScreenCell(col, row).ch;
      const auto glyph = kGlyph.find(ch);
      // Codes not in the map pass through unchanged, such as 42 as '*' and the '.' background.
      out += glyph != kGlyph.end() ? glyph->second : std::string(1, static_cast<char>(ch));
    }
    out += '\n';
  }
  return out;
}

// A frame's corners and style, with the picture it must leave. The picture takes in cells around
// the frame, so stray writes show as well.
struct BoxCase {
  const char* name;
  uint16_t left, top, right, bottom, style;
  std::string picture;  // columns 1 to 7 of rows 1 to 6
};

TEST_F(ScreenPrimitives, DrawBoxFramesByStyleInItsOrderOfWrites) {
  // Where corners share a cell the picture shows which was written last: right over left ("left =
  // right" keeps ┐ and ┘), bottom over top ("top = bottom" keeps └ and ┘), so a single cell ends
  // as ┘. Styles 1 to 3 pick a frame set; 0 and 42 are drawn as that character code, and 0x12A is
  // cut to 0x2A, which is 42.
  const BoxCase cases[] = {
      {"single", 2, 2, 5, 4, 1, ".......\n.┌──┐..\n.│..│..\n.└──┘..\n.......\n.......\n"},
      {"double", 2, 2, 5, 5, 2, ".......\n.╔══╗..\n.║..║..\n.║..║..\n.╚══╝..\n.......\n"},
      {"shaded", 2, 2, 4, 4, 3, ".......\n.▓▓▓...\n.▓.▓...\n.▓▓▓...\n.......\n.......\n"},
      {"code 0", 2, 2, 4, 4, 0, ".......\n.000...\n.0.0...\n.000...\n.......\n.......\n"},
      {"style 42", 2, 2, 4, 4, 42, ".......\n.***...\n.*.*...\n.***...\n.......\n.......\n"},
      {"low 8 bits", 2, 2, 4, 4, 0x12A, ".......\n.***...\n.*.*...\n.***...\n.......\n.......\n"},
      {"left = right", 3, 2, 3, 5, 1, ".......\n..┐....\n..│....\n..│....\n..┘....\n.......\n"},
      {"top = bottom", 2, 3, 5, 3, 1, ".......\n.......\n.└──┘..\n.......\n.......\n.......\n"},
      {"right = left + 1", 2, 2, 3, 4, 1, ".......\n.┌┐....\n.││....\n.└┘....\n.......\n.......\n"},
      {"bottom = top + 1", 2, 2, 5, 3, 1, ".......\n.┌──┐..\n.└──┘..\n.......\n.......\n.......\n"},
      {"single cell", 4, 4, 4, 4, 1, ".......\n.......\n.......\n...┘...\n.......\n.......\n"},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    FillScreen('.');
    // Shown first, so the hidden cursor checked below comes from DrawBox.
    CursorOn();
    DrawBox(c.left, c.top, c.right, c.bottom, 1, 14, c.style);
    EXPECT_EQ(Glyphs(1, 1, 7, 6), c.picture);
    EXPECT_EQ(ScreenCell(c.right, c.bottom).attr, Attr(14, 1));
    EXPECT_EQ(CursorShapeNow(), CursorShape::Hidden);
  }
}

TEST_F(ScreenPrimitives, DrawBoxOnTheWholeScreenEdgeToEdge) {
  FillScreen('.');
  // The last corner goes into column 80 of row 24. Row 25 is still below it, so the cursor can
  // wrap without scrolling the frame's top line away.
  DrawBox(1, 1, 80, 24, 0, 7, 2);
  EXPECT_EQ(Glyphs(1, 1, 3, 2), "╔══\n║..\n");
  EXPECT_EQ(Glyphs(78, 23, 80, 24), "..║\n══╝\n");
  EXPECT_EQ(ScreenText(1, 25, 3), "   ");  // nothing ran over
}

}  // namespace
