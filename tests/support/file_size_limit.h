// A limit on the size of every file the process writes, for tests of what a
// full disk does: while the object lives, a write that would grow a file
// past the limit is cut short or fails with EFBIG.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstddef>

// Sets RLIMIT_FSIZE to `bytes` and ignores SIGXFSZ (so the write fails
// instead of killing the process); both come back as they were at the end.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::size_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    savedHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_;
    small.rlim_cur = bytes;
    set_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~FileSizeLimit() {
    if (set_) ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, savedHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // False when the limit could not be set.
  bool Set() const { return set_; }

 private:
  rlimit saved_{};
  sighandler_t savedHandler_ = SIG_DFL;
  bool set_ = false;
};
