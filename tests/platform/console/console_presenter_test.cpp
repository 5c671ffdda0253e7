// The presenter's frames, written to a pipe with the description of a real
// terminal type: the first clears and draws everything, later ones only what
// changed; colours, blink, cursor shapes, glyphs, the bell and the restore;
// line drawing and ASCII without UTF-8, reverse video without colours, and
// the line end at the end.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/console.h"
#include "platform/console/console_internal.h"
#include "platform/console/term_state.h"
#include "platform/console/pipe_presenter.h"

namespace {

class Presenter : public PipePresenter {
 protected:
  // The presenter for `type`, past its first frame, with the 50 ms ticks
  // kept out so each test decides when a frame goes.
  void Open(const char* type, TermChoices choices = {}) {
    ASSERT_TRUE(TermOpenForTest(fds_[1], type, choices)) << type;
    Term.lastPresentMs = LLONG_MAX / 2;
    ConsolePresent();
    first_ = Drain();
  }

  std::string first_;
};

TEST_F(Presenter, TheFirstFrameClearsAndDrawsEveryCell) {
  MoveCursor(1, 1);
  ConWrite("hello");
  ASSERT_TRUE(TermOpenForTest(fds_[1], "xterm"));
  Term.lastPresentMs = LLONG_MAX / 2;
  std::string frame = Frame();
  EXPECT_EQ(frame.rfind("\x1b[?1049h\x1b[22;0;0t\x1b(B\x1b[m\x1b[H\x1b[2J", 0), 0u)
      << "starts with the alternate screen, sgr0 and clear";
  EXPECT_NE(frame.find("hello" + std::string(75, ' ')), std::string::npos);
  EXPECT_GE(frame.size(), 2000u);
  EXPECT_EQ(ConsoleBytesSent(), static_cast<long long>(frame.size()));
}

TEST_F(Presenter, OnlyAChangedCellIsSent) {
  struct Case {
    const char* type;
    std::string frame;
  };
  // Yellow (14) on blue (1): bright via bold with 8 colours, colour 11 with 256.
  const Case cases[] = {
      {"xterm", "\x1b[5;10H\x1b(B\x1b[m\x1b[1m\x1b[33m\x1b[44mA"},
      {"xterm-256color", "\x1b[5;10H\x1b(B\x1b[m\x1b[93m\x1b[44mA"},
      {"tmux-256color", "\x1b[5;10H\x1b[m\x0f\x1b[93m\x1b[44mA"},
      {"linux", "\x1b[5;10H\x1b[m\x0f\x1b[1m\x1b[33m\x1b[44mA"},
  };
  for (const Case& c : cases) {
    ConsoleOpenForTest();
    Open(c.type);
    MoveCursor(10, 5);
    SetForeColor(14);
    SetBackColor(1);
    ConWrite("A");
    EXPECT_EQ(Frame(), c.frame) << c.type;
    EXPECT_EQ(Frame(), "") << c.type << ": nothing changed, nothing sent";
    TermCloseForTest();
  }
}

TEST_F(Presenter, ARewriteOfTheSameCellsSendsNothingButTheCursor) {
  Open("xterm");
  MoveCursor(1, 1);
  ConWrite("     ");
  EXPECT_EQ(Frame(), "\x1b[1;6H");
  MoveCursor(40, 20);
  EXPECT_EQ(Frame(), "\x1b[20;40H");
}

TEST_F(Presenter, NeighbouringCellsGoWithoutCursorMoves) {
  Open("xterm");
  MoveCursor(3, 2);
  ConWrite("ab");
  MoveCursor(1, 1);
  // The colours in force are those of the last cell of the first frame.
  EXPECT_EQ(Frame(), "\x1b[2;3Hab\x1b[1;1H");
}

TEST_F(Presenter, DosColoursInAnsiOrder) {
  // DOS 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 grey.
  const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int dos = 0; dos < 8; ++dos) {
    ConsoleOpenForTest();
    Open("xterm");
    SetBackColor(dos);
    SetForeColor(dos == 0 ? 15 : 0);
    MoveCursor(2, 2);
    ConWrite("c");
    std::string frame = Frame();
    EXPECT_NE(frame.find("\x1b[4" + std::to_string(ansi[dos]) + "m"), std::string::npos) << "background " << dos << ": " << testing::PrintToString(frame);
    SetBackColor(0);
    SetForeColor(dos);
    ConWrite("c");
    frame = Frame();
    EXPECT_NE(frame.find("\x1b[3" + std::to_string(ansi[dos]) + "m"), std::string::npos) << "foreground " << dos << ": " << testing::PrintToString(frame);
    TermCloseForTest();
  }
}

TEST_F(Presenter, BlinkingForeground) {
  Open("xterm-256color");
  SetForeColor(143);
  ConWrite("b");
  EXPECT_EQ(Frame(), "\x1b(B\x1b[m\x1b[5m\x1b[97m\x1b[40mb");
}

