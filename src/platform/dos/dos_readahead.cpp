// The read-ahead pool: worker threads, the jobs they run, and the change
// epoch that tells when work read ahead may no longer be used.
#include "platform/dos/dos_readahead.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <climits>
#include <sys/syscall.h>
#include <linux/futex.h>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <chrono>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/dos/dos_hostdir.h"
#include "platform/dos/dos_mounts.h"
#include "platform/dos/dos_state.h"

namespace {
// The main thread takes every listing in turn: with 6 threads it hardly
// waits for the workers any more (a few milliseconds of a report run on
// the benchmark trees, where with 4 it waited a tenth of the run), so more
// workers only add traffic to the caches, the allocator and the kernel.
// Alternated runs on a 15-core machine: 6 threads were fastest on both
// benchmark trees, a fifth faster than 4 on the default one and a tenth on
// the large one; 8 as fast as 4 to 6, 12 slower (see bench/speed.md).
constexpr int kDefaultThreadLimit = 6;
// How far ahead of the search its jobs are queued, in directories.
constexpr std::size_t kSearchWindow = 2048;
// Entries read ahead and not yet taken, past which no further read starts:
// the workers stay a bounded stretch ahead of the scan.  Each such entry
// holds its name, its record and, for a subdirectory, its look and job
// until the scan takes it.  32,768 of them keep the workers a few thousand
// directories ahead: as fast on the benchmark trees as 8 times that, with
// some 6 MB less at the large tree's peak; 8,192 were a sixth slower (see
// bench/speed.md).
constexpr int64_t kReadAheadEntries = 1 << 15;
// The drive scan lists the directories down to eleven levels below a drive
// root (those of the twelfth it only names, and the search reads them):
// nothing deeper is read ahead.
constexpr int kDeepestScanned = 11;

std::atomic<unsigned> Epoch{1};

// A worker waiting for work, woken by whoever queues work it may take (or
// stops the workers): each has its own, so that a wake-up reaches one
// worker that is known to be waiting, and only as many are woken as there
// is work for.
struct Sleeper {
  std::condition_variable wake;
  bool woken = false;  // under the pool's lock
  int index = 0;       // the worker's number, from 0
};

struct Pool {
  std::mutex lock;
  std::condition_variable idle;  // no worker runs a job
  std::vector<ReadJob*> reads;   // taken newest first: the walk goes deep before wide
  std::deque<std::shared_ptr<SearchJob>> searches;  // taken in the search's order
  int busy = 0;          // workers not waiting for work (each may hold a job)
  int searchesBusy = 0;  // search jobs taken off the queue and not yet finished
  std::vector<Sleeper*> sleepers;  // waiting and not yet woken, the latest last
  std::atomic<int64_t> untaken{0};  // entries of read results not yet taken
  unsigned jobsGeneration = 1;      // moves on when the read jobs are freed
  int64_t budget = kReadAheadEntries;  // untaken entries past which no read starts
  bool stopping = false;
  bool held = false;  // tests: no job is started
  bool paused = false;  // no job is started while descriptors are let go (EaseOwnLimit)
  // Workers that may take jobs: those numbered below it.  The others have
  // left (the pool shrinks under a limit of the program's own).
  std::atomic<int> allowed{0};
  // A limit of the program's own was met: no read keeps its directory open
  // for the opens below it from then on.
  std::atomic<bool> shortOfHandles{false};
  std::vector<std::thread> workers;
  std::deque<Sleeper> slots;  // each worker's
  int threads = 0;  // 0: not settled yet

  // Buffers given back by the finds, for the next reads (under `binLock`,
  // apart from `lock`: the workers take buffers often, and mostly find the
  // bin empty, which `binned` tells without a lock).
  std::mutex binLock;
  // Whole batches, each handed over in one move: a batch of buffers goes in
  // and comes out as it is.
  std::vector<std::vector<ListingBuffers>> bin;
  std::atomic<std::size_t> binned{0};  // bin.size(), read without the lock

  // Main thread only.
  std::vector<ListingBuffers> givenBack;  // not yet put in the bin
  std::vector<std::unique_ptr<ReadJob>> roots;
  std::vector<HostDir*> plan;
  // The search jobs made and not yet taken, of the plan's directories from
  // `aheadFirst` on (null where none was made): the search takes them in
  // the plan's order, so only its window ahead is held.
  std::deque<std::shared_ptr<SearchJob>> ahead;
  std::size_t aheadFirst = 0;
  FindQuery planQuery;
  unsigned planEpoch = 0;
  bool planned = false;
  std::size_t issued = 0;
  std::vector<std::pair<uint64_t, uint64_t>> ownOutput;

