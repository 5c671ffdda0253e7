// Test helper: every file handle of the process in use, as under a low
// `ulimit -n`, for as long as the value lives.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <vector>

class HandlesUsedUp {
 public:
  // Lowers the soft limit to a few handles above those open and takes the
  // rest, so the next open fails with EMFILE.
  HandlesUsedUp() {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit low = saved_;
    low.rlim_cur = 64;
    ::setrlimit(RLIMIT_NOFILE, &low);
    for (int fd; (fd = ::dup(STDERR_FILENO)) >= 0;) taken_.push_back(fd);
  }
  ~HandlesUsedUp() {
    for (int fd : taken_) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved_);
  }
  HandlesUsedUp(const HandlesUsedUp&) = delete;
  HandlesUsedUp& operator=(const HandlesUsedUp&) = delete;

 private:
  rlimit saved_{};
  std::vector<int> taken_;
};
