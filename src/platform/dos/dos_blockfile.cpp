// Untyped files: block reads and writes in records of 1 or 128 bytes, erase
// and rename.
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/dos/dos_dirfd.h"
#include "platform/dos/dos_hostdir.h"
#include "platform/dos/dos_hostio.h"
#include "platform/dos/dos_readahead.h"
#include "platform/dos/dos_resolve.h"
#include "platform/dos/dos_state.h"

// Runs record-based file access on plain host descriptors, with failures left as a pending code
// rather than returned. A file must be bound to a DOS name first; the four opening calls share
// OpenBlock, which resolves that name to a host path, opens it and lets Adopt store the
// descriptor, record size and disk identity. Reads and writes then turn record counts into bytes
// and back. Erase and rename work from the bound name instead of the descriptor, and a rename
// rebinds the file to its new path.
struct BlockFileImpl {
  bool bound = false;
  std::string name;  // the DOS name bound
  int fd = -1;
  std::size_t recordSize = 128;
  dev_t device = 0;
  ino_t inode = 0;
};

BlockFile::BlockFile() : impl(std::make_unique<BlockFileImpl>()) {}
BlockFile::~BlockFile() {
  if (impl && impl->fd >= 0) ::close(impl->fd);
}
BlockFile::BlockFile(BlockFile&&) noexcept = default;
// The descriptor this object holds is closed by hand, since BlockFileImpl has no destructor to do
// it and replacing `impl` would leak it.
BlockFile& BlockFile::operator=(BlockFile&& other) noexcept {
  if (this != &other) {
    if (impl && impl->fd >= 0) ::close(impl->fd);
    impl = std::move(other.impl);
  }
  return *this;
}

namespace {
// A moved-from BlockFile has a null `impl`; here it gets a fresh, unbound one, so later calls
// report 102 or 103 instead of dereferencing null.
BlockFileImpl& State(BlockFile& f) {
  if (!f.impl) f.impl = std::make_unique<BlockFileImpl>();
  return *f.impl;
}

void CloseQuietly(BlockFileImpl& b) {
  if (b.fd >= 0) ::close(b.fd);
  b.fd = -1;
}

// Keeps the descriptor and what identifies the file on disk.
void Adopt(BlockFileImpl& b, int fd, int recordSize) {
  b.fd = fd;
  // A size of zero or less falls back to 128, which also keeps the divisions in the block calls
  // from dividing by zero.
  b.recordSize = recordSize > 0 ? static_cast<std::size_t>(recordSize) : 128;
  struct stat st;
  if (::fstat(fd, &st) == 0) {
    b.device = st.st_dev;
    b.inode = st.st_ino;
  }
}

enum class OpenKind { ReadWrite, ReadOnly, Create, CreateNew };

bool Creates(OpenKind kind) { return kind == OpenKind::Create || kind == OpenKind::CreateNew; }

void OpenBlock(BlockFile& f, int recordSize, OpenKind kind) {
  BlockFileImpl& b = State(f);
  if (!b.bound) return SetIoCode(102);
  CloseQuietly(b);
  HostTarget target;
  int code = 0;
  bool resolved = Creates(kind) ? ResolveForCreate(b.name, target, code) : ResolveExisting(b.name, target, code);
  if (!resolved) return SetIoCode(code);
  if (kind != OpenKind::ReadOnly) NoteChangesPossible();
  const int dirFd = target.dirFd.fd;
  int fd = Creates(kind) ? CreatePlainFile(dirFd, target.host, kind == OpenKind::CreateNew, code)
                         : OpenPlainFile(dirFd, target.host, kind == OpenKind::ReadWrite, code);
  if (fd < 0) return SetIoCode(code);
  Adopt(b, fd, recordSize);
  if (kind != OpenKind::ReadOnly) NoteOwnOutput(static_cast<uint64_t>(b.device), static_cast<uint64_t>(b.inode));
}
}  // namespace

void FileBind(BlockFile& f, std::string_view name) {
  BlockFileImpl& b = State(f);
  CloseQuietly(b);
  b.bound = true;
  b.name.assign(name);
}

void FileOpen(BlockFile& f, int recordSize) { OpenBlock(f, recordSize, OpenKind::ReadWrite); }
void FileOpenRead(BlockFile& f, int recordSize) { OpenBlock(f, recordSize, OpenKind::ReadOnly); }
void FileCreate(BlockFile& f, int recordSize) { OpenBlock(f, recordSize, OpenKind::Create); }
void FileCreateNew(BlockFile& f, int recordSize) { OpenBlock(f, recordSize, OpenKind::CreateNew); }