  void StopWorkers();
};

// Never destroyed: StopAtExit ends the workers instead.
Pool& ThePool() {
  static Pool& pool = *new Pool;
  return pool;
}

bool Claim(std::atomic<int>& state) {
  int expected = kJobQueued;
  return state.compare_exchange_strong(expected, kJobRunning, std::memory_order_acq_rel);
}

// A running job the main thread waits for (it will be woken when done).
constexpr int kJobAwaited = 3;

long Futex(std::atomic<int>& word, int op, int value, const struct timespec* timeout) {
  return ::syscall(SYS_futex, reinterpret_cast<int*>(&word), op, value, timeout, nullptr, 0);
}

void MarkDone(std::atomic<int>& state) {
  if (state.exchange(kJobDone, std::memory_order_acq_rel) == kJobAwaited)
    Futex(state, FUTEX_WAKE_PRIVATE, INT32_MAX, nullptr);
}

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

// Set while the workers are being stopped: a long read or look ahead ends
// early instead of holding up the end of the program.
std::atomic<bool> Abandon{false};

int CoresToRunOn() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

int ThreadsFromEnvironment() { return ThreadsFor(std::getenv("MRV_THREADS"), CoresToRunOn()); }

bool RunRead(ReadJob& job, bool onWorker, std::vector<ReadJob*>* toQueue);
bool IsOwnLimitError(int err) { return err == EMFILE || err == ENFILE || err == ENOMEM; }

// A job's open failed (any thread): for a limit of the program's own, no
// read holds its directory open for later opens from now on.
void NoteOpenFailure(Pool& pool, int err) {
  if (IsOwnLimitError(err)) pool.shortOfHandles.store(true, std::memory_order_relaxed);
}
void RunSearch(SearchJob& job, bool onWorker);
void FreeReadJobs(Pool& pool);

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

// The search's order among siblings: a directory's own path sorts by its
// name, its subtree's paths by its name and the separator after it, so a
// directory whose name is a prefix of a sibling's (ALPHA, ALPHA1) comes
// first but its subtree after the sibling's.  An item is a directory's
// index in the plan's list twice over, the low bit set for its subtree.
using SiblingItem = uint32_t;

uint32_t DirOf(SiblingItem item) { return item >> 1; }
bool IsSubtree(SiblingItem item) { return (item & 1) != 0; }

bool ItemBefore(const HostDir& a, bool aSubtree, const HostDir& b, bool bSubtree) {
  std::string_view x = a.dosName.view(), y = b.dosName.view();
  std::size_t n = std::min(x.size(), y.size());
  for (std::size_t i = 0; i < n; ++i)
    if (x[i] != y[i]) return static_cast<unsigned char>(x[i]) < static_cast<unsigned char>(y[i]);
  // After the common part: the end of a name comes first, then the
  // separator of a subtree, then a longer name's next character.
  auto next = [n](std::string_view name, bool subtree) -> int {
    if (name.size() > n) return static_cast<unsigned char>(name[n]) + 1;
    return subtree ? '\\' + 1 : 0;
  };
  int p = next(x, aSubtree), q = next(y, bSubtree);
  return p < q;
}

// The scanned directories with a kept listing, each once, in the order the
// search takes them: their DOS paths sorted byte by byte, drives by letter.
// Every directory's items sit in one array, grouped by parent (a counting
// sort) and sorted within each group: a few words per directory, no list
// of its own.
std::vector<HostDir*> SearchOrder(const std::vector<HostDir*>& scanned) {
  constexpr uint32_t kNone = UINT32_MAX;
  std::vector<HostDir*> dirs;
  dirs.reserve(scanned.size());
  for (HostDir* d : scanned) d->planIndex = kNone;
  for (HostDir* d : scanned) {
    if (!d->kept || d->planIndex != kNone) continue;
    d->planIndex = static_cast<uint32_t>(dirs.size());
    dirs.push_back(d);
  }
  const auto n = static_cast<uint32_t>(dirs.size());
  // The group of a directory's items: its parent's index, or n for the tops
  // (drive roots, or directories whose parent is not in the plan).
  auto groupOf = [&](uint32_t i) {
    const HostDir* parent = dirs[i]->parent;
    bool listed = parent && parent->planIndex < n && dirs[parent->planIndex] == parent;
    return listed ? parent->planIndex : n;
  };
  // Group g's items are items[g ? end[g - 1] : 0, end[g]): the counts
  // summed give each group's start, which filling moves to its end; a
  // group's items come in the order of their directories.
  std::vector<uint32_t> end(static_cast<std::size_t>(n) + 1, 0);
  for (uint32_t i = 0; i < n; ++i) end[groupOf(i)] += 2;
  uint32_t sum = 0;
  for (uint32_t& at : end) sum += std::exchange(at, sum);
  std::vector<SiblingItem> items(2 * static_cast<std::size_t>(n));
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t& at = end[groupOf(i)];
    items[at++] = 2 * i;
    items[at++] = 2 * i + 1;
  }
  auto before = [&](SiblingItem a, SiblingItem b) {
    return ItemBefore(*dirs[DirOf(a)], IsSubtree(a), *dirs[DirOf(b)], IsSubtree(b));
  };
  auto group = [&](uint32_t g) {
    return std::make_pair(items.begin() + (g ? end[g - 1] : 0), items.begin() + end[g]);
  };
  for (uint32_t g = 0; g < n; ++g) {
    auto [first, last] = group(g);
    std::sort(first, last, before);
  }
  auto [topsFirst, topsLast] = group(n);
  std::stable_sort(topsFirst, topsLast, [&](SiblingItem a, SiblingItem b) {
    char x = Dos.drives[static_cast<std::size_t>(dirs[DirOf(a)]->drive)].letter;
    char y = Dos.drives[static_cast<std::size_t>(dirs[DirOf(b)]->drive)].letter;
    if (x != y) return x < y;
    return before(a, b);
  });
  std::vector<HostDir*> order;
  order.reserve(n);
  std::vector<SiblingItem> stack(std::make_reverse_iterator(topsLast), std::make_reverse_iterator(topsFirst));
  while (!stack.empty()) {
    SiblingItem item = stack.back();
    stack.pop_back();
    if (!IsSubtree(item)) {
      order.push_back(dirs[DirOf(item)]);
      continue;
    }
    auto [first, last] = group(DirOf(item));
    stack.insert(stack.end(), std::make_reverse_iterator(last), std::make_reverse_iterator(first));
  }
  return order;
}

