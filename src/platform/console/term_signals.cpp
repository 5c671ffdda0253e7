// Signals while the terminal is in use.  Every handler does only what is
// safe there: flags, write(2), poll(2), tcsetattr, timer_settime,
// sigaction, sigprocmask, raise; in a sanitizer build, setsid, setpgid and
// ioctl(TIOCNOTTY).
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/console/term_state.h"
#include "platform/sanitizers.h"

namespace {

// Signals whose default action ends the process (besides SIGINT, which is
// Ctrl-Break, SIGXFSZ, which is ignored, SIGKILL, which cannot be caught,
// and the real-time signals, below).
constexpr int kEndingSignals[] = {
    SIGHUP, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM,
    SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// Signals whose default action stops the process and that can be caught.
constexpr int kStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// The late frame's timer, made once, and whether the program was started
// with its signal ignored.
timer_t lateTimer{};
bool lateTimerMade = false;
bool lateSignalIgnoredAtStart = false;

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, nullptr);
}

// A signal the program was started with ignored (nohup, a parent that
// ignores SIGPIPE) stays ignored.
bool StartedIgnored(int sig) {
  struct sigaction now {};
  return sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

// Lets `sig` through with its default action, now.
void RaiseDefault(int sig) {
  Install(sig, SIG_DFL, 0);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(sig);
}

// Ends by the same signal, with its default action, after the terminal is
// back in the state the shell left it.
void EndBySignal(int sig) {
  RestoreTerminalModes();
  RaiseDefault(sig);
}

void OnBreak(int) { ConsoleBreak(); }

// Ctrl-Z, or a stop from outside: the terminal as the shell left it while
// stopped, the program's modes and a whole new frame when continued.
void OnStop(int sig) {
  int savedErrno = errno;
  bool inUse = Term.active && !Term.restored;
  if (inUse) {
    WriteBounded(Term.caps.restore.data(), Term.caps.restore.size());
    // The shell's screen and a line of its own, as after the end; the whole
    // frame on the continue takes the program's screen again.
    LeaveProgramScreen(false);
    if (Term.ownsModes) tcsetattr(Term.inFd, TCSANOW, &Term.original);
  }
  Term.stopped = 1;
  sigset_t before;
  sigprocmask(SIG_SETMASK, nullptr, &before);
  RaiseDefault(sig);  // stopped here until SIGCONT
  sigprocmask(SIG_SETMASK, &before, nullptr);
  Install(sig, OnStop, SA_RESTART);
  Term.stopped = 0;
  if (inUse && Term.active && !Term.restored) {
    if (Term.ownsModes) tcsetattr(Term.inFd, TCSANOW, &Term.raw);
    WriteBounded(Term.caps.keypadOn.data(), Term.caps.keypadOn.size());
    Term.resized = 1;
  }
  errno = savedErrno;
}

void OnRedraw(int sig) {
  Term.resized = 1;
  // Back from a stop that was not ours (SIGSTOP): the shell may have put its
  // own modes in.  After Ctrl-Z the stop handler puts them back itself.
  if (sig == SIGCONT && !Term.stopped && Term.ownsModes && !Term.restored) tcsetattr(Term.inFd, TCSANOW, &Term.raw);
}

// The timer's signal brings a late frame.  The same signal sent from
// outside (kill, sigqueue) ends the program as its default would, unless it
// was ignored from the start.  Real-time signals queue, so one from outside
// is never merged into a pending one of the timer's.
void OnLateFrame(int sig, siginfo_t* info, void*) {
  if (!info || info->si_code != SI_TIMER) {
    if (!lateSignalIgnoredAtStart) EndBySignal(sig);
    return;
  }
  Term.timerArmed = 0;
  PresentFrame();
}

// The late frame's timer, made once.  Should it fail, no late frame comes:
// the frames still go with the ticks and before every wait for a key.
void MakeLateTimer() {
  if (lateTimerMade) return;
  sigevent event{};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = LateFrameSignal();
  lateTimerMade = timer_create(CLOCK_MONOTONIC, &event, &lateTimer) == 0;
}

// Arms the timer to fire once in `ms` milliseconds; 0 disarms it.
void SetLateTimer(long long ms) {
  if (!lateTimerMade) return;
  itimerspec when{};
  when.it_value.tv_sec = static_cast<time_t>(ms / 1000);
  when.it_value.tv_nsec = static_cast<long>((ms % 1000) * 1000000);
  timer_settime(lateTimer, 0, &when, nullptr);
}

#ifdef MRV_LEAK_CHECK
// The leak check at the end stops every thread with ptrace and waits for
// each stop; the SIGCONT a hangup sends with its SIGHUP drops a stop still
// pending, and the check would wait for ever, the process stopped.  With the
// terminal given back for good, the process goes where no signal of the
// terminal's reaches it: a session of its own.  A process-group leader (a
// shell with job control started it) cannot make one: it joins its parent's
// group, out of the foreground (SIGTTOU ignored, so that its last lines are
// still written).  A session leader lets the terminal go: the SIGHUP that
// sends to it is ignored, and the SIGCONT comes now, before the check.
void LeaveTerminalSignals() {
  if (setsid() >= 0) return;
  if (getsid(0) == getpid()) {
    Install(SIGHUP, SIG_IGN, 0);
    ioctl(Term.inFd, TIOCNOTTY);
    return;
  }
  const pid_t parentGroup = getpgid(getppid());
  if (parentGroup > 0 && parentGroup != getpgrp() && getsid(getppid()) == getsid(0)) {
    Install(SIGTTOU, SIG_IGN, 0);
    setpgid(0, parentGroup);
  }
}
#endif

}  // namespace

