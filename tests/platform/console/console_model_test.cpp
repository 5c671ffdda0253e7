// The console's screen model on the headless test console: writes, wrap and
// scroll, the control codes, cursor moves, colours, text mode, cursor shapes,
// the line read, Ctrl-Break and the speaker.
#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/dos.h"

namespace {

// Gives each test a fresh console; tests that loop over cases open it again themselves so that no
// case sees the cells, cursor or counts of the one before.
class ConsoleModel : public ::testing::Test {
 protected:
  void SetUp() override { ConsoleOpenForTest(); }
};

// Codes 0-255 written at (1,1), one per test case, and what they leave.
TEST_F(ConsoleModel, EveryCodeButTheFourControlsIsStoredAsItsGlyph) {
  for (int code = 0; code < 256; ++code) {
    // Without a fresh screen, the glyph of code 6 would still be at (5,5) when code 7 is checked
    // for leaving a blank.
    ConsoleOpenForTest();
    MoveCursor(5, 5);
    ConWriteChar(static_cast<uint8_t>(code));
    // Bell, backspace, line feed and carriage return.
    bool acts = code == 7 || code == 8 || code == 10 || code == 13;
    if (acts) {
      EXPECT_EQ(ScreenCell(5, 5).ch, 32) << "code " << code;
    } else {
      EXPECT_EQ(ScreenCell(5, 5).ch, code) << "code " << code;
      EXPECT_EQ(CursorCol(), 6) << "code " << code;
    }
  }
}

TEST_F(ConsoleModel, ControlCodesMoveTheCursor) {
  struct Case {
    int col, row;
    const char* bytes;
    int endCol, endRow;
  };
  // Backspace moves without wrapping to the row above, and a line feed keeps the column. "ab\b\bc"
  // from column 10 puts a and b in 10 and 11, steps back from 12 to 10, overwrites a with c and
  // ends at 11. On row 25 a line feed leaves the cursor on that row.
  const Case cases[] = {
      {10, 5, "\b", 9, 5},   {1, 5, "\b", 1, 5},       {10, 5, "\r", 1, 5},
      {10, 5, "\n", 10, 6},  {10, 5, "ab\b\bc", 11, 5}, {80, 5, "\b", 79, 5},
      {10, 5, "\r\n", 1, 6}, {10, 25, "\n", 10, 25},
  };
  for (const Case& c : cases) {
    ConsoleOpenForTest();
    MoveCursor(c.col, c.row);
    ConWrite(c.bytes);
    EXPECT_EQ(CursorCol(), c.endCol) << "from " << c.col << "," << c.row << " writing " << testing::PrintToString(c.bytes);
    EXPECT_EQ(CursorRow(), c.endRow) << "from " << c.col << "," << c.row << " writing " << testing::PrintToString(c.bytes);
  }
}

TEST_F(ConsoleModel, BellSoundsAndLeavesTheScreenAlone) {
  MoveCursor(3, 3);
  ConWrite("\a");
  EXPECT_EQ(ConsoleBellCount(), 1);
  EXPECT_EQ(CursorCol(), 3);
  EXPECT_EQ(ScreenCell(3, 3).ch, 32);
}

TEST_F(ConsoleModel, OutputWrapsAfterColumn80) {
  MoveCursor(79, 1);
  ConWrite("abc");
  EXPECT_EQ(ScreenCell(79, 1).ch, 'a');
  EXPECT_EQ(ScreenCell(80, 1).ch, 'b');
  EXPECT_EQ(ScreenCell(1, 2).ch, 'c');
  EXPECT_EQ(CursorCol(), 2);
  EXPECT_EQ(CursorRow(), 2);
}

// The scroll comes as soon as column 80 is filled, not with the next character. Each row moves up
// by one: "top" is lost, "second" goes from row 2 to 1, "above" from 24 to 23, and "yz" from 25 to
// 24.
TEST_F(ConsoleModel, WritingColumn80OfRow25ScrollsUp) {
  MoveCursor(1, 1);
  ConWrite("top");
  MoveCursor(1, 2);
  ConWrite("second");
  MoveCursor(1, 24);
  ConWrite("above");
  SetBackColor(1);
  MoveCursor(79, 25);
  ConWrite("yz");
  EXPECT_EQ(ScreenRowText(1).substr(0, 6), "second");
  EXPECT_EQ(ScreenRowText(23).substr(0, 5), "above");
  EXPECT_EQ(ScreenCell(79, 24).ch, 'y');
  EXPECT_EQ(ScreenCell(80, 24).ch, 'z');
  EXPECT_EQ(ScreenRowText(25), std::string(80, ' '));
  // 0x17 is background 1 times 16 plus the default foreground 7.
  EXPECT_EQ(ScreenCell(1, 25).attr, 0x17) << "the new row is blank in the current colours";
  EXPECT_EQ(CursorCol(), 1);
  EXPECT_EQ(CursorRow(), 25);
}

// Counterpart of the test above: one character less leaves the cursor resting on column 80 and the
// screen unmoved.
TEST_F(ConsoleModel, WritingColumn79OfRow25DoesNotScroll) {
  MoveCursor(1, 1);
  ConWrite("top");
  MoveCursor(79, 25);
  ConWrite("y");
  EXPECT_EQ(ScreenRowText(1).substr(0, 3), "top");
  EXPECT_EQ(ScreenCell(79, 25).ch, 'y');
  EXPECT_EQ(CursorCol(), 80);
}

// A bad move is dropped whole, not clamped and not applied by halves: {80, 26} has a valid column,
// yet the cursor stays at (7,8), where the Q shows it.
TEST_F(ConsoleModel, AMoveOffTheScreenIsIgnored) {
  const int offScreen[][2] = {{0, 1}, {81, 1}, {1, 0}, {1, 26}, {-3, -3}, {80, 26}};
  for (const auto& p : offScreen) {
    ConsoleOpenForTest();
    MoveCursor(7, 8);
    MoveCursor(p[0], p[1]);
    ConWrite("Q");
    EXPECT_EQ(ScreenCell(7, 8).ch, 'Q') << "move to " << p[0] << "," << p[1];
  }
  MoveCursor(80, 25);
  EXPECT_EQ(CursorCol(), 80);
  EXPECT_EQ(CursorRow(), 25);
}

TEST_F(ConsoleModel, ColoursMakeTheAttribute) {
  struct Case {
    int fore, back;
    uint8_t attr;
    int foreNow, backNow;
  };
  // The low four bits hold the foreground, bits 4 to 6 the background modulo 8, and bit 7 the
  // blink for foregrounds of 16 and up. So 143 on 0 keeps 15 plus blink, giving 0x8F, and reads
  // back as 15 + 16 = 31; 3 on 9 becomes 3 on 1, or 0x13.
  const Case cases[] = {
      {7, 0, 0x07, 7, 0},     {14, 1, 0x1E, 14, 1},  {15, 4, 0x4F, 15, 4},
      {143, 0, 0x8F, 31, 0},  {31, 3, 0xBF, 31, 3},  {16, 7, 0xF0, 16, 7},
      {3, 9, 0x13, 3, 1},     {0, 15, 0x70, 0, 7},
  };
  for (const Case& c : cases) {
    ConsoleOpenForTest();
    SetForeColor(c.fore);
    SetBackColor(c.back);
    ConWrite("x");
    EXPECT_EQ(ScreenCell(1, 1).attr, c.attr) << "fore " << c.fore << " back " << c.back;
    EXPECT_EQ(CurrentForeColor(), c.foreNow) << "fore " << c.fore;
    EXPECT_EQ(CurrentBackColor(), c.backNow) << "back " << c.back;
  }
}

TEST_F(ConsoleModel, ClearScreenUsesTheCurrentColours) {
  MoveCursor(40, 12);
  SetForeColor(14);
  SetBackColor(1);
  ClearScreen();
  EXPECT_EQ(CursorCol(), 1);
  EXPECT_EQ(CursorRow(), 1);
  // Samples the corners, the edges and the middle, so a clear that stops short is noticed.
  for (int row : {1, 13, 25})
    for (int col : {1, 40, 80}) {
      EXPECT_EQ(ScreenCell(col, row).ch, 32);
      EXPECT_EQ(ScreenCell(col, row).attr, 0x1E);
    }
}

TEST_F(ConsoleModel, TextModeResetsScreenColoursAndCursor) {
  SetForeColor(143);
  SetBackColor(4);
  MoveCursor(30, 20);
  ConWrite("text");
  // Hides the cursor first, so that the Underline check below shows a real reset by SetTextMode.
  Registers regs;
  regs.ax = 0x0100;
  regs.cx = 0x2000;
  VideoBios(0x10, regs);
  SetTextMode(3);
  EXPECT_EQ(CurrentForeColor(), 7);
  EXPECT_EQ(CurrentBackColor(), 0);
  EXPECT_EQ(CursorCol(), 1);
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(CursorShapeNow(), CursorShape::Underline);
  EXPECT_EQ(ScreenCell(30, 20).ch, 32);
  EXPECT_EQ(ScreenCell(30, 20).attr, 0x07);
}

TEST_F(ConsoleModel, VideoBiosSetsTheCursorShape) {
  struct Case {
    uint16_t cx;
    CursorShape shape;
  };
  const Case cases[] = {
      {0x2000, CursorShape::Hidden},    {0x0607, CursorShape::Underline},
      {0x0C0D, CursorShape::Underline}, {0x000D, CursorShape::Block},
      {0x0007, CursorShape::Block},
  };
  for (const Case& c : cases) {
    Registers regs;
    regs.ax = 0x0100;
    regs.cx = c.cx;
    // An arbitrary value, there to show that BX comes back untouched.
    regs.bx = 0x1234;
    VideoBios(0x10, regs);
    EXPECT_EQ(CursorShapeNow(), c.shape) << "CX " << std::hex << c.cx;
    EXPECT_EQ(regs.ax, 0x0103) << "AL comes back as mode 3";
    EXPECT_EQ(regs.cx, c.cx);
    EXPECT_EQ(regs.bx, 0x1234);
  }
}

TEST_F(ConsoleModel, OtherBiosCallsLeaveRegistersAndShapeAlone) {
  struct Case {
    int interrupt;
    uint16_t ax;
  };
  // The first two have the right interrupt but another AH, the last two the right AH but another
  // interrupt; both must match for the call to act.
  const Case cases[] = {{0x10, 0x0200}, {0x10, 0x0F00}, {0x21, 0x0100}, {0x16, 0x0100}};
  for (const Case& c : cases) {
    ConsoleOpenForTest();
    Registers regs;
    regs.ax = c.ax;
    // Would hide the cursor if the call were taken for the cursor shape function.
    regs.cx = 0x2000;
    VideoBios(c.interrupt, regs);
    EXPECT_EQ(regs.ax, c.ax) << "interrupt " << c.interrupt << " AX " << c.ax;
    EXPECT_EQ(CursorShapeNow(), CursorShape::Underline) << "interrupt " << c.interrupt << " AX " << c.ax;
  }
}

// The width is a minimum: 42 in 5 gets three blanks, -7 has no padding, and 123456 keeps its six
// digits in a width of 3.
TEST_F(ConsoleModel, IntegersArePaddedButNeverCut) {
  ConWriteInt(42, 5);
  ConWriteInt(-7);
  ConWriteInt(123456, 3);
  EXPECT_EQ(ScreenRowText(1).substr(0, 13), "   42-7123456");
}

TEST_F(ConsoleModel, CtrlBreakWritesCaretCAndEndsWith255) {
  ConsolePushKeys("abc");
  MoveCursor(10, 4);
  // Returns normally; the break takes effect in the next console call, here ConWrite, which throws
  // ProgramEnded.
  ConsoleBreak();
  try {
    ConWrite("not written");
    FAIL() << "the program went on after Ctrl-Break";
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.code, 255);
  }
  // Index 9 is column 10, where the cursor stood. The blank after ^C shows that none of the
  // interrupted text was written.
  EXPECT_EQ(ScreenRowText(4).substr(9, 3), "^C ");
  EXPECT_EQ(CursorCol(), 1);
  EXPECT_EQ(CursorRow(), 5);
  EXPECT_FALSE(KeyWaiting()) << "waiting keys are discarded";
}

