// Two entries of a directory exchanged without pause by a thread of its
// own (renameat2 with RENAME_EXCHANGE, atomic: at every moment each name
// is one of the two), for tests of what a swap in the middle of an action
// may do.
#pragma once

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

class EntrySwapper {
 public:
  // Starts exchanging `a` and `b` of the host directory `dir`.
  EntrySwapper(const std::string& dir, std::string a, std::string b) : a_(std::move(a)), b_(std::move(b)) {
    dirFd_ = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirFd_ < 0) throw std::runtime_error("cannot open " + dir);
    thread_ = std::thread([this] { Run(); });
  }
  // Stops and puts the two entries back where they were at the start.
  ~EntrySwapper() {
    stop_.store(true);
    thread_.join();
    if (swaps_.load() % 2 == 1) ::renameat2(dirFd_, a_.c_str(), dirFd_, b_.c_str(), RENAME_EXCHANGE);
    ::close(dirFd_);
  }
  EntrySwapper(const EntrySwapper&) = delete;
  EntrySwapper& operator=(const EntrySwapper&) = delete;

  // The exchanges made so far.
  long Swaps() const { return swaps_.load(); }

 private:
  void Run() {
    while (!stop_.load(std::memory_order_relaxed))
      if (::renameat2(dirFd_, a_.c_str(), dirFd_, b_.c_str(), RENAME_EXCHANGE) == 0) swaps_.fetch_add(1);
  }

  std::string a_, b_;
  int dirFd_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<long> swaps_{0};
  std::thread thread_;
};
