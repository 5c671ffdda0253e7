// The late frame's timer against signals sent from outside: a signal that
// ends the program still ends it when it comes while the timer's own signal
// waits, held off (as it is while a frame is written); one the program was
// started with ignored stays ignored.  Each case runs in a child process,
// which the signal may end.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>

#include "platform/console/term_state.h"

namespace {

// Waits (at most a second) until the timer's signal is pending.
bool TimerSignalPending() {
  for (int i = 0; i < 1000; ++i) {
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, LateFrameSignal())) return true;
    timespec ms{0, 1000000};
    nanosleep(&ms, nullptr);
  }
  return false;
}

// In a child: the signals installed (`ignored` ignored from the start), the
// late frame armed and fired while held off, `sent` sent from outside, the
// hold let go.  Exit code 0: the child lived through it; 2: the timer never
// fired.
int RunChild(int sent, int ignored) {
  if (ignored) signal(ignored, SIG_IGN);
  InstallTerminalSignals();
  TimerHold hold;
  HoldTimer(hold);
  sigset_t alsoSent;
  sigemptyset(&alsoSent);
  sigaddset(&alsoSent, sent);
  sigprocmask(SIG_BLOCK, &alsoSent, nullptr);
  ArmPresentTimer(1);
  if (!TimerSignalPending()) return 2;
  kill(getpid(), sent);
  sigprocmask(SIG_SETMASK, &hold.saved, nullptr);
  return 0;
}

TEST(LateFrameTimer, ASignalFromOutsideIsNotLostInThePendingTimerSignal) {
  struct Case {
    const char* name;
    int sent;
    int ignored;      // ignored from the start, or 0
    bool ends;        // the child ends by `sent`
  };
  const Case cases[] = {
      {"SIGALRM", SIGALRM, 0, true},
#ifndef __SANITIZE_THREAD__
      // ThreadSanitizer defers handlers and keeps one pending signal of each
      // number, so there the two of the timer's number merge.
      {"the timer's own signal", LateFrameSignal(), 0, true},
#endif
      {"SIGTERM", SIGTERM, 0, true},
      {"the timer's signal, ignored from the start", LateFrameSignal(), LateFrameSignal(), false},
      {"SIGALRM, ignored from the start", SIGALRM, SIGALRM, false},
  };
  for (const Case& c : cases) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(RunChild(c.sent, c.ignored));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child) << c.name;
    if (c.ends) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sent)
          << c.name << ": status " << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << ": status " << status;
    }
  }
}

}  // namespace