TEST_F(ConsoleModel, KeysComeInScriptOrderAndTheEndActsAsCtrlBreak) {
  // The explicit length keeps the zero byte in the string. An extended key takes two reads, first
  // 0 and then its scan code, here 0x48 = 72.
  ConsolePushKeys(std::string("a\0\x48", 3));
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyChar(), 'a');
  EXPECT_EQ(ReadKeyChar(), 0);
  EXPECT_EQ(ReadKeyChar(), 72);
  EXPECT_FALSE(KeyWaiting());
  try {
    ReadKeyChar();
    FAIL() << "a read past the script returned";
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.code, 255);
  }
}

TEST_F(ConsoleModel, LineReadEchoesAndEdits) {
  struct Case {
    std::string keys;
    std::string line;
  };
  // Backspace and 0x7F both delete the last character and do nothing on an empty line; Esc drops
  // the whole line. The two bytes of an extended key are skipped together, so the 0x48 does not
  // end up as an "H" in "az".
  const Case cases[] = {
      {"abc", "abc"},
      {"ab\bc", "ac"},
      {"ab\x7f" "c", "ac"},
      {"\b\bx", "x"},
      {"abc\x1bxy", "xy"},
      {std::string("a\0\x48z", 4), "az"},
      {"", ""},
  };
  for (const Case& c : cases) {
    ConsoleOpenForTest();
    ConsolePushLine(c.keys);
    EXPECT_EQ(ConReadLine(), c.line) << "keys " << testing::PrintToString(c.keys);
    // Comparing all 80 columns also proves that deleted characters are wiped from the screen, not
    // just from the result.
    EXPECT_EQ(ScreenRowText(1), c.line + std::string(80 - c.line.size(), ' ')) << "keys " << testing::PrintToString(c.keys);
    EXPECT_EQ(CursorRow(), 2);
    EXPECT_EQ(CursorCol(), 1);
  }
}

// The last 4 of the 130 keys are dropped, and the line still ends normally.
TEST_F(ConsoleModel, LineReadKeepsAtMost126Characters) {
  ConsolePushLine(std::string(130, 'k'));
  EXPECT_EQ(ConReadLine(), std::string(126, 'k'));
}

// Only a tone that follows silence rings the bell. The tones 500, 600 and 700 count as three but
// ring once, as Pause does not end the sound; ToneOff does, so 800 rings the second bell.
TEST_F(ConsoleModel, AToneSweepRingsOneBellUntilSilence) {
  ToneOn(500);
  Pause(10);
  ToneOn(600);
  ToneOn(700);
  EXPECT_EQ(ConsoleBellCount(), 1);
  EXPECT_EQ(ConsoleToneCount(), 3);
  EXPECT_EQ(ConsoleLastTone(), 700);
  ToneOff();
  ToneOn(800);
  EXPECT_EQ(ConsoleBellCount(), 2);
  EXPECT_EQ(ConsolePausedMs(), 10);
}

}  // namespace
