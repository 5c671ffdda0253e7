// The error line's texts and how it shows them.
#include "toolkit/error_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/toolkit_fixture.h"
#include "toolkit/screen.h"

namespace {

using ErrorLine = ToolkitTest;

TEST(ErrorTextTable, EveryDosTextIs37CharactersWithItsCodeInThreeDigits) {
  // The DOS codes that have a text of their own. 400 is left out because its text starts with ERR
  // and is 53 characters long.
  const int codes[] = {2,   3,   5,   6,   8,   12,  15,  16,  17,  100, 101, 102, 103, 104, 105,
                       106, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161, 162};
  for (int code : codes) {
    const std::string text = ErrorText(static_cast<int16_t>(code));
    char prefix[8];
    // Code 2 gives "DOS002 ", seven characters that with the closing null exactly fill the buffer;
    // a four-digit code would be cut short.
    std::snprintf(prefix, sizeof prefix, "DOS%03d ", code);
    EXPECT_EQ(text.size(), 37u) << code;
    EXPECT_EQ(text.substr(0, 7), prefix) << code;
    EXPECT_EQ(text.find("Unknown Error"), std::string::npos) << code;
    // The wording starts right after the seven-character prefix, so a blank here would mean a
    // shifted text.
    EXPECT_NE(text[7], ' ') << code;
  }
}

TEST(ErrorTextTable, TextsReadExactly) {
  // The unknown codes sit next to or between the known ones (4, 18, 107, 149, 163, 401), with
  // zero, a negative and the lowest 16-bit value added. Their number is not padded, so the length
  // varies: "DOS-1" gives 30 characters and "DOS0" gives 29.
  const std::pair<int16_t, std::string> cases[] = {
      // Every code of the table, word for word, trailing blanks included.
      {2, "DOS002 File Was Not Found            "},
      {3, "DOS003 Path Was Not Found            "},
      {5, "DOS005 File Access Denied            "},
      {6, "DOS006 Invalid File Handle           "},
      {8, "DOS008 Not Enough memory             "},
      {12, "DOS012 Invalid File Access CD        "},
      {15, "DOS015 Invalid Drive Number          "},
      {16, "DOS016 Cannot Remove Dir             "},
      {17, "DOS017 Invalid Rename Request        "},
      {100, "DOS100 Disk Read Error               "},
      {101, "DOS101 Disk Write Error              "},
      {102, "DOS102 File Not Assigned             "},
      {103, "DOS103 File Not Open                 "},
      {104, "DOS104 File Not Open For I/          "},
      {105, "DOS105 File Not Open For  /O         "},
      {106, "DOS106 Invalid numeric Format        "},
      {150, "DOS150 Disk is Write Protected       "},
      {151, "DOS151 Unknown Unit                  "},
      {152, "DOS152 Drive Not Ready               "},
      {153, "DOS153 Unknown Command               "},
      {154, "DOS154 CRC Error In Data             "},
      {155, "DOS155 Bad Drive Request S/L         "},
      {156, "DOS156 Disk Seek Error               "},
      {157, "DOS157 Unknown Media Type            "},
      {158, "DOS158 Sector Not Found              "},
      {159, "DOS159 Printer Out Of Paper          "},
      {160, "DOS160 Device Write Fault            "},
      {161, "DOS161 Device Read Fault             "},
      {162, "DOS162 Hardware Failure              "},
      {400, "ERR400 Field is required  - Press Any Key To Continue"},
      // Any other code: signed, no leading zeros, no width.
      {0, "DOS0 Unknown Error           "},
      {18, "DOS18 Unknown Error           "},
      {-1, "DOS-1 Unknown Error           "},
      {4, "DOS4 Unknown Error           "},
      {107, "DOS107 Unknown Error           "},
      {149, "DOS149 Unknown Error           "},
      {163, "DOS163 Unknown Error           "},
      {401, "DOS401 Unknown Error           "},
      {-32768, "DOS-32768 Unknown Error           "},
  };
  for (const auto& [code, want] : cases) EXPECT_EQ(ErrorText(code), want) << code;
  // Other tests count on this length when they read the message back from the screen.
  EXPECT_EQ(ErrorText(400).size(), 53u);
}

TEST_F(ErrorLine, ShowsTheTextOverTheRowWithTheTone) {
  // The x in columns 1 to 79 lets the checks tell cells the message wrote from cells it left
  // alone.
  FillStatusRow('x');
  // The cursor is made visible first, so finding it hidden afterwards is the work of
  // ShowErrorLine.
  CursorOn();
  // The arguments are code, column, row, background, foreground and beep.
  ShowErrorLine(2, 1, 25, 0, 15, 1);
  EXPECT_EQ(ScreenText(1, 25, 37), "DOS002 File Was Not Found            ");
  EXPECT_EQ(ScreenCell(37, 25).attr, Attr(15, 0));
  // The message covers columns 1 to 37, which leaves 42 of the 79 filled columns as they were.
  EXPECT_EQ(ScreenText(38, 25, 42), std::string(42, 'x'));  // the rest of the row is not blanked
  EXPECT_EQ(ScreenCell(38, 25).attr, Attr(7, 0));
  EXPECT_EQ(ScreenCell(80, 25).ch, ' ');
  // A scroll would have moved the message up into row 24, which is still blank.
  EXPECT_EQ(ScreenText(1, 24, 3), "   ");  // nothing scrolled
  EXPECT_EQ(ConsoleToneCount(), 6);
  EXPECT_EQ(CursorShapeNow(), CursorShape::Hidden);
  // The message's colours stay current after the call, so later console writes use them unless
  // they set their own.
  EXPECT_EQ(CurrentForeColor(), 15);
  EXPECT_EQ(CurrentBackColor(), 0);
}

TEST_F(ErrorLine, OnlyBeep1SoundsTheTone) {
  // 0x101 has a low byte of 1 and must still be silent, so the whole 16-bit value is compared,
  // unlike the colours and positions of WriteAt, which are cut to their low byte.
  const uint16_t beeps[] = {0, 2, 0x101};
  for (uint16_t beep : beeps) {
    // Starts the tone total at zero again for each value.
    OpenToolkitConsole();
    ShowErrorLine(400, 2, 25, 1, 14, beep);
    EXPECT_EQ(ScreenText(2, 25, 53), ErrorText(400)) << beep;
    EXPECT_EQ(ScreenCell(2, 25).attr, Attr(14, 1)) << beep;
    EXPECT_EQ(ConsoleToneCount(), 0) << beep;
  }
}

TEST_F(ErrorLine, APositionOffTheScreenWritesAtTheCursor) {
  // Column 0 and row 30 lie off the screen, so the move is ignored and the text lands where the
  // cursor was left, at column 5 of row 7.
  MoveCursor(5, 7);
  ShowErrorLine(-1, 0, 30, 0, 15, 0);
  EXPECT_EQ(ScreenText(5, 7, 30), "DOS-1 Unknown Error           ");
}

}  // namespace
