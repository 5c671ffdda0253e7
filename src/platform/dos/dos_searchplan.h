// The search's plan: the directories the drive scan read, in the order the
// search takes them (their DOS paths sorted), and the looks ahead at the
// entries the search will hand out next, queued for the workers a stretch
// ahead of where the search stands.  A kept listing read in the plan's
// change epoch is looked at as it is; one of an older epoch is not used,
// and the directory is read afresh.
//
// Only the main thread calls these functions, but RunSearch, which the
// workers run too.  What a job found is read only once it is done
// (SettleSearch), and the main thread does not drop a kept listing a queued
// or running job looks at until the job is let go.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/dos_look.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_pool.h"

struct HostDir;

// The directory's entries the search will hand out, looked at ahead.  When
// its kept listing was read in the job's change epoch: the entries of that
// listing that match the query, looked at by their paths.  When it was read
// in an older one (the epoch moved since the scan): the directory read
// afresh by its path (never through a link), named with no pins, and the
// entries that match looked at beside it.
struct SearchJob {
  std::atomic<int> state{kJobQueued};
  HostDir* dir = nullptr;  // whose kept listing is looked at
  FindQuery query;
  unsigned epoch = 0;
  bool looked = false;        // done in full
  bool fresh = false;         // read afresh
  int openError = 0;          // errno of a failed open of the directory, else 0
  Listing listing;            // kept: the matching entries only, in DOS name order; fresh: every entry
  std::vector<uint32_t> order;   // the entries that match, in DOS name order (kept: each of `listing`)
  std::vector<EntryLook> looks;  // for each entry of `order`
  EntryLook dots[2];          // '.' and '..'
};

// Plans the search of the directories the drive scan read (`scanned`, in
// the scan's order; those without a kept listing are left out) with
// `query`, in the order the search takes them (their DOS paths sorted),
// freeing the drive scan's read jobs first.  The pool must be started
// (PlanSearch in dos_readahead.h starts it).  Jobs are queued a stretch
// ahead of the search, as TopUpSearch is told where it stands.  When every
// kept listing holds the looks the scan took for the expected search, no
// directory needs a job and the plan holds none.
void NewSearchPlan(const std::vector<HostDir*>& scanned, const FindQuery& query);
// The search has reached the directory at `planIndex` of the plan.
void TopUpSearch(std::size_t planIndex);
// Takes the search job made for `dir`, the directory the search has
// reached, if one was made; the jobs of the directories before it in the
// plan are let go (the search has passed them).
std::shared_ptr<SearchJob> TakeSearchJob(const HostDir& dir);
// Returns when the job is done (run here when no worker has started it).
void SettleSearch(SearchJob& job);
// True when a search is planned for `query` in the current change epoch.
bool SearchPlanned(const FindQuery& query);

// Runs the job on this thread (a worker's, `onWorker`, or the main
// thread's) and marks it done.
void RunSearch(SearchJob& job, bool onWorker);
// Ends the jobs of the search plan: the queued ones are not started, the
// running ones waited for (they look at kept listings).
void DropSearchJobs(Pool& pool);
// Drops the plan's jobs (DropSearchJobs) and the plan itself.
void ForgetSearchPlan(Pool& pool);

// Tests: the DOS paths of the directories in the search's plan, in its
// order (none when no search is planned, or no directory needs a job).
std::vector<std::string> SearchPlanForTest();