// Lets go of the first search job held ahead: not started when it is
// still queued, else waited for (it looks at a kept listing, which may be
// dropped once the job is let go).
void DropFirstAhead(Pool& pool) {
  if (SearchJob* job = pool.ahead.front().get())
    if (!Claim(job->state)) WaitDone(job->state);
  pool.ahead.pop_front();
  ++pool.aheadFirst;
}

// Ends the jobs of the search plan: the queued ones are not started, the
// running ones waited for (they look at kept listings).
void DropSearchJobs(Pool& pool) {
  {
    // A worker may hold a job it took off the queue and has not claimed.
    std::unique_lock<std::mutex> hold(pool.lock);
    pool.searches.clear();
    pool.idle.wait(hold, [&] { return pool.searchesBusy == 0; });
  }
  while (!pool.ahead.empty()) DropFirstAhead(pool);
  // Nothing of the plan is issued now.
  pool.aheadFirst = 0;
  pool.issued = 0;
}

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

// True when no worker takes jobs: the main thread runs every one itself.
bool Alone(const Pool& pool) { return pool.allowed.load(std::memory_order_relaxed) == 0; }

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

void Pool::StopWorkers() {
  {
    std::lock_guard<std::mutex> hold(lock);
    stopping = true;
    reads.clear();
    searches.clear();
  }
  Abandon.store(true);
  WakeAll(*this);
  for (std::thread& t : workers) t.join();
  workers.clear();
  slots.clear();
  sleepers.clear();
  allowed.store(0);
  shortOfHandles.store(false);
  stopping = false;
  Abandon.store(false);
}

// At the end of the process the workers stop before the state they look
// at is destroyed (registered after that state was made, so run before it
// goes).
void StopAtExit() { ThePool().StopWorkers(); }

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
  }
  return pool;
}

// Drops what is queued and waits until no worker runs a job.
void Quiesce(Pool& pool) {
  std::unique_lock<std::mutex> hold(pool.lock);
  pool.reads.clear();
  pool.searches.clear();
  pool.idle.wait(hold, [&] { return pool.busy == 0; });
}

