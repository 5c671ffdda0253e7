// The terminal side of the console: opening the user's terminal (or running
// headless), the raw keyboard modes, reading and decoding keys, the timing
// of frames, the bell and the end.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos.h"
#include "platform/console/term_state.h"

TerminalState Term;

namespace {

constexpr long long kFrameIntervalMs = 50;  // progress shows at least this often
constexpr long long kEscTimeoutMs = 50;     // a lone Esc is the Esc key after this

void StartHeadless() { Term.keys.lineFeedIsEnter = true; }

[[noreturn]] void Refuse(const std::string& message) {
  std::string line = "mrv: " + message + "\n";
  ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
  (void)ignored;
  EndProgram(2);
}

// No echo, no line editing, no flow control, Enter as CR: every key reaches
// the decoder as typed, but for two that the terminal turns into signals at
// once, whatever the program is doing: Ctrl-C (SIGINT, Ctrl-Break) and
// Ctrl-Z (SIGTSTP, the stop).  Ctrl-\ stays a key.  Nothing typed ahead is
// thrown away when they come.
void EnterRawModes() {
  if (tcgetattr(Term.inFd, &Term.original) != 0) return;
  Term.raw = Term.original;
  Term.raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  Term.raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  Term.raw.c_lflag |= ISIG | NOFLSH;
  Term.raw.c_cc[VINTR] = 3;
  Term.raw.c_cc[VSUSP] = 26;
  Term.raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  Term.raw.c_cc[VMIN] = 1;
  Term.raw.c_cc[VTIME] = 0;
  if (tcsetattr(Term.inFd, TCSANOW, &Term.raw) == 0) Term.ownsModes = true;
}

// Where the screen goes: standard input and output when both are the
// terminal; with standard output sent elsewhere (a file, a pipe) but the
// keys typed at a terminal, the controlling terminal itself, as screen
// programs do, for a run that draws.  False: headless.  Standard input not a
// terminal means its keys are scripted, and a report run with its output
// redirected is left quiet: both stay headless.
bool FindTerminal(bool needScreen) {
  if (!isatty(Term.inFd)) return false;
  if (isatty(Term.outFd)) return true;
  if (!needScreen) return false;
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  Term.inFd = Term.outFd = fd;
  return true;
}

// The terminal opened a second time, as a file of its own that never
// blocks, for the writes that must not wait (the restore after a signal).
// Its own open file: the shell's descriptor keeps its blocking mode.
void OpenQuickOutput() {
  char path[40];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", Term.outFd);
  Term.quickFd = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

void RestoreAtExit() {
  ConsolePresent();
  ConsoleRestore();
}

// The terminal's description: $TERM's, or the generic ANSI one when $TERM
// names a type terminfo does not know.  False, with the reason, when there
// is none to draw with.
bool LoadDescription(std::string& why) {
  const char* type = std::getenv("TERM");
  std::string named = "the terminal type '" + Printable(type ? type : "") + "'";
  TermChoices choices = ChoicesFromEnvironment();
  switch (LoadTermCaps(nullptr, Term.outFd, Term.caps, Term.keys, choices)) {
    case TermLoad::Loaded:
      return true;
    case TermLoad::CannotMove:
      why = named + " cannot position its cursor; this needs a screen terminal";
      return false;
    case TermLoad::UnknownType:
      break;
  }
  if (LoadTermCaps("ansi", Term.outFd, Term.caps, Term.keys, choices) == TermLoad::Loaded) return true;
  why = named + " is not known to terminfo";
  return false;
}

void AddKeys(std::string_view bytes) {
  std::string out;
  bool brk = DecodeKeyBytes(Term.keys, bytes, out);
  for (char c : out) Con.keys.push_back(static_cast<uint8_t>(c));
  if (brk) ConsoleBreak();
  if (KeyDecoderPending(Term.keys)) Term.pendingSinceMs = MonotonicMs();
}

void TimeOutPending() {
  std::string out;
  DecodeKeyTimeout(Term.keys, out);
  for (char c : out) Con.keys.push_back(static_cast<uint8_t>(c));
}

void EndOfInput() {
  TimeOutPending();
  Con.inputEnded = true;
}

bool PendingExpired() {
  return KeyDecoderPending(Term.keys) && MonotonicMs() - Term.pendingSinceMs >= kEscTimeoutMs;
}

// How long poll may wait: for ever (or not at all) as asked, but no longer
// than the rest of the Esc time-out while a sequence is unfinished.
int PollTimeout(bool wait) {
  if (!wait) return 0;
  if (!KeyDecoderPending(Term.keys)) return -1;
  long long left = Term.pendingSinceMs + kEscTimeoutMs - MonotonicMs();
  return left < 1 ? 1 : static_cast<int>(left);
}

// One poll and, when there is input, one read.  False when the input ended.
bool ReadSome(bool wait) {
  pollfd input{Term.inFd, POLLIN, 0};
  int ready = poll(&input, 1, PollTimeout(wait));
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return true;
  char bytes[256];
  ssize_t n = read(Term.inFd, bytes, sizeof bytes);
  if (n < 0) return errno == EINTR || errno == EAGAIN;
  if (n == 0) return false;
  AddKeys(std::string_view(bytes, static_cast<size_t>(n)));
  return true;
}

}  // namespace

bool TermOpen(bool needScreen) {
  if (Term.opened) return Term.active;
  Term.opened = true;
  InstallProcessSignals();
  if (!FindTerminal(needScreen)) {
    StartHeadless();
    return false;
  }
  std::string why;
  if (!LoadDescription(why)) {
    if (needScreen) Refuse(why);
    StartHeadless();
    return false;
  }
  int cols = 0, rows = 0;
  TerminalSize(Term.outFd, Term.caps, cols, rows);
  bool tooSmall = cols > 0 && rows > 0 && (cols < kScreenCols || rows < kScreenRows);
  if (tooSmall) {
    if (needScreen)
      Refuse("the terminal is " + std::to_string(cols) + "x" + std::to_string(rows) + "; this needs at least " +
             std::to_string(kScreenCols) + "x" + std::to_string(kScreenRows));
    StartHeadless();
    return false;
  }
  OpenQuickOutput();
  EnterRawModes();
  Term.active = true;
  Term.lateFrames = true;
  InstallTerminalSignals();
  std::atexit(RestoreAtExit);
  WriteToTerminal(Term.caps.keypadOn.data(), Term.caps.keypadOn.size());
  return true;
}

void TermOpenHeadless() {
  if (Term.opened) return;
  Term.opened = true;
  InstallProcessSignals();
  StartHeadless();
}

bool TermActive() { return Term.active; }

void TermPresent() {
  if (!Term.active || Term.restored) return;
  if (Term.shownValid && !Term.resized && Con.changes == Term.presentedChanges) return;
  TimerHold hold;
  HoldTimer(hold);
  PresentFrame();
  ReleaseTimer(hold);
}

void TermTick() {
  if (!Term.active) return;
  if (Term.resized) return TermPresent();
  if (Con.changes == Term.presentedChanges) return;
  long long since = MonotonicMs() - Term.lastPresentMs;
  if (since >= kFrameIntervalMs)
    TermPresent();
  else if (Term.lateFrames)
    ArmPresentTimer(kFrameIntervalMs - since);  // so the last write before a long silence shows too
}

void TermPollKeys(bool wait) {
  size_t before = Con.keys.size();
  while (!Con.inputEnded) {
    if (Term.resized) TermPresent();
    if (PendingExpired()) TimeOutPending();
    if (Con.keys.size() > before || Con.breakPending) return;
    if (!ReadSome(wait)) {
      EndOfInput();
      return;
    }
    if (Con.keys.size() > before || Con.breakPending) return;
    if (!wait && !PendingExpired()) return;
  }
  TimeOutPending();
}

void TermRedrawIfAsked() {
  if (Term.active && Term.resized) TermPresent();
}

void TermEnding() { Term.boundedWrites = true; }

void TermBell() {
  if (!Term.active || Term.restored) return;
  TimerHold hold;
  HoldTimer(hold);
  WriteToTerminal(Term.caps.beep.data(), Term.caps.beep.size());
  ReleaseTimer(hold);
}

void TermRestore() {
  if (!Term.active) return;
  TimerHold hold;
  HoldTimer(hold);
  DisarmPresentTimer();
  Term.giveBack = 1;  // the program's own end, not a signal's
  RestoreTerminalModes();
  Term.active = false;
  ReleaseTimer(hold);
}

bool TermOpenForTest(int outFd, const char* terminalType, const TermChoices& choices) {
  TermCloseForTest();
  if (LoadTermCaps(terminalType, STDOUT_FILENO, Term.caps, Term.keys, choices) != TermLoad::Loaded) return false;
  Term.outFd = outFd;
  Term.opened = true;
  Term.active = true;
  return true;
}

void TermCloseForTest() {
  Term.active = Term.opened = Term.ownsModes = Term.lateFrames = Term.boundedWrites = false;
  Term.restored = 0;
  Term.stopped = 0;
  Term.onAltScreen = 0;
  Term.giveBack = 0;
  Term.resized = 0;
  Term.timerArmed = 0;
  Term.shownValid = Term.shapeKnown = false;
  Term.termCol = Term.termRow = 0;
  Term.termAttr = -1;
  Term.termAcs = -1;
  Term.presentedChanges = 0;
  Term.lastPresentMs = 0;
  Term.bytesSent = 0;
  Term.inFd = STDIN_FILENO;
  Term.outFd = STDOUT_FILENO;
  Term.caps = TermCaps{};
  Term.keys = KeyDecoder{};
  Term.pendingSinceMs = -1;
}

void TermOpenHeadlessForTest(int inFd) {
  TermCloseForTest();
  Term.inFd = inFd;
  Term.opened = true;
  StartHeadless();
}

long long ConsoleBytesSent() { return Term.bytesSent; }
