// The terminal side of the console: its state for the run (`Term`) and the
// procedures its files share.  Only src/platform includes this.
#pragma once

#include <signal.h>
#include <termios.h>

#include <cstddef>
#include <cstdint>

#include "platform/console/console_internal.h"
#include "platform/console/term_caps.h"
#include "platform/console/term_keys.h"

struct TerminalState {
  bool active = false;     // the presenter shows the screen in a terminal
  bool opened = false;     // TermOpen has run
  int inFd = 0;            // keys: standard input, or /dev/tty
  int outFd = 1;           // the terminal's output: standard output, or /dev/tty
  int quickFd = -1;        // the same terminal opened again without blocking, for the bounded writes
  bool ownsModes = false;  // the terminal's modes were changed and go back at the end
  bool lateFrames = false; // the timer brings a frame the ticks left pending
  termios original{};      // the modes found at start
  termios raw{};           // the modes while the program runs
  TermCaps caps;
  KeyDecoder keys;
  long long pendingSinceMs = -1;  // when the decoder began to wait for the rest of a sequence

  // What the terminal shows now, as far as the presenter knows.
  Cell shown[kScreenRows][kScreenCols];
  bool shownValid = false;  // false: clear and draw everything at the next frame
  int termCol = 0;          // the terminal's cursor, 0 when not known
  int termRow = 0;
  int termAttr = -1;        // the attribute in force, -1 when not known
  int termAcs = -1;         // the alternate character set: 1 on, 0 off, -1 not known
  bool shapeKnown = false;
  CursorShape shownShape = CursorShape::Underline;
  uint64_t presentedChanges = 0;  // Con.changes at the last frame
  long long lastPresentMs = 0;

  volatile sig_atomic_t resized = 0;     // SIGWINCH/SIGCONT: redraw everything
  volatile sig_atomic_t timerArmed = 0;  // a late frame is due from the timer
  volatile sig_atomic_t restored = 0;    // the modes are back: send nothing more
  volatile sig_atomic_t stopped = 0;     // between Ctrl-Z (or another stop) and the continue
  volatile sig_atomic_t onAltScreen = 0; // the alternate screen was entered and not yet left
  volatile sig_atomic_t giveBack = 0;    // the end is the program's own: its last text is written back
  bool boundedWrites = false;            // the run is ending: no write may wait long
  long long bytesSent = 0;
};

extern TerminalState Term;

// ---- term_out.cpp: the presenter.  Everything here is safe in a signal
// handler: it reads the precomputed strings and writes with write(2).

// Sends the differences between the screen model and `Term.shown` (all of
// it after a clear when the shown copy is not valid or the terminal was
// resized), then the cursor's shape and place, in one write.  Callers
// outside the timer's handler hold the timer signal off (TimerHold).
void PresentFrame();
// Writes all bytes to the terminal, counting them (bounded as WriteBounded
// once the run is ending).
void WriteToTerminal(const char* bytes, size_t length);
// At the end or a stop, after the restore string: the shell's screen back,
// with its cursor at the start of a line of its own.  On the alternate
// screen: leaves it, and with `giveBack` writes what the program left there
// as plain lines (see WriteGivenBack).  On the normal screen: the cursor to
// column 1 below the last row that shows a character (below the cursor when
// that stands lower: a line end when it is past column 1, nothing at column
// 1, so nothing scrolls).  Nothing when nothing was drawn.  Safe in a signal
// handler.
void LeaveProgramScreen(bool giveBack);
// The program's last text below the user's command, after the alternate
// screen was left: "^C" after an end by Ctrl-Break; else every row of the
// screen from the first to the last that shows a character, trailing blanks
// cut, without colours.  Uses no heap.
void WriteGivenBack();

// Writes the bytes to the terminal without waiting long: through the
// non-blocking descriptor, giving up when the terminal takes nothing for
// half a second.  Safe in a signal handler.
void WriteBounded(const char* bytes, size_t length);
// Milliseconds of a monotonic clock.
long long MonotonicMs();

// The signal of the late frame's timer: the last real-time signal, which
// queues, so one sent from outside stays apart from the timer's.
inline int LateFrameSignal() { return SIGRTMAX; }

// Keeps the late frame's signal and the stop signals (whose handler writes
// the restore string) from arriving while the main path writes to the
// terminal, and lets them in again.
struct TimerHold {
  sigset_t saved;
};
void HoldTimer(TimerHold& hold);
void ReleaseTimer(const TimerHold& hold);

// ---- term_signals.cpp

// Every signal whose default ends the process (SIGTERM, SIGHUP, SIGQUIT,
// SIGPIPE, SIGUSR1, the faults ...): restore, then end by the same signal;
// those the program was started with ignored stay ignored.  SIGTSTP,
// SIGTTIN, SIGTTOU: restore, stop, and on the continue raw modes again and
// the whole screen at the next frame.  SIGWINCH and SIGCONT: redraw
// everything at the next frame.  The last real-time signal from the timer:
// the late frame (one sent from outside ends the program as the others do).
void InstallTerminalSignals();
// With or without a terminal: SIGINT (kill -INT, or Ctrl-C) is Ctrl-Break;
// SIGXFSZ is ignored, so a file grown past its size limit is a failed write.
void InstallProcessSignals();
// A late frame in `ms` milliseconds, when none is armed.
void ArmPresentTimer(long long ms);
void DisarmPresentTimer();
// The restore string and the modes found at start, once.  Safe in a signal
// handler.
void RestoreTerminalModes();