// The host path of a job's directory.
std::string JobPath(const ReadJob& job) {
  std::vector<const ReadJob*> chain;
  for (const ReadJob* j = &job; j; j = j->parent) chain.push_back(j);
  std::string path = chain.back()->hostName;
  for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) {
    if (path.empty() || path.back() != '/') path += '/';
    path += (*it)->hostName;
  }
  return path;
}

// The length of JobPath(job), worked out without making it.
std::size_t JobPathLength(const ReadJob& job) {
  if (!job.parent) return job.hostName.size();
  const ReadJob& up = *job.parent;
  const std::size_t above = JobPathLength(up);
  // A separator after every name but a root that ends in one.
  const bool upEndsInSlash = !up.parent && !up.hostName.empty() && up.hostName.back() == '/';
  return above + (above == 0 || !upEndsInSlash ? 1 : 0) + job.hostName.size();
}

void DropFdUse(ReadJob& job) {
  if (job.fdUsers.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    ::close(job.fd);
    job.fd = -1;
  }
}

// Opens the job's directory: beside its parent's open directory while that
// is held open for it, else by its whole path; never through a link.
int OpenJobDirectory(ReadJob& job, bool countedUse) {
  if (!job.parent || job.parent->fd < 0) return OpenRealDirectory(JobPath(job), O_RDONLY);
  int fd = OpenRealDirectoryAt(job.parent->fd, job.hostName, O_RDONLY);
  int err = errno;
  if (countedUse) DropFdUse(*job.parent);
  errno = err;
  return fd;
}

// Returns false when it left the job for the worker to end: the worker
// queues the subdirectory jobs put in `toQueue` (when given), then marks
// the job done.
bool RunRead(ReadJob& job, bool onWorker, std::vector<ReadJob*>* toQueue) {
  Pool& pool = ThePool();
  int fd = OpenJobDirectory(job, job.countsParentUse);
  if (fd < 0) {
    job.openError = errno;
    NoteOpenFailure(pool, errno);
    MarkDone(job.state);
    return true;
  }
  auto result = std::make_unique<ReadResult>();
  ReadResult& r = *result;
  TakeBuffersInto(r.listing, r.order, r.looks);
  // On a worker the console is not looked at (it is the main thread's).
  r.complete = ReadListing(fd, r.listing, onWorker ? &Abandon : nullptr);
  static const PinTable kNoPins;
  AssignNames(r.listing, kNoPins);
  // Entries are looked at beside the open directory: its path is needed
  // only where a pseudo filesystem may be mounted in it.
  std::string path;
  bool mounts = false;
  if (MayHoldPseudoMounts(JobPathLength(job))) {
    path = JobPath(job);
    mounts = HoldsPseudoMounts(path);
  }
  DirPlace place{fd, &path, mounts};
  const FindQuery query = ScanQuery();
  MatchOrder(r.listing, query, r.order);
  r.looks.reserve(r.order.size());
  // Every job's list of subdirectory jobs lives until the scan is over:
  // sized once, for the directories the scan's query takes, not grown by
  // doubling.
  if (job.depth + 1 <= kDeepestScanned) job.kids.reserve(r.order.size());
  std::vector<ReadJob*> inOrder;
  for (uint32_t i : r.order) {
    const ListEntry& e = r.listing.entries[i];
    r.looks.push_back(LookAtEntry(place, query, r.listing, e));
    if (!r.looks.back().usable || job.depth + 1 > kDeepestScanned) continue;
    auto kid = std::make_unique<ReadJob>();
    kid->parent = &job;
    kid->hostName.assign(r.listing.HostName(e));
    // Opened beside this directory: of use no longer than this job is.
    kid->epoch = job.epoch;
    kid->depth = job.depth + 1;
    inOrder.push_back(kid.get());
    job.kids.push_back(std::move(kid));
  }
  job.kidsLeft = static_cast<int>(job.kids.size());
  std::sort(job.kids.begin(), job.kids.end(),
            [](const auto& a, const auto& b) { return a->hostName < b->hostName; });
  pool.untaken.fetch_add(static_cast<int64_t>(r.listing.entries.size()), std::memory_order_relaxed);
  job.result = std::move(result);
  const bool workers = !Alone(pool);
  // Short of handles, no directory is held open for the opens below it:
  // they go by their whole paths.
  if (inOrder.empty() || pool.shortOfHandles.load(std::memory_order_relaxed)) {
    ::close(fd);
  } else if (!workers) {
    // The scan's find of this directory holds it open; the finds of its
    // subdirectories, made while it is open, open beside it.
    job.fd = fd;
    job.consumerHoldsFd = true;
    job.fdUsers.store(1, std::memory_order_relaxed);
  } else {
    // Each subdirectory's job opens beside this one, then lets it go.
    job.fd = fd;
    job.fdUsers.store(static_cast<int>(inOrder.size()), std::memory_order_relaxed);
    for (ReadJob* kid : inOrder) kid->countsParentUse = true;
  }
  if (inOrder.empty() || !workers) {
    MarkDone(job.state);
    return true;
  }
  if (toQueue) {
    toQueue->swap(inOrder);
    return false;
  }
  std::vector<Sleeper*> woken;
  {
    std::lock_guard<std::mutex> hold(pool.lock);
    // The first subdirectory in the scan's order on top.
    for (auto it = inOrder.rbegin(); it != inOrder.rend(); ++it) {
      (*it)->queued.store(true, std::memory_order_relaxed);
      pool.reads.push_back(*it);
    }
    WakeFor(pool, inOrder.size(), woken);
  }
  MarkDone(job.state);
  Wake(woken);
  return true;
}

}  // namespace

