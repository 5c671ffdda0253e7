// The drive scan's read jobs: running them, handing over what they found,
// and freeing their records as the scan goes on.
#include "platform/dos/dos_readjobs.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <utility>

#include "platform/console.h"
#include "platform/dos/dos_buffers.h"
#include "platform/dos/dos_epoch.h"
#include "platform/dos/dos_hostdir.h"
#include "platform/dos/dos_mounts.h"

namespace {
// The drive scan lists the directories down to eleven levels below a drive
// root (those of the twelfth it only names, and the search reads them):
// nothing deeper is read ahead.
constexpr int kDeepestScanned = 11;

// The read jobs of the drive scan (main thread only, but the count of looks
// taken ahead, which the reads on every thread add to).  Never destroyed, as
// the pool: the end of the program does not wait for a large tree of
// records to be freed.
struct ScanReads {
  std::vector<std::unique_ptr<ReadJob>> roots;
  unsigned generation = 1;  // moves on when the read jobs are freed
  FindQuery expected = ScanQuery();  // directories only: none expected
  // Looks taken ahead for it, by every thread, held to the budget.
  std::atomic<int64_t> looksTaken{0};
  int64_t looksBudget = kLooksAheadBudget;  // set before the scan only
};

ScanReads& TheReads() {
  static ScanReads& reads = *new ScanReads;
  return reads;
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

// The entries the expected search's find will hand out, looked at beside
// the open directory as the job reads it, with the entries they are for in
// `order`; nullptr when it takes none (the budget is spent, or the workers
// are stopping).  On the main thread (not `onWorker`) Ctrl-Break is felt
// every few thousand looks: a huge directory takes a while.
std::unique_ptr<LooksAhead> LookAhead(const ReadJob& job, const DirPlace& place, const Listing& listing,
                                      std::vector<uint32_t>& order, bool onWorker) {
  MatchOrder(listing, job.ahead, order);
  const auto wanted = static_cast<int64_t>(order.size());
  std::atomic<int64_t>& taken = TheReads().looksTaken;
  if (taken.fetch_add(wanted, std::memory_order_relaxed) + wanted > TheReads().looksBudget) return nullptr;
  auto ahead = std::make_unique<LooksAhead>();
  ahead->query = job.ahead;
  const bool dots = job.parent && StatsDots(job.ahead);
  ahead->looks.reserve(order.size() + (dots ? 2 : 0));
  const Pool& pool = ThePool();
  for (uint32_t i : order) {
    if (pool.abandon.load(std::memory_order_relaxed)) return nullptr;
    if (!onWorker && ahead->looks.size() % 4096 == 4095) ConsolePoll();
    ahead->looks.push_back(LookAtEntry(place, job.ahead, listing, listing.entries[i]));
  }
  if (dots) {
    ahead->looks.push_back(LookAtDot(place, job.ahead, false));
    ahead->looks.push_back(LookAtDot(place, job.ahead, true));
  }
  return ahead;
}

// Names the entries of a listing read ahead that the expected search's
// find may hand out, which takes in every entry a find of directories may;
// the others are left without names, and what the listing was named for
// goes with it (a find it does not cover names it again).  Naming is most
// of the time the program itself spends on a directory, and the search
// takes few of its entries.  With no search expected (a directories-only
// query), or one for any extension, every entry is named.
NamedFor NameForTheFinds(const ReadJob& job, Listing& listing) {
  static thread_local std::vector<uint8_t> needed;
  static const PinTable kNoPins;
  const NamedFor named = NamedForQuery(job.ahead);
  if (DirectoriesOnly(job.ahead) || named == NamedFor{}) {
    AssignNames(listing, kNoPins);
    return NamedFor{};
  }
  // What the search may hand out takes in every entry the scan's find may.
  needed.resize(listing.entries.size());
  for (std::size_t i = 0; i < listing.entries.size(); ++i)
    needed[i] = MayHandOut(job.ahead, listing, listing.entries[i]);
  AssignNeededNames(listing, needed);
  return named;
}
}  // namespace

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
  r.complete = ReadListing(fd, r.listing, onWorker ? &pool.abandon : nullptr);
  // The search's entries are looked at while the directory is open for
  // the scan, on every thread: the search then opens no directory again.
  // (With every entry named this made the default run 9 % slower, the
  // scan waiting on longer reads; with names for what may be handed out it
  // is as fast, and takes a sixth less CPU on a busy host.)
  const bool looksAhead = !DirectoriesOnly(job.ahead) && r.complete &&
                          TheReads().looksTaken.load(std::memory_order_relaxed) < TheReads().looksBudget;
  r.named = NameForTheFinds(job, r.listing);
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
    kid->ahead = job.ahead;
    inOrder.push_back(kid.get());
    job.kids.push_back(std::move(kid));
  }
  if (looksAhead) r.ahead = LookAhead(job, place, r.listing, r.aheadOrder, onWorker);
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

std::size_t ReadJobsAliveForTest() {
  std::size_t alive = 0;
  std::vector<const ReadJob*> walk;
  for (const auto& root : TheReads().roots) walk.push_back(root.get());
  while (!walk.empty()) {
    const ReadJob* j = walk.back();
    walk.pop_back();
    ++alive;
    for (const auto& kid : j->kids) walk.push_back(kid.get());
  }
  return alive;
}

unsigned ReadJobsGeneration() { return TheReads().generation; }

// Closes every read job's descriptor held for the opens below it (no
// worker runs a job meanwhile): those opens go by their whole paths.
// Returns how many were closed.
int LetGoOfJobDescriptors() {
  int closed = 0;
  std::vector<ReadJob*> walk;
  for (auto& root : TheReads().roots) walk.push_back(root.get());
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

void FreeReadJobs(Pool& pool) {
  Quiesce(pool);
  ScanReads& reads = TheReads();
  // Queued jobs were dropped: no worker will start them, and a subdirectory
  // job that never ran still holds its parent's descriptor.
  std::vector<ReadJob*> walk;
  for (auto& root : reads.roots) walk.push_back(root.get());
  while (!walk.empty()) {
    ReadJob* j = walk.back();
    walk.pop_back();
    if (j->fd >= 0) ::close(j->fd);
    j->fd = -1;
    for (auto& kid : j->kids) walk.push_back(kid.get());
  }
  reads.roots.clear();
  pool.untaken.store(0);
  pool.takenNotSubtracted = 0;
  ++reads.generation;
  for (HostDir& dir : Names.nodes) dir.job = nullptr;
}

void SetLooksAheadBudgetForTest(int64_t looks) { TheReads().looksBudget = looks > 0 ? looks : kLooksAheadBudget; }

void ExpectSearchLooks(const FindQuery& query) {
  ScanReads& reads = TheReads();
  reads.expected = query;
  reads.looksTaken.store(0, std::memory_order_relaxed);
}

ReadJob* NewRootReadJob(const std::string& hostPath) {
  ScanReads& reads = TheReads();
  auto job = std::make_unique<ReadJob>();
  job->hostName = hostPath;
  job->epoch = ChangeEpoch();
  job->ahead = reads.expected;
  reads.roots.push_back(std::move(job));
  return reads.roots.back().get();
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
  // Subtracted once a 64th of the budget was taken: the workers see a few
  // hundred entries more than are untaken, and read that much less ahead.
  pool.takenNotSubtracted += static_cast<int64_t>(result->listing.entries.size());
  if (pool.takenNotSubtracted < pool.budget / 64) return result;
  const int64_t entries = std::exchange(pool.takenNotSubtracted, 0);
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
