// Reading a directory's entries with getdents64: one pass, one buffer.
#include <cerrno>
#include <cstddef>
#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/dos_hostdir.h"

namespace {
// The kernel's record layout for getdents64.
struct KernelDirent {
  uint64_t inode;
  int64_t offset;
  unsigned short length;
  unsigned char type;
  char name[1];
};
}  // namespace

bool ReadListing(int fd, Listing& out) {
  alignas(8) static thread_local char buffer[64 * 1024];
  for (;;) {
    long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    for (long at = 0; at < n;) {
      const auto* d = reinterpret_cast<const KernelDirent*>(buffer + at);
      at += d->length;
      std::string_view name(d->name);
      if (name == "." || name == "..") continue;
      out.Add(name, d->type);
    }
  }
}