namespace {

// '.' and '..' of the job's directory (none for a drive root).
void LookAtDots(SearchJob& job, const DirPlace& place) {
  if (!job.dir->parent) return;
  job.dots[0] = LookAtDot(place, job.query, false);
  job.dots[1] = LookAtDot(place, job.query, true);
}

// The matching entries of the directory's kept listing, looked at by their
// paths.  False when the workers are stopping (nothing of it is used).
bool LookAtKept(SearchJob& job, const std::string& path) {
  static thread_local Listing all;
  static thread_local std::vector<uint32_t> order;
  all.names.clear();
  all.entries.clear();
  UnpackListing(job.dir->kept, all);
  MatchOrder(all, job.query, order);
  TakeBuffersInto(job.listing, job.order, job.looks);
  job.order.reserve(order.size());
  // The entries are looked at beside the directory opened through no link
  // (see OpenLookPlace in dos_find.cpp), when there are any to look at.
  const bool dots = job.dir->parent && StatsDots(job.query);
  int fd = -1;
  if (!order.empty() || dots) {
    fd = OpenRealDirectory(path, O_PATH);
    if (fd < 0) {
      job.openError = errno;
      NoteOpenFailure(ThePool(), errno);
      return true;
    }
  }
  DirPlace place{fd, &path, HoldsPseudoMounts(path)};
  job.looks.reserve(order.size());
  for (uint32_t i : order) {
    if (Abandon.load(std::memory_order_relaxed)) {
      if (fd >= 0) ::close(fd);
      return false;
    }
    const ListEntry& e = all.entries[i];
    job.order.push_back(static_cast<uint32_t>(job.listing.entries.size()));
    job.listing.Add(all.HostName(e), e.type);
    ListEntry& copy = job.listing.entries.back();
    copy.dos = e.dos;
    copy.aliasTail = e.aliasTail;
    copy.pinned = e.pinned;
    copy.ascii = e.ascii;
    job.looks.push_back(LookAtEntry(place, job.query, all, e));
  }
  LookAtDots(job, place);
  if (fd >= 0) ::close(fd);
  return true;
}

// The directory read afresh, as a direct read reads it: opened by its path
// through no link, read, named with no pins (the find names it again with
// the directory's pins), the matching entries looked at beside it.  False
// when the workers are stopping.
bool ReadAfresh(SearchJob& job, const std::string& path, bool onWorker) {
  job.fresh = true;
  int fd = OpenRealDirectory(path, O_RDONLY);
  if (fd < 0) {
    job.openError = errno;
    NoteOpenFailure(ThePool(), errno);
    return true;
  }
  TakeBuffersInto(job.listing, job.order, job.looks);
  // Unreadable part-way: what was read is all there is.
  ReadListing(fd, job.listing, onWorker ? &Abandon : nullptr);
  static const PinTable kNoPins;
  AssignNames(job.listing, kNoPins);
  MatchOrder(job.listing, job.query, job.order);
  DirPlace place{fd, &path, HoldsPseudoMounts(path)};
  job.looks.reserve(job.order.size());
  for (uint32_t i : job.order) {
    if (Abandon.load(std::memory_order_relaxed)) break;
    job.looks.push_back(LookAtEntry(place, job.query, job.listing, job.listing.entries[i]));
  }
  LookAtDots(job, place);
  ::close(fd);
  return !Abandon.load(std::memory_order_relaxed);
}

// A listing kept in the job's change epoch is the directory as it is (see
// dos_find.cpp) and is looked at as it is; one of an older epoch is not
// used, and the directory is read afresh.
void RunSearch(SearchJob& job, bool onWorker) {
  HostDir& dir = *job.dir;
  if (dir.kept) {
    std::string path = HostPathOf(dir);
    job.looked = KeptEpoch(dir.kept) == job.epoch ? LookAtKept(job, path) : ReadAfresh(job, path, onWorker);
  }
  MarkDone(job.state);
}
}  // namespace

