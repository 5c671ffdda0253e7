// The read-ahead's threads: how many, starting them (and going on with
// fewer when the host gives no more), the worker's loop, shrinking the pool
// under a limit of the program's own, stopping it; and the entry points
// that start it on first use.
#include "platform/dos/dos_readahead.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <system_error>
#include <thread>

#include "platform/dos/dos_hostdir.h"
#include "platform/dos/heap_pages.h"

namespace {
// The main thread takes every listing in turn, and with few workers it
// waits for them; past some number more workers only add traffic to the
// caches, the allocator and the kernel.  Alternated runs on a 15-core
// machine, since the scan's reads also look at the search's entries: 8
// threads were fastest on the large benchmark tree (a sixth faster than 6,
// a tenth faster than 9 or 10) and on the default one within 3 % of the
// fastest (see bench/speed.md).
constexpr int kDefaultThreadLimit = 8;

int CoresToRunOn() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

int ThreadsFromEnvironment() { return ThreadsFor(std::getenv("MRV_THREADS"), CoresToRunOn()); }

// True when a worker may take a job now (the lock held); `readsReady`
// tells whether that is a read.  The budget moves without the lock
// (results are made and taken meanwhile): it is read once per choice, and
// the choice made on it.
bool WorkReady(Pool& pool, bool& readsReady) {
  readsReady = !pool.reads.empty() && pool.untaken.load(std::memory_order_relaxed) < pool.budget;
  return !pool.held && !pool.paused && (readsReady || !pool.searches.empty());
}

// True while the worker may still take jobs (the lock held).
bool Allowed(const Pool& pool, const Sleeper& me) {
  return !pool.stopping && me.index < pool.allowed.load(std::memory_order_relaxed);
}

// A worker takes a job, runs it, and in one locked section queues what the
// job found to do next, ends it and takes its next job (newest first: the
// first subdirectory of the read just ended, mostly).  A read with
// subdirectory jobs is marked done only once they are queued (the main
// thread frees those it finds neither queued nor done), and after the lock
// is let go; a worker counts as busy until it waits for work, so that
// whoever waits for the pool to be idle also waits for those marks.
void WorkerLoop(Pool& pool, Sleeper& me) {
  // Signals are the main thread's (Ctrl-Break, the end of the terminal).
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  std::vector<ReadJob*> kids;     // of the read just run, to queue
  ReadJob* toMark = nullptr;      // its subdirectory jobs queued, not yet marked done
  std::vector<Sleeper*> toWake;   // workers to wake once the lock is let go
  std::unique_lock<std::mutex> hold(pool.lock);
  for (;;) {
    bool readsReady = false;
    if (!Allowed(pool, me) || !WorkReady(pool, readsReady)) {
      if (toMark) MarkDone(toMark->state);
      toMark = nullptr;
      Wake(toWake);
      if (--pool.busy == 0) pool.idle.notify_all();
      while (Allowed(pool, me) && !WorkReady(pool, readsReady)) {
        me.woken = false;
        pool.sleepers.push_back(&me);
        while (!me.woken) me.wake.wait(hold);
      }
      if (!Allowed(pool, me)) return;
      ++pool.busy;
    }
    ReadJob* read = nullptr;
    bool readMine = false;
    std::shared_ptr<SearchJob> search;
    if (readsReady) {
      read = pool.reads.back();
      pool.reads.pop_back();
      // Claimed under the lock: once `queued` is clear, this worker no
      // longer touches a job it did not claim, and the main thread may
      // free it.
      readMine = Claim(read->state);
      read->queued.store(false, std::memory_order_release);
    } else {
      search = std::move(pool.searches.front());
      pool.searches.pop_front();
      ++pool.searchesBusy;
    }
    // One more worker while work is left that may start now: woken one at
    // a time, each waking the next, as many as find work (at the budget,
    // a whole queue of reads may have room for only one more).
    if (WorkReady(pool, readsReady)) WakeFor(pool, 1, toWake);
    hold.unlock();
    if (toMark) MarkDone(toMark->state);
    toMark = nullptr;
    Wake(toWake);
    if (readMine && !RunRead(*read, true, &kids)) toMark = read;
    if (search && Claim(search->state)) RunSearch(*search, true);
    hold.lock();
    if (toMark) {
      // The first subdirectory in the scan's order on top.
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        (*it)->queued.store(true, std::memory_order_relaxed);
        pool.reads.push_back(*it);
      }
      // This worker takes one of them itself; at the budget, none may start.
      if (WorkReady(pool, readsReady) && readsReady) WakeFor(pool, kids.size() - 1, toWake);
      kids.clear();
    }
    if (search) {
      search.reset();
      if (--pool.searchesBusy == 0) pool.idle.notify_all();
    }
  }
}

void StopWorkers(Pool& pool) {
  {
    std::lock_guard<std::mutex> hold(pool.lock);
    pool.stopping = true;
    pool.reads.clear();
    pool.searches.clear();
  }
  pool.abandon.store(true);
  WakeAll(pool);
  for (std::thread& t : pool.workers) t.join();
  pool.workers.clear();
  pool.slots.clear();
  pool.sleepers.clear();
  pool.allowed.store(0);
  pool.shortOfHandles.store(false);
  pool.stopping = false;
  pool.abandon.store(false);
}

