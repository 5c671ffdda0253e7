// Signals while the terminal is in use.  Every handler does only what is
// safe there: flags, write(2), tcsetattr, setitimer, raise.
#include <sys/time.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

#include "platform/console/term_state.h"

namespace {

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, nullptr);
}

// Ends by the same signal, with its default action, after the terminal is
// back in the state the shell left it (SA_RESETHAND already put the default
// back, SA_NODEFER lets the raise through at once).
void EndBySignal(int sig) {
  RestoreTerminalModes();
  raise(sig);
}

void OnBreak(int) { ConsoleBreak(); }

void OnRedraw(int sig) {
  Term.resized = 1;
  // Back from a stop: the shell may have put its own modes in.
  if (sig == SIGCONT && Term.ownsModes && !Term.restored) tcsetattr(Term.inFd, TCSANOW, &Term.raw);
}

void OnLateFrame(int) {
  Term.timerArmed = 0;
  PresentFrame();
}

}  // namespace

void InstallTerminalSignals() {
  for (int sig : {SIGTERM, SIGHUP, SIGSEGV, SIGBUS, SIGFPE, SIGABRT}) Install(sig, EndBySignal, SA_RESETHAND | SA_NODEFER);
  Install(SIGWINCH, OnRedraw, SA_RESTART);
  Install(SIGCONT, OnRedraw, SA_RESTART);
  Install(SIGALRM, OnLateFrame, SA_RESTART);
}

void InstallBreakSignal() { Install(SIGINT, OnBreak, SA_RESTART); }

void ArmPresentTimer(long long ms) {
  if (Term.timerArmed) return;
  if (ms < 1) ms = 1;
  itimerval timer{};
  timer.it_value.tv_sec = static_cast<time_t>(ms / 1000);
  timer.it_value.tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
  Term.timerArmed = 1;
  setitimer(ITIMER_REAL, &timer, nullptr);
}

void DisarmPresentTimer() {
  itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
  Term.timerArmed = 0;
}

void RestoreTerminalModes() {
  if (!Term.active || Term.restored) return;
  Term.restored = 1;
  const std::string& text = Term.caps.restore;
  // The restore string is written whatever restored says: WriteToTerminal
  // does not look at it.
  WriteToTerminal(text.data(), text.size());
  WriteEndOfLine();
  if (Term.ownsModes) tcsetattr(Term.inFd, TCSADRAIN, &Term.original);
}
