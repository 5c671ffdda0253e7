// The drive scan's reads ahead: a tree of jobs, one for each directory the
// scan will list, each opened beside its parent's open directory (never
// through a link), read, named with no pins, and its subdirectories looked
// at as the scan's find hands them out.  A read found to have
// subdirectories queues their jobs for the workers.  The entries read and
// not yet taken are held to a budget, past which no read starts; the
// records of the directories the scan is done with are freed as it goes.
//
// Only the main thread calls these functions, but RunRead, which the
// workers run too.  What a job found is read only once it is done
// (SettleRead), and the main thread does not touch a queued or running
// job's result until then.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_look.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_pool.h"

struct HostDir;

// What a read job found in its directory, until a find takes it.
struct ReadResult {
  bool complete = false;  // read to the end
  // Its entries, named with no pins: with a search expected, only those a
  // find of directories or the search's find may hand out (`named`).
  Listing listing;
  NamedFor named;
  std::vector<uint32_t> order;   // what the scan's find hands out, in order
  std::vector<EntryLook> looks;  // for each of `order`
  std::unique_ptr<LooksAhead> ahead;  // for the search expected, when looked at
  std::vector<uint32_t> aheadOrder;   // the entries of `listing` it looked at
};

// One directory read for the drive scan: opened beside its parent's open
// directory (never through a link, never above it), read, named as a
// directory without pins, and its subdirectories looked at as the scan's
// find hands them out.  The subdirectories the scan will list get jobs of
// their own.
struct ReadJob {
  std::atomic<int> state{kJobQueued};
  ReadJob* parent = nullptr;
  std::string hostName;  // in the parent; a drive root: its host path
  unsigned epoch = 0;    // the change epoch it is of use in (its drive root job's)
  int depth = 0;         // levels below the drive root
  // The search's query expected (its drive root job's); a directories-only
  // one (none expected) takes no looks.
  FindQuery ahead = ScanQuery();
  // The open directory, kept while a child may still open beside it.
  int fd = -1;
  std::atomic<int> fdUsers{0};
  bool consumerHoldsFd = false;  // the find that took it holds the descriptor
  bool countsParentUse = false;  // its open lets go of one use of the parent's
  bool taken = false;            // a find has taken what it found (main thread)
  bool findEnded = false;        // the scan's find of it has ended (main thread)
  bool letGo = false;            // its subdirectory jobs were freed (main thread)
  std::atomic<bool> queued{false};  // on the workers' queue
  int openError = 0;             // errno of a failed open; 0 when it opened
  int kidsLeft = 0;              // subdirectory jobs not yet let go (set by the read)
  HostDir* node = nullptr;       // the directory node whose job it is (main thread)
  std::unique_ptr<ReadResult> result;          // what it found, until taken
  std::vector<std::unique_ptr<ReadJob>> kids;  // sorted by host name
};

// Moves on whenever the read jobs are freed (PlanSearch frees them: the
// drive scan is over), so a find that took one knows whether it still exists.
unsigned ReadJobsGeneration();

// The drive root jobs made from now on, and the jobs below them, look at
// the entries a find with `query` hands out as they read each directory,
// at most kLooksAheadBudget looks in all (ExpectFinds in dos.h).  A
// directories-only query takes none.
void ExpectSearchLooks(const FindQuery& query);
// Looks taken so far (after ExpectSearchLooks) past which a read takes none.
inline constexpr int64_t kLooksAheadBudget = 1 << 18;
// Tests: that budget (0: kLooksAheadBudget); set while no read runs.
void SetLooksAheadBudgetForTest(int64_t looks);

// A new job that reads the drive root at `hostPath` (the pool must be
// started: RootReadJob in dos_readahead.h starts it).
ReadJob* NewRootReadJob(const std::string& hostPath);
// The job of the subdirectory `host` of the directory `parent` read, or
// nullptr when it has none (parent must be settled).
ReadJob* KidReadJob(ReadJob& parent, std::string_view host);
// Returns when the job is done: runs it on this thread when no worker has
// started it, else waits for it.
void SettleRead(ReadJob& job);
// Takes what the settled job found (nullptr when it did not open).
std::unique_ptr<ReadResult> TakeReadResult(ReadJob& job);
// The scan's find of the job's directory has ended: its descriptor is no
// longer held for it.
void ReleaseConsumerFd(ReadJob& job);
// The scan's find of the job's directory has ended (after
// ReleaseConsumerFd).  Once that holds for a job and every job below it,
// its subdirectory jobs are freed (their nodes' `job` cleared), and the
// same is tried for its parent: the records of the directories the scan is
// done with go while it goes on.  `job` itself may be freed by it.
void ScanFindEnded(ReadJob& job);

// Runs the job on this thread (a worker's, `onWorker`, or the main
// thread's).  Returns false when it left the job for the worker to end:
// the worker queues the subdirectory jobs put in `toQueue` (when given),
// then marks the job done.
bool RunRead(ReadJob& job, bool onWorker, std::vector<ReadJob*>* toQueue);

// Drops the queued jobs and waits for the running ones, then frees every
// read job, closing the descriptors they held (every node's `job` cleared).
void FreeReadJobs(Pool& pool);
// Closes every read job's descriptor held for the opens below it (no
// worker runs a job meanwhile): those opens go by their whole paths.
// Returns how many were closed.
int LetGoOfJobDescriptors();

// Tests: the read-job records alive (the drive roots' and every one below
// them not yet freed).
std::size_t ReadJobsAliveForTest();
