// The plain walk the report run is measured against, for system calls and
// for time: each directory opened once beside its parent (openat, no link
// followed), read with getdents64, closed; a stat only of the entries whose
// name ends in ".txt" (any case); hidden directories not entered, twelve
// levels deep.  Prints the number of non-empty matches.
//
// With -t THREADS (more than 1) that many threads walk the tree together:
// the thread that read a directory queues its subdirectories on one shared
// stack (one locked section a directory) and walks the last of them itself;
// a queued subdirectory is opened beside its parent by the thread that takes
// it, and the parent is closed once its last subdirectory is open, so the
// descriptors held stay about the depth of the walk times the threads.
// Every directory is still read once and every match stated once.
//
// usage: plain_walk [-t THREADS] ROOT
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
constexpr int kMaxDepth = 12;
constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

struct KernelDirent {
  unsigned long long inode;
  long long offset;
  unsigned short length;
  unsigned char type;
  char name[1];
};

bool EndsInTxt(const char* name) {
  std::size_t n = std::strlen(name);
  return n >= 4 && strcasecmp(name + n - 4, ".txt") == 0;
}

// Reads the open directory fd to its end: counts its non-empty regular
// ".txt" entries (a stat beside it) and appends the names of its
// subdirectories that are not hidden to dirs.
long ReadDirectory(int fd, std::vector<std::string>& dirs) {
  long found = 0;
  alignas(8) char buffer[64 * 1024];
  for (;;) {
    long n = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    if (n <= 0) break;
    for (long at = 0; at < n;) {
      auto* d = reinterpret_cast<KernelDirent*>(buffer + at);
      at += d->length;
      if (d->type == DT_DIR) {
        if (d->name[0] != '.') dirs.emplace_back(d->name);  // '.', '..' and hidden ones not entered
      } else if (EndsInTxt(d->name)) {
        struct stat st;
        if (fstatat(fd, d->name, &st, 0) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) ++found;
      }
    }
  }
  return found;
}

// One thread: the directory, then each subdirectory in turn, depth first.
long Walk(int fd, int depth) {
  std::vector<std::string> dirs;
  long found = ReadDirectory(fd, dirs);
  if (depth < kMaxDepth) {
    for (const std::string& name : dirs) {
      int kid = openat(fd, name.c_str(), kOpenFlags);
      if (kid < 0) continue;
      found += Walk(kid, depth + 1);
      close(kid);
    }
  }
  return found;
}

// A read directory whose subdirectories are queued: its descriptor stays
// open until the last of them has been opened beside it.
struct Parent {
  int fd;
  std::atomic<int> unopened;
};

// A subdirectory to walk: its name beside its parent, and its depth.
struct Job {
  Parent* parent;
  std::string name;
  int depth;
};

// The shared state of a threaded walk: the stack of jobs, the threads that
// wait for one, and the threads that hold one (while any does, more jobs
// may come, so an empty stack is not yet the end).
struct Pool {
  std::mutex lock;
  std::condition_variable wake;
  std::vector<Job> jobs;
  int waiting = 0;
  int busy = 0;
  bool done = false;
};

// Opens the job's directory beside its parent and lets the parent go once
// its last subdirectory is open.  Returns the descriptor, or -1.
int OpenJob(const Job& job) {
  int fd = openat(job.parent->fd, job.name.c_str(), kOpenFlags);
  if (job.parent->unopened.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    close(job.parent->fd);
    delete job.parent;
  }
  return fd;
}

// Takes the next job into job: waits while the stack is empty and another
// thread still holds a job.  Returns false once the walk is over.
bool TakeJob(Pool& pool, Job& job) {
  std::unique_lock<std::mutex> hold(pool.lock);
  --pool.busy;
  while (pool.jobs.empty() && !pool.done) {
    if (pool.busy == 0) {
      pool.done = true;
      pool.wake.notify_all();
      break;
    }
    ++pool.waiting;
    pool.wake.wait(hold);
    --pool.waiting;
  }
  if (pool.jobs.empty()) return false;
  job = std::move(pool.jobs.back());
  pool.jobs.pop_back();
  ++pool.busy;
  return true;
}

// Queues every subdirectory of the directory fd (read at depth) but the last,
// which goes into next for this thread to walk; closes fd when it has none.
// Returns whether next was set.
bool QueueSubdirectories(Pool& pool, int fd, int depth, std::vector<std::string>& dirs, Job& next) {
  if (depth >= kMaxDepth || dirs.empty()) {
    close(fd);
    return false;
  }
  auto* parent = new Parent{fd, static_cast<int>(dirs.size())};
  next = Job{parent, std::move(dirs.back()), depth + 1};
  dirs.pop_back();
  if (dirs.empty()) return true;
  int wakes;
  {
    std::lock_guard<std::mutex> hold(pool.lock);
    for (std::string& name : dirs) pool.jobs.push_back(Job{parent, std::move(name), depth + 1});
    wakes = std::min(pool.waiting, static_cast<int>(dirs.size()));
  }
  for (int i = 0; i < wakes; ++i) pool.wake.notify_one();
  return true;
}

// One thread of a threaded walk; adds its matches to found.
void Worker(Pool& pool, std::atomic<long>& found) {
  long mine = 0;
  std::vector<std::string> dirs;
  Job job;
  bool have = TakeJob(pool, job);
  while (have) {
    int fd = OpenJob(job);
    have = false;
    if (fd >= 0) {
      dirs.clear();
      mine += ReadDirectory(fd, dirs);
      have = QueueSubdirectories(pool, fd, job.depth, dirs, job);
    }
    if (!have) have = TakeJob(pool, job);
  }
  found.fetch_add(mine, std::memory_order_relaxed);
}

// The threaded walk of the open directory fd, which it closes.
long WalkThreaded(int fd, int threads) {
  Pool pool;
  std::vector<std::string> dirs;
  long found = ReadDirectory(fd, dirs);
  pool.busy = threads;  // each thread gives up its claim in its first TakeJob
  Job first;
  if (QueueSubdirectories(pool, fd, 0, dirs, first)) pool.jobs.push_back(std::move(first));
  std::atomic<long> total{found};
  std::vector<std::thread> others;
  for (int i = 1; i < threads; ++i) others.emplace_back(Worker, std::ref(pool), std::ref(total));
  Worker(pool, total);
  for (std::thread& t : others) t.join();
  return total.load();
}
}  // namespace

int main(int argc, char** argv) {
  int threads = 1;
  if (argc == 4 && std::strcmp(argv[1], "-t") == 0) {
    threads = std::atoi(argv[2]);
    argv += 2;
    argc -= 2;
  }
  if (argc != 2 || threads < 1) {
    std::fprintf(stderr, "usage: plain_walk [-t THREADS] ROOT\n");
    return 2;
  }
  int fd = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 1;
  if (threads == 1) {
    std::printf("%ld\n", Walk(fd, 0));
    close(fd);
  } else {
    std::printf("%ld\n", WalkThreaded(fd, threads));
  }
  return 0;
}
