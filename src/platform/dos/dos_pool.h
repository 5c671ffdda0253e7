// The read-ahead pool's shared record and its waits: the queues the
// workers take jobs from, the state of a job and the main thread's wait for
// one (a short spin, then a futex sleep), and the wake-ups of waiting
// workers.  The threads themselves are started, run and stopped by
// dos_readahead.cpp; the jobs are dos_readjobs (the drive scan's reads) and
// dos_searchplan (the search's looks ahead).
//
// The record's queues and counts are read and written with its `lock`
// held, its atomics without; what a job found is read by the main thread
// only after the job is done (its state kJobDone, read with acquire).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct ReadJob;
struct SearchJob;

// States of a job.
inline constexpr int kJobQueued = 0;
inline constexpr int kJobRunning = 1;
inline constexpr int kJobDone = 2;

// Entries read ahead and not yet taken, past which no further read starts:
// the workers stay a bounded stretch ahead of the scan.  Each such entry
// holds its name, its record and, for a subdirectory, its look and job
// until the scan takes it.  32,768 of them keep the workers a few thousand
// directories ahead: as fast on the benchmark trees as 8 times that, with
// some 6 MB less at the large tree's peak; 8,192 were a sixth slower (see
// bench/speed.md).
inline constexpr int64_t kReadAheadEntries = 1 << 15;

// A worker waiting for work, woken by whoever queues work it may take (or
// stops the workers): each has its own, so that a wake-up reaches one
// worker that is known to be waiting, and only as many are woken as there
// is work for.
struct Sleeper {
  std::condition_variable wake;
  bool woken = false;  // under the pool's lock
  int index = 0;       // the worker's number, from 0
};

// The pool: its queues, its workers and what they are allowed to do.
struct Pool {
  std::mutex lock;
  std::condition_variable idle;  // no worker runs a job
  std::vector<ReadJob*> reads;   // taken newest first: the walk goes deep before wide
  std::deque<std::shared_ptr<SearchJob>> searches;  // taken in the search's order
  int busy = 0;          // workers not waiting for work (each may hold a job)
  int searchesBusy = 0;  // search jobs taken off the queue and not yet finished
  std::vector<Sleeper*> sleepers;  // waiting and not yet woken, the latest last
  // Entries of read results not yet taken.  Every read adds to it on a
  // worker, so it has a cache line of its own: the fields beside it are
  // read by the main thread at every take.
  alignas(64) std::atomic<int64_t> untaken{0};
  // Entries the main thread took and has not yet subtracted from `untaken`
  // (main thread only): subtracted a batch at a time, not a locked
  // instruction on that line at every take.
  alignas(64) int64_t takenNotSubtracted = 0;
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
  // Set while the workers are being stopped: a long read or look ahead ends
  // early instead of holding up the end of the program.
  std::atomic<bool> abandon{false};
  std::vector<std::thread> workers;
  std::deque<Sleeper> slots;  // each worker's
  int threads = 0;  // 0: not settled yet
};

// The one pool, made on first use and never destroyed (the workers are
// stopped at exit instead).
Pool& ThePool();

// Takes a queued job for this thread: true when it was still queued (it is
// running now), false when another thread took it first.
bool Claim(std::atomic<int>& state);
// Marks a job done, waking the main thread when it waits for it.
void MarkDone(std::atomic<int>& state);
// Main thread: returns once a job another thread runs is done.  A short
// spin, then asleep until woken by MarkDone; a sleep ends every 20 ms to
// look for Ctrl-Break (ConsolePoll).
void WaitDone(std::atomic<int>& state);

// Chooses a waiting worker for each of `jobs` new jobs, as many as wait
// (the lock held), the one that waited least first (its cache is the
// warmest), and adds them to `woken`.  The caller wakes them (Wake) once
// it has let go of the lock, so that they do not wake only to wait for it.
void WakeFor(Pool& pool, std::size_t jobs, std::vector<Sleeper*>& woken);
// Wakes the workers chosen by WakeFor (the lock not held) and empties `woken`.
void Wake(std::vector<Sleeper*>& woken);
// Wakes every waiting worker (the lock not held).
void WakeAll(Pool& pool);

// True when no worker takes jobs: the main thread runs every one itself.
bool Alone(const Pool& pool);
// Main thread: drops what is queued and waits until no worker runs a job.
void Quiesce(Pool& pool);

// True for the errno of an open that failed for a limit of the program's
// own (no handle left, no memory: EMFILE, ENFILE, ENOMEM), not for
// anything about the directory.  A job that failed so is given back: the
// main thread reads its directory itself.
bool IsOwnLimit(int err);
// A job's open failed with `err` (any thread): for a limit of the
// program's own, no read holds its directory open for later opens from now
// on (ShortOfHandles).
void NoteOpenFailure(Pool& pool, int err);
// True once an open of a job failed for a limit of the program's own, or
// EaseOwnLimit was called (until the workers are set again).
bool ShortOfHandles();
