// The search's plan: its order, its jobs queued ahead, and running them.
#include "platform/dos/dos_searchplan.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <string_view>
#include <unistd.h>
#include <utility>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/dos/dos_buffers.h"
#include "platform/dos/dos_epoch.h"
#include "platform/dos/dos_hostdir.h"
#include "platform/dos/dos_mounts.h"
#include "platform/dos/dos_readjobs.h"
#include "platform/dos/dos_state.h"

namespace {
// How far ahead of the search its jobs are queued, in directories.
constexpr std::size_t kSearchWindow = 2048;

// The plan (main thread only).  Never destroyed, as the pool.
struct SearchPlan {
  std::vector<HostDir*> dirs;
  // The search jobs made and not yet taken, of the plan's directories from
  // `aheadFirst` on (null where none was made): the search takes them in
  // the plan's order, so only its window ahead is held.
  std::deque<std::shared_ptr<SearchJob>> ahead;
  std::size_t aheadFirst = 0;
  FindQuery query;
  unsigned epoch = 0;
  bool planned = false;
  std::size_t issued = 0;  // the directories of the plan whose jobs were made
};

SearchPlan& ThePlan() {
  static SearchPlan& plan = *new SearchPlan;
  return plan;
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

// A directory of the plan needs a search job when it has a kept listing
// whose search entries the scan did not look at.
bool NeedsSearchJob(const HostDir& dir) { return dir.kept && !dir.kept.ahead; }

// Lets go of the first search job held ahead: not started when it is
// still queued, else waited for (it looks at a kept listing, which may be
// dropped once the job is let go).
void DropFirstAhead(SearchPlan& plan) {
  if (SearchJob* job = plan.ahead.front().get())
    if (!Claim(job->state)) WaitDone(job->state);
  plan.ahead.pop_front();
  ++plan.aheadFirst;
}

// '.' and '..' of the job's directory (none for a drive root).
void LookAtDots(SearchJob& job, const DirPlace& place) {
  if (!job.dir->parent) return;
  job.dots[0] = LookAtDot(place, job.query, false);
  job.dots[1] = LookAtDot(place, job.query, true);
}

// The matching entries of the directory's kept listing, looked at by their
// paths.  False when the workers are stopping (nothing of it is used).
bool LookAtKept(SearchJob& job, const std::string& path, bool onWorker) {
  static thread_local Listing all;
  static thread_local std::vector<uint32_t> order;
  Pool& pool = ThePool();
  all.names.clear();
  all.entries.clear();
  UnpackListing(job.dir->kept, all, true);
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
      NoteOpenFailure(pool, errno);
      return true;
    }
  }
  DirPlace place{fd, &path, HoldsPseudoMounts(path)};
  job.looks.reserve(order.size());
  for (uint32_t i : order) {
    if (pool.abandon.load(std::memory_order_relaxed)) {
      if (fd >= 0) ::close(fd);
      return false;
    }
    // On the main thread Ctrl-Break is felt in a huge directory too.
    if (!onWorker && job.looks.size() % 4096 == 4095) ConsolePoll();
    const ListEntry& e = all.entries[i];
    job.order.push_back(static_cast<uint32_t>(job.listing.entries.size()));
    job.listing.AddCopy(all, e);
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
  Pool& pool = ThePool();
  int fd = OpenRealDirectory(path, O_RDONLY);
  if (fd < 0) {
    job.openError = errno;
    NoteOpenFailure(pool, errno);
    return true;
  }
  TakeBuffersInto(job.listing, job.order, job.looks);
  // Unreadable part-way: what was read is all there is.
  ReadListing(fd, job.listing, onWorker ? &pool.abandon : nullptr);
  static const PinTable kNoPins;
  AssignNames(job.listing, kNoPins);
  MatchOrder(job.listing, job.query, job.order);
  DirPlace place{fd, &path, HoldsPseudoMounts(path)};
  job.looks.reserve(job.order.size());
  for (uint32_t i : job.order) {
    if (pool.abandon.load(std::memory_order_relaxed)) break;
    if (!onWorker && job.looks.size() % 4096 == 4095) ConsolePoll();
    job.looks.push_back(LookAtEntry(place, job.query, job.listing, job.listing.entries[i]));
  }
  LookAtDots(job, place);
  ::close(fd);
  return !pool.abandon.load(std::memory_order_relaxed);
}
}  // namespace

// Ends the jobs of the search plan: the queued ones are not started, the
// running ones waited for (they look at kept listings).
void DropSearchJobs(Pool& pool) {
  {
    // A worker may hold a job it took off the queue and has not claimed.
    std::unique_lock<std::mutex> hold(pool.lock);
    pool.searches.clear();
    pool.idle.wait(hold, [&] { return pool.searchesBusy == 0; });
  }
  SearchPlan& plan = ThePlan();
  while (!plan.ahead.empty()) DropFirstAhead(plan);
  // Nothing of the plan is issued now.
  plan.aheadFirst = 0;
  plan.issued = 0;
}

