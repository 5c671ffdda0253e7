// Opening, creating, reading and writing host files the way DOS programs
// expect: plain files only, read-only files refused for writing.
#include "platform/dos/dos_hostio.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos.h"
#include "platform/dos/dos_dirfd.h"

std::size_t WriteAll(int fd, const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (n == 0) {
      errno = ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  return done;
}

ssize_t ReadFull(int fd, char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::read(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (done == 0) return -1;
      break;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

namespace {
// Drops O_NONBLOCK again once the descriptor is known to be a plain file.
void MakeBlocking(int fd) {
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// Refuses what is not a plain file, or a read-only one when writing; a
// refusal leaves its reason in errno.
bool AcceptableFile(const struct stat& st, bool forWrite) {
  if (S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return false;
  }
  if (S_ISLNK(st.st_mode)) {
    errno = ELOOP;
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    errno = kErrNotPlainFile;
    return false;
  }
  if (forWrite && !(st.st_mode & S_IWUSR)) {
    errno = EACCES;
    return false;
  }
  return true;
}
}  // namespace

void CloseKeepingErrno(int fd) {
  int err = errno;
  ::close(fd);
  errno = err;
}

int OpenPlainFile(int dirFd, const std::string& name, bool forWrite, int& code) {
  struct stat st;
  // Writing never goes through a link at the name itself: it could lead
  // anywhere, outside every drive too.
  if (StatAt(dirFd, name, !forWrite, st) != 0) {
    code = DosCodeFromErrno(errno);
    return -1;
  }
  if (!AcceptableFile(st, forWrite)) {
    code = 5;
    return -1;
  }
  // O_NONBLOCK: a FIFO swapped in after the check must not hang the open.
  int flags = (forWrite ? O_RDWR | O_NOFOLLOW : O_RDONLY) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  int fd = ::openat(dirFd, name.c_str(), flags);
  if (fd < 0) {
    code = errno == ELOOP ? 5 : DosCodeFromErrno(errno);
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !AcceptableFile(st, forWrite)) {
    CloseKeepingErrno(fd);
    code = 5;
    return -1;
  }
  MakeBlocking(fd);
  return fd;
}

int CreatePlainFile(int dirFd, const std::string& name, bool onlyNew, int& code) {
  struct stat st;
  bool present = StatAt(dirFd, name, false, st) == 0;
  // A link, a directory, a pipe or a read-only file is never written over;
  // an existing plain file only when the caller may replace it.
  if (present && !AcceptableFile(st, true)) {
    code = 5;
    return -1;
  }
  if (present && onlyNew) {
    code = kFileExists;
    return -1;
  }
  // A name that is not there yet is made new (O_EXCL): a link that leads
  // nowhere, or anything planted after the check, is refused instead of
  // created wherever it points or emptied without being asked about.
  int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (present ? 0 : O_EXCL);
  int fd = ::openat(dirFd, name.c_str(), flags, 0666);
  if (fd < 0) {
    code = errno == ELOOP ? 5 : (errno == EEXIST && onlyNew) ? kFileExists : DosCodeFromErrno(errno, true);
    return -1;
  }
  // Empty the file only once it is known to be a plain writable file.
  if (::fstat(fd, &st) != 0 || !AcceptableFile(st, true)) {
    CloseKeepingErrno(fd);
    code = 5;
    return -1;
  }
  if (present && ::ftruncate(fd, 0) != 0) {
    code = DosCodeFromErrno(errno, true);
    CloseKeepingErrno(fd);
    return -1;
  }
  MakeBlocking(fd);
  return fd;
}