void InstallTerminalSignals() {
  for (int sig : kEndingSignals)
    if (!StartedIgnored(sig)) Install(sig, EndBySignal, SA_RESETHAND | SA_NODEFER);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
    if (sig != LateFrameSignal() && !StartedIgnored(sig)) Install(sig, EndBySignal, SA_RESETHAND | SA_NODEFER);
  for (int sig : kStopSignals)
    if (!StartedIgnored(sig)) Install(sig, OnStop, SA_RESTART);
  Install(SIGWINCH, OnRedraw, SA_RESTART);
  Install(SIGCONT, OnRedraw, SA_RESTART);
  lateSignalIgnoredAtStart = StartedIgnored(LateFrameSignal());
  struct sigaction late {};
  late.sa_sigaction = OnLateFrame;
  sigemptyset(&late.sa_mask);
  late.sa_flags = SA_RESTART | SA_SIGINFO;
  sigaction(LateFrameSignal(), &late, nullptr);
  MakeLateTimer();
}

void InstallProcessSignals() {
  Install(SIGINT, OnBreak, SA_RESTART);
  // A file grown past the size limit is a write that fails (101), not the
  // end of the program.
  Install(SIGXFSZ, SIG_IGN, 0);
}

void ArmPresentTimer(long long ms) {
  if (Term.timerArmed) return;
  if (ms < 1) ms = 1;
  Term.timerArmed = 1;
  SetLateTimer(ms);
}

void DisarmPresentTimer() {
  SetLateTimer(0);
  Term.timerArmed = 0;
}

void RestoreTerminalModes() {
  if (!Term.active || Term.restored) return;
  Term.restored = 1;
  const std::string& text = Term.caps.restore;
  // Bounded, as every write from here on: a terminal that no longer reads
  // cannot keep the program from ending.  TCSANOW, as TCSADRAIN would wait
  // for that reader too.
  Term.boundedWrites = true;
  WriteBounded(text.data(), text.size());
  LeaveProgramScreen(Term.giveBack);
  if (Term.ownsModes) tcsetattr(Term.inFd, TCSANOW, &Term.original);
#ifdef MRV_LEAK_CHECK
  LeaveTerminalSignals();
#endif
}
