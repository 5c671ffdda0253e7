// The read-ahead pool's record, the waits for a job and the wake-ups of
// waiting workers.
#include "platform/dos/dos_pool.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/console.h"

// Never destroyed: the workers are stopped at exit instead.
Pool& ThePool() {
  static Pool& pool = *new Pool;
  return pool;
}

bool Claim(std::atomic<int>& state) {
  int expected = kJobQueued;
  return state.compare_exchange_strong(expected, kJobRunning, std::memory_order_acq_rel);
}

namespace {
// A running job the main thread waits for (it will be woken when done).
constexpr int kJobAwaited = 3;

long Futex(std::atomic<int>& word, int op, int value, const struct timespec* timeout) {
  return ::syscall(SYS_futex, reinterpret_cast<int*>(&word), op, value, timeout, nullptr, 0);
}
}  // namespace

void MarkDone(std::atomic<int>& state) {
  if (state.exchange(kJobDone, std::memory_order_acq_rel) == kJobAwaited)
    Futex(state, FUTEX_WAKE_PRIVATE, INT32_MAX, nullptr);
}

namespace {
// How long the main thread spins on a running job before it sleeps.  Most
// jobs are a directory of a few entries, done within microseconds; 50 µs
// took every short wait without a sleep in the measures of bench/speed.md.
constexpr auto kSpinLimit = std::chrono::microseconds(50);

// Lets the other hardware thread of the core run while this one spins.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// True when the job is done within the spin: no system call meanwhile (a
// spin of sched_yield calls gave the processor away at every turn on a busy
// host, thousands of calls a run), the clock read every 64 looks.
bool DoneWithinSpin(const std::atomic<int>& state) {
  const auto until = std::chrono::steady_clock::now() + kSpinLimit;
  for (;;) {
    for (int i = 0; i < 64; ++i) {
      if (state.load(std::memory_order_acquire) == kJobDone) return true;
      CpuRelax();
    }
    if (std::chrono::steady_clock::now() >= until) return false;
  }
}
}  // namespace

// The main thread waits for a job a worker runs: a short spin, then asleep
// until the worker marks the job done and wakes it.  A sleep ends every
// 20 ms, or at once on a signal, to look for Ctrl-Break: a directory of a
// million entries takes seconds.
void WaitDone(std::atomic<int>& state) {
  if (DoneWithinSpin(state)) return;
  for (;;) {
    int s = state.load(std::memory_order_acquire);
    if (s == kJobDone) return;
    if (s == kJobRunning && !state.compare_exchange_strong(s, kJobAwaited, std::memory_order_acq_rel)) continue;
    ConsolePoll();
    struct timespec tick {0, 20 * 1000 * 1000};
    Futex(state, FUTEX_WAIT_PRIVATE, kJobAwaited, &tick);
  }
}

bool IsOwnLimit(int err) { return err == EMFILE || err == ENFILE || err == ENOMEM; }

// A job's open failed (any thread): for a limit of the program's own, no
// read holds its directory open for later opens from now on.
void NoteOpenFailure(Pool& pool, int err) {
  if (IsOwnLimit(err)) pool.shortOfHandles.store(true, std::memory_order_relaxed);
}

// Chooses a waiting worker for each of `jobs` new jobs, as many as wait
// (the lock held), the one that waited least first (its cache is the
// warmest), and adds them to `woken`.  The caller wakes them (Wake) once
// it has let go of the lock, so that they do not wake only to wait for it.
void WakeFor(Pool& pool, std::size_t jobs, std::vector<Sleeper*>& woken) {
  for (; jobs > 0 && !pool.sleepers.empty(); --jobs) {
    Sleeper* s = pool.sleepers.back();
    pool.sleepers.pop_back();
    s->woken = true;
    woken.push_back(s);
  }
}

void Wake(std::vector<Sleeper*>& woken) {
  for (Sleeper* s : woken) s->wake.notify_one();
  woken.clear();
}

// Wakes every waiting worker (the lock not held).
void WakeAll(Pool& pool) {
  std::vector<Sleeper*> woken;
  {
    std::lock_guard<std::mutex> hold(pool.lock);
    WakeFor(pool, SIZE_MAX, woken);
  }
  Wake(woken);
}

// True when no worker takes jobs: the main thread runs every one itself.
bool Alone(const Pool& pool) { return pool.allowed.load(std::memory_order_relaxed) == 0; }

// Drops what is queued and waits until no worker runs a job.
void Quiesce(Pool& pool) {
  std::unique_lock<std::mutex> hold(pool.lock);
  pool.reads.clear();
  pool.searches.clear();
  pool.idle.wait(hold, [&] { return pool.busy == 0; });
}

bool ShortOfHandles() { return ThePool().shortOfHandles.load(std::memory_order_relaxed); }