// A listing kept in the job's change epoch is the directory as it is (see
// dos_find.cpp) and is looked at as it is; one of an older epoch is not
// used, and the directory is read afresh.
void RunSearch(SearchJob& job, bool onWorker) {
  HostDir& dir = *job.dir;
  if (dir.kept) {
    std::string path = HostPathOf(dir);
    // A listing named for other finds than this one serves it no more than
    // one of an older epoch.
    const bool serves = KeptEpoch(dir.kept) == job.epoch && Covers(KeptNamedFor(dir.kept), job.query);
    job.looked = serves ? LookAtKept(job, path, onWorker) : ReadAfresh(job, path, onWorker);
  }
  MarkDone(job.state);
}

std::vector<std::string> SearchPlanForTest() {
  std::vector<std::string> paths;
  const SearchPlan& plan = ThePlan();
  if (plan.planned)
    for (const HostDir* dir : plan.dirs) paths.push_back(DosPathOf(*dir));
  return paths;
}

void ForgetSearchPlan(Pool& pool) {
  DropSearchJobs(pool);
  SearchPlan& plan = ThePlan();
  plan.dirs.clear();
  plan.planned = false;
  plan.issued = 0;
}

void NewSearchPlan(const std::vector<HostDir*>& scanned, const FindQuery& query) {
  Pool& pool = ThePool();
  DropSearchJobs(pool);
  // The scan is over: what it read ahead and did not take goes.
  FreeReadJobs(pool);
  SearchPlan& plan = ThePlan();
  // When no directory needs a job (the search the scan expected), there is
  // nothing to order.
  const bool jobsNeeded =
      std::any_of(scanned.begin(), scanned.end(), [](const HostDir* d) { return NeedsSearchJob(*d); });
  plan.dirs.clear();
  if (jobsNeeded) plan.dirs = SearchOrder(scanned);
  for (std::size_t i = 0; i < plan.dirs.size(); ++i) plan.dirs[i]->planIndex = static_cast<uint32_t>(i);
  plan.query = query;
  plan.epoch = ChangeEpoch();
  plan.planned = true;
  plan.issued = 0;
}

void TopUpSearch(std::size_t planIndex) {
  Pool& pool = ThePool();
  SearchPlan& plan = ThePlan();
  if (!plan.planned || Alone(pool)) return;
  // Queued a half window at a time: one lock and one round of wake-ups for
  // many directories.
  if (plan.issued >= plan.dirs.size() || plan.issued > planIndex + kSearchWindow / 2) return;
  std::size_t until = std::min(plan.dirs.size(), std::max(planIndex, plan.issued) + kSearchWindow);
  std::size_t first = plan.issued;
  for (; plan.issued < until; ++plan.issued) {
    HostDir* dir = plan.dirs[plan.issued];
    std::shared_ptr<SearchJob>& job = plan.ahead.emplace_back();
    if (!NeedsSearchJob(*dir)) continue;
    job = std::make_shared<SearchJob>();
    job->dir = dir;
    job->query = plan.query;
    job->epoch = plan.epoch;
  }
  std::vector<Sleeper*> woken;
  {
    std::lock_guard<std::mutex> hold(pool.lock);
    std::size_t queued = pool.searches.size();
    for (std::size_t i = first; i < until; ++i) {
      const std::shared_ptr<SearchJob>& job = plan.ahead[i - plan.aheadFirst];
      if (job && job->state.load() == kJobQueued) pool.searches.push_back(job);
    }
    WakeFor(pool, pool.searches.size() - queued, woken);
  }
  Wake(woken);
}

std::shared_ptr<SearchJob> TakeSearchJob(const HostDir& dir) {
  SearchPlan& plan = ThePlan();
  const std::size_t at = dir.planIndex;
  if (!plan.planned || at >= plan.dirs.size() || plan.dirs[at] != &dir) return nullptr;
  // Those before it were passed over: the search does not come back to them.
  while (!plan.ahead.empty() && plan.aheadFirst < at) DropFirstAhead(plan);
  if (plan.ahead.empty() || plan.aheadFirst != at) return nullptr;
  std::shared_ptr<SearchJob> job = std::move(plan.ahead.front());
  plan.ahead.pop_front();
  ++plan.aheadFirst;
  return job;
}

void SettleSearch(SearchJob& job) {
  if (Claim(job.state)) RunSearch(job, false);
  else WaitDone(job.state);
}

bool SearchPlanned(const FindQuery& query) {
  const SearchPlan& plan = ThePlan();
  return plan.planned && plan.epoch == ChangeEpoch() && plan.query == query;
}