namespace {
// Buffers past this many in the bin are freed: a run reads and hands back
// at about the same pace, so the bin stays small unless reading stops.
constexpr std::size_t kBinLimit = 512;
// The main thread hands buffers back to the bin this many at a time, and a
// thread takes this many from it at a time: one lock for all of them.
constexpr std::size_t kBinBatch = 32;
// Buffers that grew this large (a huge directory) are freed, not kept.
constexpr std::size_t kLargestKept = 1u << 20;

thread_local std::vector<ListingBuffers> Stash;  // taken from the bin, unused

ListingBuffers TakeBuffers() {
  if (Stash.empty()) {
    Pool& pool = ThePool();
    if (pool.binned.load(std::memory_order_relaxed) == 0) return {};
    std::lock_guard<std::mutex> hold(pool.binLock);
    if (!pool.bin.empty()) {
      Stash.swap(pool.bin.back());
      pool.bin.pop_back();
    }
    pool.binned.store(pool.bin.size(), std::memory_order_relaxed);
  }
  if (Stash.empty()) return {};
  ListingBuffers room = std::move(Stash.back());
  Stash.pop_back();
  return room;
}
}  // namespace

void TakeBuffersInto(Listing& listing, std::vector<uint32_t>& order, std::vector<EntryLook>& looks) {
  ListingBuffers room = TakeBuffers();
  listing = std::move(room.listing);
  order = std::move(room.order);
  looks = std::move(room.looks);
}

void GiveBackBuffers(ListingBuffers&& spent) {
  if (spent.listing.names.capacity() > kLargestKept) return;
  Pool& pool = ThePool();
  // With no workers the main thread is the only one: its own stash, and no
  // lock.  Else a batch gathers here and goes to the bin whole.
  const bool alone = Alone(pool);
  std::vector<ListingBuffers>& to = alone ? Stash : pool.givenBack;
  if (alone && Stash.size() >= kBinLimit) return;
  ListingBuffers& room = to.emplace_back(std::move(spent));
  room.listing.names.clear();
  room.listing.entries.clear();
  room.order.clear();
  room.looks.clear();
  if (alone || pool.givenBack.size() < kBinBatch) return;
  std::vector<ListingBuffers> batch;
  batch.swap(pool.givenBack);
  pool.givenBack.reserve(kBinBatch);
  {
    std::lock_guard<std::mutex> hold(pool.binLock);
    if (pool.bin.size() < kBinLimit / kBinBatch) pool.bin.push_back(std::move(batch));
    pool.binned.store(pool.bin.size(), std::memory_order_relaxed);
  }
  // A batch the full bin had no place for is freed here, with the lock
  // let go: the workers take from the bin under it.
}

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

std::size_t ReadJobsAliveForTest() {
  std::size_t alive = 0;
  std::vector<const ReadJob*> walk;
  for (const auto& root : ThePool().roots) walk.push_back(root.get());
  while (!walk.empty()) {
    const ReadJob* j = walk.back();
    walk.pop_back();
    ++alive;
    for (const auto& kid : j->kids) walk.push_back(kid.get());
  }
  return alive;
}

std::vector<std::string> SearchPlanForTest() {
  std::vector<std::string> paths;
  const Pool& pool = ThePool();
  if (pool.planned)
    for (const HostDir* dir : pool.plan) paths.push_back(DosPathOf(*dir));
  return paths;
}

void SetReadAheadThreads(int threads) {
  Pool& pool = ThePool();
  ForgetNames();
  pool.StopWorkers();
  pool.threads = std::max(1, threads);
  StartWorkers(pool);
}

unsigned ChangeEpoch() { return Epoch.load(std::memory_order_acquire); }

void NoteChangesPossible() { Epoch.fetch_add(1, std::memory_order_acq_rel); }

void NoteUserWait() { NoteChangesPossible(); }

void NoteOwnOutput(uint64_t device, uint64_t inode) {
  auto& own = ThePool().ownOutput;
  if (std::find(own.begin(), own.end(), std::make_pair(device, inode)) == own.end()) own.emplace_back(device, inode);
}