TEST_F(Presenter, TextNeverReachesTheTerminalRaw) {
  Open("xterm");
  MoveCursor(1, 3);
  ConWrite(std::string("\x1b[2J\x1b]0;t\x9b\x00\x1a", 12));
  std::string frame = Frame();
  EXPECT_NE(frame.find("←[2J←]0;t"), std::string::npos) << testing::PrintToString(frame);
  EXPECT_EQ(frame.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(frame.find("¢ →"), std::string::npos) << "0x9B is ¢, code 0 a blank, 26 the arrow";
}

TEST_F(Presenter, CursorShapes) {
  Open("xterm");
  Registers regs;
  regs.ax = 0x0100;
  regs.cx = 0x2000;
  VideoBios(0x10, regs);
  EXPECT_EQ(Frame(), "\x1b[?25l");
  regs.cx = 0x000D;
  VideoBios(0x10, regs);
  EXPECT_EQ(Frame(), "\x1b[?12l\x1b[?25h\x1b[2 q");
  regs.cx = 0x0607;
  VideoBios(0x10, regs);
  EXPECT_EQ(Frame(), "\x1b[?12l\x1b[?25h\x1b[4 q");
}

TEST_F(Presenter, AResizeRedrawsEverything) {
  Open("xterm");
  EXPECT_EQ(Frame(), "");
  Term.resized = 1;
  std::string frame = Frame();
  EXPECT_EQ(frame.rfind("\x1b(B\x1b[m\x1b[H\x1b[2J", 0), 0u);
  EXPECT_GE(frame.size(), 2000u);
}

TEST_F(Presenter, TicksPresentOnlyAfter50Ms) {
  Open("xterm");
  Term.lastPresentMs = MonotonicMs();
  ConWrite("t");
  EXPECT_EQ(Drain(), "") << "a write right after a frame waits";
  Term.lastPresentMs = MonotonicMs() - 60;
  ConWrite("u");
  EXPECT_EQ(Drain(), "tu");
}

TEST_F(Presenter, PaddingIsLeftOut) {
  Open("vt100");  // its cup and sgr0 carry $<5> and $<2>
  MoveCursor(3, 4);
  ConWrite("p");
  std::string frame = Frame();
  EXPECT_EQ(frame.find("$<"), std::string::npos) << testing::PrintToString(frame);
  EXPECT_NE(frame.find("\x1b[4;3H"), std::string::npos);
}

TEST_F(Presenter, TheBottomRightCellIsLeftOutWhereWritingItScrolls) {
  struct Case {
    const char* type;
    bool drawn;
  };
  const Case cases[] = {{"ansi", false}, {"xterm", true}, {"linux", true}};
  for (const Case& c : cases) {
    ConsoleOpenForTest();
    Open(c.type);
    SetBackColor(1);
    ClearScreen();
    Frame();
    EXPECT_EQ(Term.shown[kScreenRows - 1][kScreenCols - 1].attr == 0x17, c.drawn) << c.type;
    EXPECT_EQ(Term.shown[kScreenRows - 1][kScreenCols - 2].attr, 0x17) << c.type;
    TermCloseForTest();
  }
}

TEST_F(Presenter, BellAndRestore) {
  Open("xterm");
  ToneOn(500);
  EXPECT_EQ(Drain(), "\a");
  ConsoleRestore();
  EXPECT_EQ(Drain(), "\x1b(B\x1b[m\x1b[2 q\x1b[?12l\x1b[?25h\x1b[?1l\x1b>\x1b[?1049l\x1b[23;0;0t")
      << "the modes, then the user's screen back (nothing written on a blank screen)";
  EXPECT_FALSE(ConsoleHasTerminal());
  ConWrite("after");
  ConsolePresent();
  ConsoleRestore();
  EXPECT_EQ(Drain(), "") << "nothing after the restore";
}

constexpr TermChoices kNarrow{false, false};
constexpr TermChoices kNoColor{true, true};

std::string Bytes(std::string_view s) { return testing::PrintToString(std::string(s)); }

// Without UTF-8: box pieces in the alternate set, switched on once for a
// run of them and again after an attribute reset, which switches it off.
TEST_F(Presenter, WithoutUtf8BoxPiecesGoThroughTheAlternateSet) {
  Open("tmux-256color", kNarrow);
  EXPECT_EQ(first_.rfind("\x1b[?1049h\x1b(B\x1b)0\x1b[m\x0f\x1b[H\x1b[J", 0), 0u)
      << "the alternate screen, the set made ready, then the clear: " << Bytes(first_);
  MoveCursor(1, 5);
  ConWrite("\xC9\xCD\xBB" "A\xC4");
  EXPECT_EQ(Frame(), "\x1b[5;1H\x0elqk\x0f" "A\x0eq") << "double lines as single ones";
  SetForeColor(14);
  ConWrite("\xB3");
  EXPECT_EQ(Frame(), "\x1b[m\x0f\x1b[93m\x1b[40m\x0ex");
  ConsoleRestore();
  std::string end = Drain();
  EXPECT_EQ(end.rfind("\x0f", 0), 0u) << "the set is left first: " << Bytes(end);
}

// Pieces the terminal's set lacks (vt100 has no arrows and no block), and
// everything else above 127, are the nearest ASCII; one byte a cell.
TEST_F(Presenter, WithoutUtf8WhatTheSetLacksIsAscii) {
  Open("vt100", kNarrow);
  MoveCursor(1, 5);
  ConWrite("\x1A\xDB\x1B\x82\xC4\x01");
  EXPECT_EQ(Frame(), "\x1b[5;1H>#<e\x0eq\x0fo");
  for (int code = 0; code < 256; ++code) {
    MoveCursor(1 + code % 80, 1 + code / 80);
    ConWriteChar(static_cast<uint8_t>(code));
  }
  Term.resized = 1;
  std::string frame = Frame();
  for (unsigned char b : frame) ASSERT_LT(b, 0x80) << "a byte above 127 in " << Bytes(frame);
  size_t printable = 0;
  bool inEscape = false;
  for (unsigned char b : frame) {  // vt100's strings are CSI ... letter, SO and SI
    if (b == 0x1b) inEscape = true;
    else if (inEscape && ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'))) inEscape = false;
    else if (!inEscape && b >= 0x20) ++printable;
  }
  EXPECT_EQ(printable, static_cast<size_t>(kScreenCols * kScreenRows)) << "one byte a cell";
}

TEST_F(Presenter, WithoutColoursANonBlackBackgroundIsReverseVideo) {
  struct Case {
    const char* type;
    TermChoices choices;
    int fore, back;
    const char* attribute;
  };
  const Case cases[] = {
      {"vt100", {}, 15, 3, "\x1b[m\x0f\x1b[7m"},  // the highlight bar: no colours at all
      {"vt100", {}, 0, 7, "\x1b[m\x0f\x1b[7m"},   // a header bar
      {"vt100", {}, 11, 0, "\x1b[m\x0f"},         // the title: plain
      {"vt100", {}, 143, 0, "\x1b[m\x0f"},        // blinking white: plain
      {"xterm-256color", kNoColor, 0, 7, "\x1b(B\x1b[m\x1b[7m"},
      {"xterm-256color", kNoColor, 14, 0, "\x1b(B\x1b[m"},
      {"xterm-256color", {}, 14, 1, "\x1b(B\x1b[m\x1b[93m\x1b[44m"},  // with colours, as before
  };
  for (const Case& c : cases) {
    ConsoleOpenForTest();
    Open(c.type, c.choices);
    MoveCursor(10, 5);
    SetForeColor(c.fore);
    SetBackColor(c.back);
    ConWrite("A");
    EXPECT_EQ(Frame(), std::string("\x1b[5;10H") + c.attribute + "A")
        << c.type << " NO_COLOR " << c.choices.noColor << ", " << c.fore << " on " << c.back;
    TermCloseForTest();
  }
}

// Text in the colour of its own background is not seen in colour, and is
// not shown by reverse video either.
TEST_F(Presenter, WithoutColoursHiddenTextStaysHidden) {
  struct Case {
    const char* type;
    const char* cell;
  };
  const Case cases[] = {{"vt100", "\x1b[m\x0f\x1b[7m "}, {"xterm", "\x1b(B\x1b[m\x1b[34m\x1b[44mX"}};
  for (const Case& c : cases) {
    ConsoleOpenForTest();
    Open(c.type);
    MoveCursor(10, 5);
    SetForeColor(1);
    SetBackColor(1);
    ConWrite("X");
    EXPECT_EQ(Frame(), std::string("\x1b[5;10H") + c.cell) << c.type;
    TermCloseForTest();
  }
}

// At the end on the normal screen (linux has no alternate one), with
// nothing drawn below the cursor, the shell's prompt gets a line of its own:
// a line end after the restore when the cursor is past column 1, nothing at
// column 1.
TEST_F(Presenter, TheEndStartsANewLineOnlyPastColumnOne) {
  struct Case {
    int col, row;
    bool lineEnd;
  };
  const Case cases[] = {{50, 4, true}, {80, 25, true}, {2, 1, true}, {1, 24, false}, {1, 25, false}};
  for (const Case& c : cases) {
    ConsoleOpenForTest();
    Open("linux");
    MoveCursor(c.col, c.row);
    Frame();
    ConsoleRestore();
    std::string end = Drain();
    std::string restore = Term.caps.restore;
    EXPECT_EQ(end, c.lineEnd ? restore + "\r\n" : restore) << "cursor at " << c.col << "," << c.row;
    TermCloseForTest();
  }
}

}  // namespace
