// The plain walk the report run is measured against for system calls: each
// directory opened once beside its parent (openat), read with getdents64,
// closed; a stat only of the entries whose name ends in ".txt" (any case);
// hidden directories not entered, twelve levels deep.  One thread.
// Prints the number of non-empty matches.
//
// usage: plain_walk ROOT
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {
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

long Walk(int fd, int depth) {
  long found = 0;
  alignas(8) char buffer[64 * 1024];
  std::vector<std::string> dirs;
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
  if (depth < 12) {
    for (const std::string& name : dirs) {
      int kid = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (kid < 0) continue;
      found += Walk(kid, depth + 1);
      close(kid);
    }
  }
  return found;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: plain_walk ROOT\n");
    return 2;
  }
  int fd = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 1;
  std::printf("%ld\n", Walk(fd, 0));
  close(fd);
  return 0;
}