bool IsOwnOutput(uint64_t device, uint64_t inode) {
  const auto& own = ThePool().ownOutput;
  return std::find(own.begin(), own.end(), std::make_pair(device, inode)) != own.end();
}

void ForgetReadAhead() {
  Pool& pool = ThePool();
  DropSearchJobs(pool);
  FreeReadJobs(pool);
  pool.plan.clear();
  pool.planned = false;
  pool.issued = 0;
  pool.ownOutput.clear();
}

unsigned ReadJobsGeneration() { return ThePool().jobsGeneration; }

bool IsOwnLimit(int err) { return IsOwnLimitError(err); }

bool ShortOfHandles() { return ThePool().shortOfHandles.load(std::memory_order_relaxed); }

namespace {
// Closes every read job's descriptor held for the opens below it (no
// worker runs a job meanwhile): those opens go by their whole paths.
// Returns how many were closed.
int LetGoOfJobDescriptors(Pool& pool) {
  int closed = 0;
  std::vector<ReadJob*> walk;
  for (auto& root : pool.roots) walk.push_back(root.get());
  while (!walk.empty()) {
    ReadJob* j = walk.back();
    walk.pop_back();
    if (j->fd >= 0) {
      ::close(j->fd);
      ++closed;
    }
    j->fd = -1;
    j->fdUsers.store(0, std::memory_order_relaxed);
    j->consumerHoldsFd = false;
    for (auto& kid : j->kids) {
      kid->countsParentUse = false;
      walk.push_back(kid.get());
    }
  }
  return closed;
}
}  // namespace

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
  const int closed = LetGoOfJobDescriptors(pool);
  {
    std::lock_guard<std::mutex> hold(pool.lock);
    pool.paused = false;
  }
  WakeAll(pool);
  return shrunk || closed > 0;
}

namespace {
void FreeReadJobs(Pool& pool) {
  Quiesce(pool);
  // Queued jobs were dropped: no worker will start them, and a subdirectory
  // job that never ran still holds its parent's descriptor.
  std::vector<ReadJob*> walk;
  for (auto& root : pool.roots) walk.push_back(root.get());
  while (!walk.empty()) {
    ReadJob* j = walk.back();
    walk.pop_back();
    if (j->fd >= 0) ::close(j->fd);
    j->fd = -1;
    for (auto& kid : j->kids) walk.push_back(kid.get());
  }
  pool.roots.clear();
  pool.untaken.store(0);
  ++pool.jobsGeneration;
  for (HostDir& dir : Names.nodes) dir.job = nullptr;
}
}  // namespace

ReadJob* RootReadJob(const std::string& hostPath) {
  Pool& pool = Started();
  auto job = std::make_unique<ReadJob>();
  job->hostName = hostPath;
  job->epoch = ChangeEpoch();
  pool.roots.push_back(std::move(job));
  return pool.roots.back().get();
}

ReadJob* KidReadJob(ReadJob& parent, std::string_view host) {
  auto it = std::lower_bound(parent.kids.begin(), parent.kids.end(), host,
                             [](const auto& kid, std::string_view name) { return kid->hostName < name; });
  return it != parent.kids.end() && (*it)->hostName == host ? it->get() : nullptr;
}

void SettleRead(ReadJob& job) {
  if (Claim(job.state)) RunRead(job, false, nullptr);
  else WaitDone(job.state);
}

std::unique_ptr<ReadResult> TakeReadResult(ReadJob& job) {
  Pool& pool = ThePool();
  std::unique_ptr<ReadResult> result = std::move(job.result);
  if (!result) return result;
  int64_t entries = static_cast<int64_t>(result->listing.entries.size());
  // The workers that stopped at the budget are woken once an eighth of it
  // has been taken, not at every take past it: one wake-up on this thread
  // for thousands of entries, and the reads it lets start are many.
  const int64_t resume = pool.budget - pool.budget / 8;
  const int64_t before = pool.untaken.fetch_sub(entries, std::memory_order_relaxed);
  if (before >= resume && before - entries < resume && !Alone(pool)) {
    // One worker is woken, and it wakes the next while reads may start.
    std::vector<Sleeper*> woken;
    {
      std::lock_guard<std::mutex> hold(pool.lock);
      WakeFor(pool, std::min<std::size_t>(pool.reads.size(), 1), woken);
    }
    Wake(woken);
  }
  return result;
}

