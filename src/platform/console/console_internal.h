// Shared between the console's screen model (console.cpp) and its terminal
// side (console_term.cpp and the term_*.cpp files): the console's state and
// the hooks the model calls.  Nothing outside src/platform and its tests
// includes this.
#pragma once

#include <csignal>
#include <cstdint>
#include <deque>
#include <string>

#include "platform/console.h"
#include "platform/console/term_choices.h"

// The progress count (console_count.cpp): where it stands and what it
// covers, so it can be taken away.
inline constexpr int kCountCells = 20;  // the widest count on the screen
struct ProgressCount {
  bool stderrShows = false;  // headless, standard error a terminal: the count goes there
  long long lastMs = -1;     // when it was last shown, -1 never
  bool onScreen = false;     // digits stand on the screen over `under`
  int col = 0, row = 0;
  int width = 0;             // cells saved in `under`
  Cell under[kCountCells];
  int stderrLength = 0;      // characters standing on standard error's line
};

struct ConsoleState {
  Cell cells[kScreenRows][kScreenCols];
  int col = 1;  // cursor, 1-based
  int row = 1;
  CursorShape shape = CursorShape::Underline;
  uint8_t fore = 7;    // 0-15
  uint8_t back = 0;    // 0-7
  bool blink = false;  // foreground above 15
  bool opened = false;
  bool testMode = false;      // EndProgram throws, Pause does not wait
  bool scriptedKeys = false;  // keys come only from the test's script
  std::deque<uint8_t> keys;          // key bytes in ReadKeyChar form
  bool inputEnded = false;           // headless input at its end
  volatile std::sig_atomic_t breakPending = 0;
  bool endedByBreak = false;         // the program ends by a Ctrl-Break ("^C" written)
  bool toneSounding = false;
  int bells = 0;
  int tones = 0;
  int lastTone = 0;
  long long pausedMs = 0;
  uint64_t changes = 0;  // counts writes to cells/cursor; the presenter compares
  ProgressCount count;
};

extern ConsoleState Con;

// The attribute byte of the current colours.
uint8_t CurrentAttr();

// Whether a headless run's count goes to standard error, decided when the
// console opens (never in tests).
void DecideCountPlace(bool testConsole);

// ---- terminal side (console_term.cpp) ----

// Opens the user's terminal (standard input and output, or /dev/tty when
// only standard output is redirected and the run draws; see ConsoleOpen)
// and, with needScreen, it is at least 80x25 (else the run is refused there).
// Returns true when a terminal is in use.
bool TermOpen(bool needScreen);
// Headless whatever the terminal: only the Ctrl-C signal is taken.
void TermOpenHeadless();
// True when the terminal is in use.
bool TermActive();
// Sends the changed cells and the cursor now.
void TermPresent();
// Called after every write: presents when 50 ms have passed since the last
// presentation and something changed, so long work shows its progress.
void TermTick();
// Reads input into Con.keys (terminal or headless standard input).  With
// `wait`, blocks until at least one key byte is there, the input ends
// (Con.inputEnded, treated as Ctrl-Break) or a break is pending; without,
// takes only what is already there.
void TermPollKeys(bool wait);
// Sends a whole new frame now when the terminal asked for one (a resize,
// the continue after a stop); nothing otherwise.  Cheap enough for every
// step of long work.
void TermRedrawIfAsked();
// The run is ending: from now on no write to the terminal waits long for a
// terminal that has stopped reading.
void TermEnding();
// One audible bell.
void TermBell();
// Restores the terminal (idempotent).
void TermRestore();

// Tests: the presenter without a terminal, writing its frames to `outFd`
// with the description of `terminalType`, drawn as `choices` say (no modes,
// no signals, no timer).  False when terminfo does not know the type.
bool TermOpenForTest(int outFd, const char* terminalType, const TermChoices& choices = {});
// Tests: back to no terminal, everything the presenter knew forgotten.
void TermCloseForTest();
// Tests: no terminal, keys read from `inFd` as a headless run reads
// standard input (the decoder, the Esc time-out, the end of the input).
void TermOpenHeadlessForTest(int inFd);

// Tests: the headless console of ConsoleOpenForTest, but the keys come from
// `inFd` through the terminal side instead of a script (see
// TermOpenHeadlessForTest).  EndProgram throws as there.
void ConsoleOpenHeadlessForTest(int inFd);
