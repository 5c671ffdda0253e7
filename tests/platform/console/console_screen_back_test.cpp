// The end of a run in a real terminal type's description: where the
// terminal has an alternate screen, the first frame enters it and the end
// leaves it, writing what the program left as plain lines ("^C" alone after
// Ctrl-Break, nothing after a signal); without one, the shell's cursor goes
// below everything drawn.  And the progress count: on the screen over cells
// it gives back, or on standard error's line, which it blanks.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/console/console_internal.h"
#include "platform/console/pipe_presenter.h"
#include "platform/console/term_state.h"
#include "platform/dos.h"

namespace {

class ScreenBack : public PipePresenter {
 protected:
  // The presenter for `type` with no frame sent yet, and the 50 ms ticks
  // kept out so each test decides when a frame goes.
  void Open(const char* type) {
    ConsoleOpenForTest();
    ASSERT_TRUE(TermOpenForTest(fds_[1], type)) << type;
    Term.lastPresentMs = LLONG_MAX / 2;
  }
  // The bytes of the end, after the restore string.
  std::string End() {
    ConsoleRestore();
    std::string end = Drain();
    const std::string& restore = Term.caps.restore;
    EXPECT_EQ(end.substr(0, restore.size()), restore);
    return end.substr(restore.size());
  }
};

constexpr const char* kLeave = "\x1b[?1049l";  // rmcup of tmux-256color
constexpr CountPlace kPlace{40, 25, 0x1F, "found: "};  // white on blue

std::string Repeat(const std::string& text, int times) {
  std::string out;
  while (times-- > 0) out += text;
  return out;
}

// The alternate screen is entered by the first frame only, where the type
// has one: nothing is sent before, and a whole new frame (a resize) does not
// enter it again.
TEST_F(ScreenBack, TheFirstFrameEntersTheAlternateScreenWhereThereIsOne) {
  struct Case {
    const char* type;
    bool alternate;
  };
  for (const Case& c : {Case{"tmux-256color", true}, Case{"xterm", true}, Case{"vt100", false}, Case{"linux", false}}) {
    Open(c.type);
    EXPECT_EQ(Drain(), "") << c.type << ": nothing before the first frame";
    std::string enter = Term.caps.enterScreen;
    EXPECT_EQ(enter.empty(), !c.alternate) << c.type;
    std::string first = Frame();
    if (c.alternate) {
      EXPECT_EQ(first.rfind(enter, 0), 0u) << c.type;
    }
    Term.resized = 1;
    std::string again = Frame();
    EXPECT_GT(again.size(), 2000u) << c.type << ": the whole frame again";
    if (c.alternate) {
      EXPECT_EQ(again.find(enter), std::string::npos) << c.type;
    }
    TermCloseForTest();
  }
}

// What the program left, row by row, comes back below the user's command:
// every row from the first to the last with a character, trailing blanks
// cut, blank rows between kept, colours left out.
TEST_F(ScreenBack, TheEndLeavesTheAlternateScreenAndWritesTheTextBack) {
  struct Row {
    int col, row;
    const char* text;
  };
  struct Case {
    const char* what;
    std::vector<Row> rows;
    std::string back;
  };
  const Case cases[] = {
      {"the banner", {{6, 1, "MORVAL Rel. 2.1"}}, "     MORVAL Rel. 2.1\r\n"},
      {"no match", {{1, 1, "BANNER"}, {1, 2, " "}, {1, 4, "No suitable files"}}, "BANNER\r\n\r\n\r\nNo suitable files\r\n"},
      {"a first blank row, a box piece, the last row", {{5, 3, "\xC9\xCD x"}, {79, 25, "y"}},
       "    ╔═ x\r\n" + Repeat("\r\n", 21) + std::string(78, ' ') + "y\r\n"},
      {"nothing drawn", {}, ""},
  };
  for (const Case& c : cases) {
    Open("tmux-256color");
    for (const Row& r : c.rows) {
      MoveCursor(r.col, r.row);
      SetForeColor(14);
      SetBackColor(1);
      ConWrite(r.text);
    }
    Frame();
    EXPECT_EQ(End(), kLeave + c.back) << c.what;
    TermCloseForTest();
  }
}

// Ctrl-Break leaves "^C" alone, whatever the screen shows; an end by a
// signal (the restore of its handler) writes nothing back.
TEST_F(ScreenBack, CtrlBreakWritesOnlyItsMarkAndASignalNothing) {
  Open("tmux-256color");
  MoveCursor(1, 24);
  ConWrite("ruler ruler ruler");
  Frame();
  ConsoleBreak();
  EXPECT_THROW(ConWrite("x"), ProgramEnded);
  EXPECT_EQ(End(), std::string(kLeave) + "^C\r\n");

  Open("tmux-256color");
  ConWrite("left on the screen");
  Frame();
  RestoreTerminalModes();
  std::string end = Drain();
  EXPECT_EQ(end, Term.caps.restore + kLeave);
}

// Without an alternate screen the rows stay, and the shell's cursor goes to
// column 1 below the last row with a character when the cursor is not
// already below it.
TEST_F(ScreenBack, WithoutTheAlternateScreenThePromptGoesBelowEverythingDrawn) {
  struct Case {
    int lastTextRow;  // text drawn on rows 1 to this
    int col, row;     // the cursor at the end
    std::string end;  // after the restore string
  };
  const Case cases[] = {
      {10, 1, 5, "\x1b[11;1H"},        // inside the drawing: below it
      {10, 40, 10, "\x1b[11;1H"},      // on its last row
      {25, 3, 24, "\x1b[25;1H\r\n"},   // drawn to the last row: a line end there
      {1, 1, 2, ""},                   // below it at column 1: nothing scrolls
      {1, 7, 4, "\r\n"},               // below it past column 1: a line end
  };
  for (const Case& c : cases) {
    Open("linux");
    for (int row = 1; row <= c.lastTextRow; ++row) {
      MoveCursor(1, row);
      ConWrite("text");
    }
    MoveCursor(c.col, c.row);
    Frame();
    EXPECT_EQ(End(), c.end) << "text to row " << c.lastTextRow << ", cursor at " << c.col << "," << c.row;
    TermCloseForTest();
  }
}

// The count on the screen: at once the first time, over the cells there in
// its own colours, not again before its interval (a last showing far
// ahead), then again; its end gives the cells back.
TEST_F(ScreenBack, TheCountStandsOverCellsItGivesBack) {
  Open("tmux-256color");
  MoveCursor(1, 25);
  SetForeColor(15);
  ConWrite("Building Directory Tree ....");
  MoveCursor(40, 25);
  SetForeColor(7);
  SetBackColor(0);
  ConWrite(std::string(12, '.'));
  Frame();
  std::string before = ScreenRowText(25);
  ConsoleShowCount(7, kPlace);
  EXPECT_EQ(ScreenRowText(25).substr(39, 12), "7...........");
  EXPECT_EQ(ScreenCell(40, 25).attr, 0x1F) << "the count's colours";
  EXPECT_EQ(ScreenCell(41, 25).attr, 0x07) << "the cells beside it keep theirs";
  EXPECT_EQ(CursorCol(), 52) << "the cursor stays";
  Con.count.lastMs = MonotonicMs() + 1000000;
  ConsoleShowCount(8, kPlace);
  EXPECT_EQ(ScreenRowText(25).substr(39, 3), "7..") << "not before the interval";
  Con.count.lastMs = MonotonicMs() - 200;
  ConsoleShowCount(12345, kPlace);
  EXPECT_EQ(ScreenRowText(25).substr(39, 12), "12345.......");
  EXPECT_NE(Frame().find("12345"), std::string::npos) << "presented";
  ConsoleEndCount();
  EXPECT_EQ(ScreenRowText(25), before);
  ConsoleShowCount(9, kPlace);
  EXPECT_EQ(ScreenRowText(25).substr(39, 3), "9..") << "a new count shows at once";
}

// Headless, the count goes to standard error's line when that is a
// terminal (here a pipe stands for it), and the end blanks the line; a
// console in a test decides on no terminal, so shows nothing.
TEST_F(ScreenBack, HeadlessTheCountStandsOnStandardErrorAndIsBlanked) {
  ConsoleShowCount(3, kPlace);
  EXPECT_EQ(ScreenRowText(25), std::string(80, ' ')) << "a test console draws no count";
  int savedErr = dup(STDERR_FILENO);
  dup2(fds_[1], STDERR_FILENO);
  Con.count.stderrShows = true;
  ConsoleShowCount(3, kPlace);
  Con.count.lastMs = MonotonicMs() - 200;
  ConsoleShowCount(1234, kPlace);
  ConsoleRestore();
  dup2(savedErr, STDERR_FILENO);
  close(savedErr);
  EXPECT_EQ(Drain(), "\rfound: 3\rfound: 1234\r" + std::string(11, ' ') + "\r");
  EXPECT_EQ(ScreenRowText(25), std::string(80, ' ')) << "nothing on the screen";
}

// A line for standard error while the count stands there (the run-time
// error report of a headless run) gets a line of its own.
TEST_F(ScreenBack, AnErrorLineTakesTheCountAwayFirst) {
  int savedErr = dup(STDERR_FILENO);
  dup2(fds_[1], STDERR_FILENO);
  Con.count.stderrShows = true;
  ConsoleShowCount(42, kPlace);
  ConsoleErrorLine("Runtime error 002 at 1234:0056.");
  ConsoleErrorLine("second");
  dup2(savedErr, STDERR_FILENO);
  close(savedErr);
  EXPECT_EQ(Drain(), "\rfound: 42\r" + std::string(9, ' ') + "\rRuntime error 002 at 1234:0056.\nsecond\n");
}

}  // namespace
