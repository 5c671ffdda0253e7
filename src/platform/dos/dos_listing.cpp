// Reading a directory's entries with getdents64: one pass, one buffer; and
// keeping a listing for the next find of the same directory.
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <memory>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/dos/dos_hostdir.h"

namespace {
// The kernel's record layout for getdents64.
struct KernelDirent {
  uint64_t inode;
  int64_t offset;
  unsigned short length;
  unsigned char type;
  char name[1];
};

// What tells that a directory is still the one a kept listing was read from.
struct KeptHeader {
  uint64_t device;
  uint64_t inode;
  int64_t modified[2];  // seconds, nanoseconds
  int64_t changed[2];
  uint32_t count;       // entries
  uint32_t bytes;       // of the entries after the header
};

// A directory changed within this many seconds of its read is not kept:
// a change in the same tick of the file system's clock (two seconds on the
// coarsest ones) could leave its times as they were.
constexpr int64_t kSettleSeconds = 2;

KeptHeader HeaderOf(const struct stat& st) {
  KeptHeader h{};
  h.device = static_cast<uint64_t>(st.st_dev);
  h.inode = static_cast<uint64_t>(st.st_ino);
  h.modified[0] = st.st_mtim.tv_sec;
  h.modified[1] = st.st_mtim.tv_nsec;
  h.changed[0] = st.st_ctim.tv_sec;
  h.changed[1] = st.st_ctim.tv_nsec;
  return h;
}

bool SameDirectory(const KeptHeader& a, const KeptHeader& b) {
  return a.device == b.device && a.inode == b.inode && a.modified[0] == b.modified[0] &&
         a.modified[1] == b.modified[1] && a.changed[0] == b.changed[0] && a.changed[1] == b.changed[1];
}

bool SettledLongAgo(const struct stat& st) {
  struct timespec now;
  if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
  return st.st_mtim.tv_sec + kSettleSeconds < now.tv_sec;
}
}  // namespace

bool ReadListing(int fd, Listing& out) {
  alignas(8) static thread_local char buffer[64 * 1024];
  for (;;) {
    ConsolePoll();  // a directory of a million entries takes seconds: Ctrl-C ends it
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

KeptListing KeepListing(const struct stat& dirStat, const Listing& listing) {
  KeptListing kept;
  if (!SettledLongAgo(dirStat)) return kept;
  KeptHeader h = HeaderOf(dirStat);
  h.count = static_cast<uint32_t>(listing.entries.size());
  std::size_t bytes = 0;
  for (const ListEntry& e : listing.entries) {
    if (e.nameLength > 255) return kept;  // longer than any host name can be
    bytes += 2u + e.nameLength;
  }
  h.bytes = static_cast<uint32_t>(bytes);
  kept.bytes = std::make_unique_for_overwrite<char[]>(sizeof h + bytes);
  char* at = kept.bytes.get();
  std::memcpy(at, &h, sizeof h);
  at += sizeof h;
  for (const ListEntry& e : listing.entries) {
    *at++ = static_cast<char>(e.type);
    *at++ = static_cast<char>(e.nameLength);
    std::memcpy(at, listing.names.data() + e.nameOffset, e.nameLength);
    at += e.nameLength;
  }
  return kept;
}

bool ReuseListing(const KeptListing& kept, const struct stat& dirStat, Listing& out) {
  if (!kept) return false;
  KeptHeader h;
  std::memcpy(&h, kept.bytes.get(), sizeof h);
  if (!SameDirectory(h, HeaderOf(dirStat))) return false;
  out.entries.reserve(out.entries.size() + h.count);
  out.names.reserve(out.names.size() + h.bytes);
  const char* at = kept.bytes.get() + sizeof h;
  const char* end = at + h.bytes;
  while (at < end) {
    auto type = static_cast<uint8_t>(at[0]);
    std::size_t length = static_cast<unsigned char>(at[1]);
    out.Add(std::string_view(at + 2, length), type);
    at += 2 + length;
  }
  return true;
}
