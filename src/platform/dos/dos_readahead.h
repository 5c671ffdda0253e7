// Reading ahead: a small pool of worker threads opens, reads and names the
// directories the drive scan will ask for next, and looks at the entries the
// search will hand out next, so the finds on the main thread find that work
// done.  The program above keeps its one thread and its order: nothing here
// changes what a find gives, only when the host was asked.
//
// The read-ahead's files, each calling only those before it:
//   dos_epoch      the change epoch (when a kept listing is stale), own output
//   dos_pool       the pool's record, the waits for a job, the wake-ups
//   dos_buffers    the bin of spent buffers
//   dos_readjobs   the drive scan's reads, and the budget of entries read ahead
//   dos_searchplan the search's plan and its looks ahead
//   dos_readahead  the threads, and the entry points that start them
// This header is the one the finds include: it brings in the others.
//
// Only the main thread calls these functions.  What a worker made is read
// by the main thread only after the job is settled (SettleRead,
// SettleSearch), and the main thread does not touch what a queued or running
// job reads (the kept listing of its directory) until it is settled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos/dos_buffers.h"
#include "platform/dos/dos_epoch.h"
#include "platform/dos/dos_look.h"
#include "platform/dos/dos_pool.h"
#include "platform/dos/dos_readjobs.h"
#include "platform/dos/dos_searchplan.h"

struct HostDir;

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
// Tests: returns once no job is queued that may start, and none is running.
void WaitForReadAheadForTest();
// Tests: sets the number of threads (at least 1); every name is forgotten
// (ForgetNames) and what was read ahead dropped.
void SetReadAheadThreads(int threads);

// Main thread: an open failed for a limit of the program's own.  From now
// on no read holds its directory open for the opens below it; the workers
// are paused while every descriptor held so is let go, and the pool
// shrinks to half its workers (none at last).  False when there was
// nothing left to let go of, so a retry cannot fare better.
bool EaseOwnLimit();

// Waits for every running job and drops the queued ones; then frees every
// job.  ForgetNames calls it before the directory nodes are forgotten.
void ForgetReadAhead();

// The job that reads the drive root at `hostPath`, made now (the pool
// started first, on first use).
ReadJob* RootReadJob(const std::string& hostPath);
// Plans the search (NewSearchPlan), the pool started first, on first use.
void PlanSearch(const std::vector<HostDir*>& scanned, const FindQuery& query);

// Forgets every name seen and every cached directory (a new run's tables),
// and first everything read ahead, which points at the directory nodes.
void ForgetNames();
