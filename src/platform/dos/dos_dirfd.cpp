// Directory descriptors opened beneath a drive's root through no link.
#include "platform/dos/dos_dirfd.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "platform/dos/dos_hostdir.h"
#include "platform/dos/dos_hostio.h"
#include "platform/dos/dos_state.h"

DirFd::~DirFd() {
  if (fd >= 0) ::close(fd);
}

DirFd::DirFd(DirFd&& other) noexcept : fd(std::exchange(other.fd, -1)) {}

DirFd& DirFd::operator=(DirFd&& other) noexcept {
  if (this != &other) {
    if (fd >= 0) ::close(fd);
    fd = std::exchange(other.fd, -1);
  }
  return *this;
}

namespace {
// One component below `fd`, not a link.  An open with O_NOFOLLOW |
// O_DIRECTORY of a link fails with ENOTDIR; it is told as ELOOP, as
// openat2 tells it.  A directory found there a moment later was swapped in
// after the link: a link too.
int OpenComponent(int fd, const std::string& name, int flags) {
  int next = ::openat(fd, name.c_str(), flags | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (next >= 0 || errno != ENOTDIR) return next;
  struct stat st;
  bool link = ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && (S_ISLNK(st.st_mode) || S_ISDIR(st.st_mode));
  errno = link ? ELOOP : ENOTDIR;
  return -1;
}
}  // namespace

int WalkBeneath(int baseFd, const std::string& rel, int flags) {
  std::size_t begin = 0;
  while (begin < rel.size() && rel[begin] == '/') ++begin;
  // Every step holds a descriptor of its own: the base stays the caller's.
  int fd = ::openat(baseFd, ".", (begin < rel.size() ? O_PATH : flags) | O_DIRECTORY | O_CLOEXEC);
  while (fd >= 0 && begin < rel.size()) {
    std::size_t end = rel.find('/', begin);
    if (end == std::string::npos) end = rel.size();
    std::string name = rel.substr(begin, end - begin);
    begin = end;
    while (begin < rel.size() && rel[begin] == '/') ++begin;
    if (name == ".") continue;
    int next = -1;
    if (name == "..") errno = EXDEV;
    else next = OpenComponent(fd, name, begin < rel.size() ? O_PATH : flags);
    CloseKeepingErrno(fd);
    fd = next;
  }
  return fd;
}

int OpenBeneath(int baseFd, const std::string& rel, int flags) {
  // One name below the base (most opens: a directory beside its parent)
  // cannot climb or pass through a link but at itself, which O_NOFOLLOW
  // refuses: one openat, cheaper in the kernel than openat2's resolve.
  if (!rel.empty() && rel != "." && rel != ".." && rel.find('/') == std::string::npos)
    return OpenComponent(baseFd, rel, flags);
  open_how how{};
  how.flags = static_cast<uint64_t>(flags | O_DIRECTORY | O_CLOEXEC);
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
  const char* path = rel.empty() ? "." : rel.c_str();
  for (int tries = 0;; ++tries) {
    long fd = ::syscall(SYS_openat2, baseFd, path, &how, sizeof how);
    if (fd >= 0) return static_cast<int>(fd);
    // A rename elsewhere on the file system during the walk: try again.
    if (errno == EAGAIN && tries < 8) continue;
    if (errno != ENOSYS) return -1;
    return WalkBeneath(baseFd, rel, flags);
  }
}

int OpenNodeDir(const HostDir& dir) {
  std::vector<const HostDir*> chain;  // from the directory up to the root
  for (const HostDir* d = &dir; d->parent; d = d->parent) chain.push_back(d);
  std::string rel;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!rel.empty()) rel += '/';
    rel += (*it)->hostName;
  }
  int rootFd = OpenRealDirectory(Dos.drives[static_cast<std::size_t>(dir.drive)].root, O_PATH);
  if (rootFd < 0 || rel.empty()) return rootFd;
  int fd = OpenBeneath(rootFd, rel, O_PATH);
  CloseKeepingErrno(rootFd);
  return fd;
}

int StatAt(int dirFd, const std::string& name, bool follow, struct stat& st) {
  int flags = (follow ? 0 : AT_SYMLINK_NOFOLLOW) | (name.empty() ? AT_EMPTY_PATH : 0);
  return ::fstatat(dirFd, name.c_str(), &st, flags);
}
