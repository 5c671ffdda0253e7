// Descriptors of the directories the file services act in: opened without
// following a symbolic link at any component and never above the drive's
// root, so a directory swapped for a link after it was named cannot make a
// change land outside the drive.
#pragma once

#include <string>
#include <sys/stat.h>

struct HostDir;

// An open directory descriptor, closed when the record goes.  -1: none.
struct DirFd {
  int fd = -1;
  DirFd() = default;
  explicit DirFd(int opened) : fd(opened) {}
  ~DirFd();
  DirFd(DirFd&& other) noexcept;
  DirFd& operator=(DirFd&& other) noexcept;
  DirFd(const DirFd&) = delete;
  DirFd& operator=(const DirFd&) = delete;
};

// Opens the directory `rel` (names separated by '/', empty for `baseFd`
// itself) below the open directory `baseFd` with `flags` (O_RDONLY, O_PATH),
// only when no component is a symbolic link and none leads above `baseFd`:
// for one name, one openat with O_NOFOLLOW; else one openat2 with
// RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS, or WalkBeneath where the kernel
// has no openat2.  -1 with errno (ELOOP for a link).
int OpenBeneath(int baseFd, const std::string& rel, int flags);

// The same, one component at a time, each opened relative to the one
// before with O_NOFOLLOW | O_DIRECTORY; ".." is refused (EXDEV).
int WalkBeneath(int baseFd, const std::string& rel, int flags);

// Opens the directory node `dir` as an O_PATH descriptor for the *at calls:
// its drive's root opened through no link, then the names below it as
// OpenBeneath.  -1 with errno.
int OpenNodeDir(const HostDir& dir);

// fstatat of the entry `name` of `dirFd`, the directory itself when `name`
// is empty; a link at the name is followed only when `follow`.
int StatAt(int dirFd, const std::string& name, bool follow, struct stat& st);