void ReleaseConsumerFd(ReadJob& job) {
  if (!job.consumerHoldsFd) return;
  job.consumerHoldsFd = false;
  DropFdUse(job);
}

namespace {
// Frees the job's subdirectory jobs (all let go, so none is running and
// none has jobs of its own left); those the main thread ran itself may
// still be on the workers' queue, and come off it first.
void FreeKids(Pool& pool, ReadJob& job) {
  bool anyQueued = false;
  for (auto& kid : job.kids) {
    if (kid->node && kid->node->job == kid.get()) kid->node->job = nullptr;
    anyQueued = anyQueued || kid->queued.load(std::memory_order_acquire);
  }
  if (anyQueued) {
    std::lock_guard<std::mutex> hold(pool.lock);
    auto& reads = pool.reads;
    for (auto& kid : job.kids)
      if (kid->queued.load(std::memory_order_relaxed))
        reads.erase(std::remove(reads.begin(), reads.end(), kid.get()), reads.end());
  }
  std::vector<std::unique_ptr<ReadJob>>().swap(job.kids);
}
}  // namespace

void ScanFindEnded(ReadJob& ended) {
  Pool& pool = ThePool();
  ended.findEnded = true;
  for (ReadJob* job = &ended; job && job->findEnded && !job->letGo && job->kidsLeft == 0 &&
                              job->state.load(std::memory_order_acquire) == kJobDone;) {
    job->letGo = true;
    FreeKids(pool, *job);
    job = job->parent;
    if (job) --job->kidsLeft;
  }
}

void PlanSearch(const std::vector<HostDir*>& scanned, const FindQuery& query) {
  Pool& pool = Started();
  DropSearchJobs(pool);
  // The scan is over: what it read ahead and did not take goes.
  FreeReadJobs(pool);
  pool.plan = SearchOrder(scanned);
  for (std::size_t i = 0; i < pool.plan.size(); ++i) pool.plan[i]->planIndex = static_cast<uint32_t>(i);
  pool.planQuery = query;
  pool.planEpoch = ChangeEpoch();
  pool.planned = true;
  pool.issued = 0;
}

void TopUpSearch(std::size_t planIndex) {
  Pool& pool = ThePool();
  if (!pool.planned || Alone(pool)) return;
  // Queued a half window at a time: one lock and one round of wake-ups for
  // many directories.
  if (pool.issued >= pool.plan.size() || pool.issued > planIndex + kSearchWindow / 2) return;
  std::size_t until = std::min(pool.plan.size(), std::max(planIndex, pool.issued) + kSearchWindow);
  std::size_t first = pool.issued;
  for (; pool.issued < until; ++pool.issued) {
    HostDir* dir = pool.plan[pool.issued];
    std::shared_ptr<SearchJob>& job = pool.ahead.emplace_back();
    if (!dir->kept) continue;
    job = std::make_shared<SearchJob>();
    job->dir = dir;
    job->query = pool.planQuery;
    job->epoch = pool.planEpoch;
  }
  std::vector<Sleeper*> woken;
  {
    std::lock_guard<std::mutex> hold(pool.lock);
    std::size_t queued = pool.searches.size();
    for (std::size_t i = first; i < until; ++i) {
      const std::shared_ptr<SearchJob>& job = pool.ahead[i - pool.aheadFirst];
      if (job && job->state.load() == kJobQueued) pool.searches.push_back(job);
    }
    WakeFor(pool, pool.searches.size() - queued, woken);
  }
  Wake(woken);
}

std::shared_ptr<SearchJob> TakeSearchJob(const HostDir& dir) {
  Pool& pool = ThePool();
  const std::size_t at = dir.planIndex;
  if (!pool.planned || at >= pool.plan.size() || pool.plan[at] != &dir) return nullptr;
  // Those before it were passed over: the search does not come back to them.
  while (!pool.ahead.empty() && pool.aheadFirst < at) DropFirstAhead(pool);
  if (pool.ahead.empty() || pool.aheadFirst != at) return nullptr;
  std::shared_ptr<SearchJob> job = std::move(pool.ahead.front());
  pool.ahead.pop_front();
  ++pool.aheadFirst;
  return job;
}

void SettleSearch(SearchJob& job) {
  if (Claim(job.state)) RunSearch(job, false);
  else WaitDone(job.state);
}

bool SearchPlanned(const FindQuery& query) {
  const Pool& pool = ThePool();
  return pool.planned && pool.planEpoch == ChangeEpoch() && pool.planQuery == query;
}