std::size_t FileReadBlock(BlockFile& f, void* buffer, std::size_t count) {
  ConsolePoll();  // a copy of gigabytes goes block by block: Ctrl-C ends it between two
  BlockFileImpl& b = State(f);
  if (b.fd < 0) {
    SetIoCode(103);
    return 0;
  }
  if (count == 0) return 0;
  ssize_t n = ReadFull(b.fd, static_cast<char*>(buffer), count * b.recordSize);
  if (n < 0) {
    SetIoCode(100);
    return 0;
  }
  // Only whole records count: 300 bytes read with 128-byte records give 2, though the remaining 44
  // bytes are in the buffer too.
  return static_cast<std::size_t>(n) / b.recordSize;
}

std::size_t FileWriteBlock(BlockFile& f, const void* buffer, std::size_t count) {
  ConsolePoll();
  BlockFileImpl& b = State(f);
  if (b.fd < 0) {
    SetIoCode(103);
    return 0;
  }
  std::size_t bytes = count * b.recordSize;
  std::size_t done = WriteAll(b.fd, static_cast<const char*>(buffer), bytes);
  // A short write leaves 101 pending, and the result still tells how many complete records went
  // out.
  if (done < bytes) SetIoCode(101);
  return done / b.recordSize;
}

void FileClose(BlockFile& f) {
  BlockFileImpl& b = State(f);
  if (b.fd < 0) return SetIoCode(103);
  int rc = ::close(b.fd);
  b.fd = -1;
  // Linux releases the descriptor even when close is interrupted, so EINTR is no failure and the
  // call is not repeated; a second close could hit a descriptor reused elsewhere.
  if (rc != 0 && errno != EINTR) SetIoCode(DosCodeFromErrno(errno, true));
}

void FileErase(BlockFile& f) {
  BlockFileImpl& b = State(f);
  if (!b.bound) return SetIoCode(102);
  HostTarget target;
  int code = 0;
  if (!ResolveExisting(b.name, target, code)) return SetIoCode(code);
  // The check and the erase look at the same entry of the same directory.
  struct stat st;
  if (StatAt(target.dirFd.fd, target.host, false, st) != 0) return SetIoCode(DosCodeFromErrno(errno, true));
  // A link to a file is that file: its attributes decide; the link goes.
  struct stat shown = st;
  if (S_ISLNK(st.st_mode) && StatAt(target.dirFd.fd, target.host, true, shown) != 0) return SetIoCode(2);
  if (S_ISDIR(shown.st_mode) || !(shown.st_mode & S_IWUSR)) return SetIoCode(5);
  NoteChangesPossible();
  if (::unlinkat(target.dirFd.fd, target.host.c_str(), 0) != 0) SetIoCode(DosCodeFromErrno(errno, true));
}

namespace {
// After a rename the new name is the one the file is shown under from now
// on, and the binding names it by its whole DOS path.
void TakeNewName(BlockFileImpl& b, const HostTarget& to) {
  to.dir->pins.Claim(to.dos, to.host);
  std::string path = DosPathOf(*to.dir);
  // A drive root such as "C:\" has three characters and already ends in a backslash; "C:\HOME"
  // needs one added before the name.
  if (path.size() > 3) path += '\\';
  b.name = path + to.dos;
}
}  // namespace

void FileRename(BlockFile& f, std::string_view newName) {
  BlockFileImpl& b = State(f);
  if (!b.bound) return SetIoCode(102);
  HostTarget from, to;
  int code = 0;
  if (!ResolveExisting(b.name, from, code)) return SetIoCode(code);
  if (!ResolveForCreate(newName, to, code)) return SetIoCode(code);
  if (to.drive != from.drive) return SetIoCode(17);
  // "." and ".." name no entry of their directory: neither is renamed.
  if (to.exists || to.host.empty() || from.host.empty()) return SetIoCode(5);
  NoteChangesPossible();
  // Both ends through their directories' descriptors.  RENAME_NOREPLACE:
  // the target cannot appear between the check and the rename; where the
  // filesystem lacks it, a hard link does the same.
  const int fromFd = from.dirFd.fd, toFd = to.dirFd.fd;
  if (::renameat2(fromFd, from.host.c_str(), toFd, to.host.c_str(), RENAME_NOREPLACE) == 0) return TakeNewName(b, to);
  int err = errno;
  if (err == EINVAL || err == ENOSYS) {
    if (::linkat(fromFd, from.host.c_str(), toFd, to.host.c_str(), 0) == 0) {
      ::unlinkat(fromFd, from.host.c_str(), 0);
      return TakeNewName(b, to);
    }
    err = errno;
  }
  SetIoCode(DosCodeFromErrno(err, true));
}

std::string FileNameOf(const BlockFile& f) { return f.impl ? f.impl->name : std::string(); }

bool FileSameAs(const BlockFile& a, const BlockFile& b) {
  // Closed files never match, since their stored device and inode may be left from an earlier
  // open.
  if (!a.impl || !b.impl || a.impl->fd < 0 || b.impl->fd < 0) return false;
  return a.impl->device == b.impl->device && a.impl->inode == b.impl->inode;
}
