// Reading ahead: a small pool of worker threads opens, reads and names the
// directories the drive scan will ask for next, and looks at the entries the
// search will hand out next, so the finds on the main thread find that work
// done.  The program above keeps its one thread and its order: nothing here
// changes what a find gives, only when the host was asked.
//
// Only the main thread calls these functions.  What a worker made is read
// by the main thread only after the job is settled (SettleRead,
// SettleSearch), and the main thread does not touch what a queued or running
// job reads (the kept listing of its directory) until it is settled.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_look.h"
#include "platform/dos/dos_names.h"

struct HostDir;

// States of a job.
inline constexpr int kJobQueued = 0;
inline constexpr int kJobRunning = 1;
inline constexpr int kJobDone = 2;

// The buffers of a listing (its entries, which of them a find hands out,
// their looks), passed between the finds and the workers so that each
// thread reuses memory instead of freeing what another thread allocated:
// such a free waits on the other thread's allocator lock.
struct ListingBuffers {
  Listing listing;
  std::vector<uint32_t> order;
  std::vector<EntryLook> looks;
};

// Buffers to fill, empty, with the room they had when given back, put into
// the three containers a listing is read into (any thread).
void TakeBuffersInto(Listing& listing, std::vector<uint32_t>& order, std::vector<EntryLook>& looks);
// Main thread: the buffers of a find that ended, for the next reads.
void GiveBackBuffers(ListingBuffers&& spent);

// What a read job found in its directory, until a find takes it.
struct ReadResult {
  bool complete = false;  // read to the end
  Listing listing;               // its entries, named with no pins
  std::vector<uint32_t> order;   // what the scan's find hands out, in order
  std::vector<EntryLook> looks;  // for each of `order`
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

// Threads in all, the main thread's included: MRV_THREADS when set (1 = no
// workers), else the cores this process may run on, up to a measured limit
// (ThreadsFor).
int ReadAheadThreads();
// The number of threads for an MRV_THREADS text (nullptr when unset) on a
// machine with `cores` cores: a whole number from 1 (at most 256), else the
// cores up to the limit.
int ThreadsFor(const char* setting, int cores);
// Tests: while held, no worker starts a job (the main thread runs what it
// needs itself); WaitForReadAhead returns once no job is queued or running.
void HoldReadAheadForTest(bool hold);
// Tests: the entries read ahead and not yet taken past which no read starts
// (0: the usual number).
void SetReadAheadBudgetForTest(int64_t entries);
void WaitForReadAheadForTest();
// Tests: the read-job records alive (the drive roots' and every one below
// them not yet freed).
std::size_t ReadJobsAliveForTest();
// Tests: the DOS paths of the directories in the search's plan, in its
// order (none when no search is planned).
std::vector<std::string> SearchPlanForTest();
// Tests: sets the number of threads (at least 1); every name is forgotten
// (ForgetNames) and what was read ahead dropped.
void SetReadAheadThreads(int threads);

// True for the errno of an open that failed for a limit of the program's
// own (no handle left, no memory: EMFILE, ENFILE, ENOMEM), not for
// anything about the directory.  A job that failed so is given back: the
// main thread reads its directory itself.
bool IsOwnLimit(int err);
// Main thread: an open failed for a limit of the program's own.  From now
// on no read holds its directory open for the opens below it; the workers
// are paused while every descriptor held so is let go, and the pool
// shrinks to half its workers (none at last).  False when there was
// nothing left to let go of, so a retry cannot fare better.
bool EaseOwnLimit();
// True once an open of a job failed for a limit of the program's own, or
// EaseOwnLimit was called (until the workers are set again).
bool ShortOfHandles();

// The change epoch: it moves on whenever files may have changed without the
// run seeing it happen (the program waited for the user, or changed a file
// itself).  A listing read (ahead or kept) in the current epoch is used as
// it is, with no look at the directory; one of an older epoch never is.
unsigned ChangeEpoch();
void NoteChangesPossible();

// A file the program writes: a look ahead at it is taken again at the
// moment it is handed out, as its size changes while the program writes.
void NoteOwnOutput(uint64_t device, uint64_t inode);
bool IsOwnOutput(uint64_t device, uint64_t inode);

// Waits for every running job and drops the queued ones; then frees every
// job.  ForgetNames calls it before the directory nodes are forgotten.
void ForgetReadAhead();

// Moves on whenever the read jobs are freed (PlanSearch frees them: the
// drive scan is over), so a find that took one knows whether it still exists.
unsigned ReadJobsGeneration();

// The job that reads the drive root at `hostPath`, made now (and queued).
ReadJob* RootReadJob(const std::string& hostPath);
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

// Plans the search of the directories the drive scan read (freeing the
// drive scan's read jobs first) (`scanned`, in
// the scan's order; those without a kept listing are left out) with
// `query`, in the order the search takes them (their DOS paths sorted):
// jobs are queued a stretch ahead of the search, as TopUpSearch is told
// where it stands.
void PlanSearch(const std::vector<HostDir*>& scanned, const FindQuery& query);
// The search has reached the directory at `planIndex` of the plan.
void TopUpSearch(std::size_t planIndex);
// Takes the search job made for `dir`, the directory the search has
// reached, if one was made; the jobs of the directories before it in the
// plan are let go (the search has passed them).
std::shared_ptr<SearchJob> TakeSearchJob(const HostDir& dir);
// Returns when the job is done (run here when no worker has started it).
void SettleSearch(SearchJob& job);
// The plan's query and epoch; false when there is no plan.
bool SearchPlanned(const FindQuery& query);
