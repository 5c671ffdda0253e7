// The presenter's frames, written to a pipe with the description of a real
// terminal type: the first clears and draws everything, later ones only what
// changed; colours, blink, cursor shapes, glyphs, the bell and the restore.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/console.h"
#include "platform/console/console_internal.h"
#include "platform/console/term_state.h"

namespace {

class Presenter : public ::testing::Test {
 protected:
  void SetUp() override {
    ConsoleOpenForTest();
    ASSERT_EQ(pipe(fds_), 0);
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
  }
  void TearDown() override {
    TermCloseForTest();
    close(fds_[0]);
    close(fds_[1]);
  }

  // The presenter for `type`, past its first frame, with the 50 ms ticks
  // kept out so each test decides when a frame goes.
  void Open(const char* type) {
    ASSERT_TRUE(TermOpenForTest(fds_[1], type)) << type;
    Term.lastPresentMs = LLONG_MAX / 2;
    ConsolePresent();
    first_ = Drain();
  }

  std::string Drain() {
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds_[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    return out;
  }

  std::string Frame() {
    ConsolePresent();
    return Drain();
  }

  int fds_[2] = {-1, -1};
  std::string first_;
};

TEST_F(Presenter, TheFirstFrameClearsAndDrawsEveryCell) {
  MoveCursor(1, 1);
  ConWrite("hello");
  ASSERT_TRUE(TermOpenForTest(fds_[1], "xterm"));
  Term.lastPresentMs = LLONG_MAX / 2;
  std::string frame = Frame();
  EXPECT_EQ(frame.rfind("\x1b(B\x1b[m\x1b[H\x1b[2J", 0), 0u) << "starts with sgr0 and clear";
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
  EXPECT_EQ(Drain(), "\x1b(B\x1b[m\x1b[2 q\x1b[?12l\x1b[?25h\x1b[?1l\x1b>");
  EXPECT_FALSE(ConsoleHasTerminal());
  ConWrite("after");
  ConsolePresent();
  ConsoleRestore();
  EXPECT_EQ(Drain(), "") << "nothing after the restore";
}

}  // namespace