// At the end of the process the workers stop before the state they look
// at is destroyed (registered after that state was made, so run before it
// goes).
void StopAtExit() { StopWorkers(ThePool()); }

// Starts the worker of `slot`.  False when the host gives no more threads
// (a limit on processes or on the address space): the workers started
// before it are all the pool has, down to none, and the run goes on with
// them.
bool StartWorker(Pool& pool, Sleeper& slot) {
  try {
    pool.workers.emplace_back(WorkerLoop, std::ref(pool), std::ref(slot));
    return true;
  } catch (const std::system_error&) {
    const int started = static_cast<int>(pool.workers.size());
    pool.slots.pop_back();
    std::lock_guard<std::mutex> hold(pool.lock);
    // Those never started were counted busy, as if they were to wait.
    pool.busy -= pool.threads - 1 - started;
    pool.allowed.store(started);
    pool.threads = started + 1;
    if (pool.busy == 0) pool.idle.notify_all();
    return false;
  }
}

void StartWorkers(Pool& pool) {
  static bool stopRegistered = false;
  if (!stopRegistered && pool.threads > 1) {
    stopRegistered = true;
    std::atexit(StopAtExit);
  }
  // Each worker counts as busy until it first waits for work.
  {
    std::lock_guard<std::mutex> hold(pool.lock);
    pool.busy += pool.threads - 1;
    pool.allowed.store(pool.threads - 1);
  }
  for (int i = 1; i < pool.threads; ++i) {
    Sleeper& slot = pool.slots.emplace_back();
    slot.index = i - 1;
    if (!StartWorker(pool, slot)) break;
  }
}

// Starts the workers on first use.
Pool& Started() {
  Pool& pool = ThePool();
  if (pool.threads == 0) {
    pool.threads = ThreadsFromEnvironment();
    StartWorkers(pool);
    if (pool.threads == 1) AskForLargeHeapPages();
  }
  return pool;
}
}  // namespace

int ReadAheadThreads() { return Started().threads; }

int ThreadsFor(const char* setting, int cores) {
  if (setting && *setting) {
    char* end = nullptr;
    long n = std::strtol(setting, &end, 10);
    if (end && *end == '\0' && n >= 1) return static_cast<int>(std::min(n, 256L));
  }
  return std::max(1, std::min(cores, kDefaultThreadLimit));
}

void HoldReadAheadForTest(bool hold) {
  Pool& pool = Started();
  {
    std::lock_guard<std::mutex> guard(pool.lock);
    pool.held = hold;
  }
  WakeAll(pool);
}

void SetReadAheadBudgetForTest(int64_t entries) {
  Pool& pool = Started();
  {
    std::lock_guard<std::mutex> guard(pool.lock);
    pool.budget = entries > 0 ? entries : kReadAheadEntries;
  }
  WakeAll(pool);
}

void WaitForReadAheadForTest() {
  Pool& pool = Started();
  for (;;) {
    {
      std::lock_guard<std::mutex> guard(pool.lock);
      bool readsLeft = !pool.reads.empty() && pool.untaken.load() < pool.budget;
      if (pool.busy == 0 && (pool.held || (!readsLeft && pool.searches.empty()))) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void SetReadAheadThreads(int threads) {
  Pool& pool = ThePool();
  ForgetNames();
  StopWorkers(pool);
  pool.threads = std::max(1, threads);
  StartWorkers(pool);
}

void ForgetReadAhead() {
  Pool& pool = ThePool();
  ForgetSearchPlan(pool);
  FreeReadJobs(pool);
  ForgetOwnOutput();
}

bool EaseOwnLimit() {
  Pool& pool = Started();
  pool.shortOfHandles.store(true, std::memory_order_relaxed);
  bool shrunk = false;
  {
    std::unique_lock<std::mutex> hold(pool.lock);
    const int allowed = pool.allowed.load(std::memory_order_relaxed);
    shrunk = allowed > 0;
    pool.allowed.store(allowed / 2, std::memory_order_relaxed);
    pool.paused = true;
  }
  // The workers no longer allowed leave; the others wait.
  WakeAll(pool);
  {
    std::unique_lock<std::mutex> hold(pool.lock);
    pool.idle.wait(hold, [&] { return pool.busy == 0; });
  }
  const int closed = LetGoOfJobDescriptors();
  {
    std::lock_guard<std::mutex> hold(pool.lock);
    pool.paused = false;
  }
  WakeAll(pool);
  return shrunk || closed > 0;
}

ReadJob* RootReadJob(const std::string& hostPath) {
  Started();
  return NewRootReadJob(hostPath);
}

void PlanSearch(const std::vector<HostDir*>& scanned, const FindQuery& query) {
  Started();
  NewSearchPlan(scanned, query);
}

void ForgetNames() {
  ForgetReadAhead();
  // A new run expects no search until told (ExpectFinds).
  ExpectSearchLooks(ScanQuery());
  unsigned next = Names.generation + 1;
  Names = DosNamesState{};
  Names.generation = next;
}
