// Small host I/O helpers shared by the text and untyped files.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

// The errno value OpenPlainFile and CreatePlainFile leave when they refuse a
// name because it is not a plain file (a FIFO, a socket, a device): not a
// host error number; HostReason (dos_notes.h) names it.
inline constexpr int kErrNotPlainFile = 0x7FFF0001;

// Writes all `size` bytes (retrying partial writes and interrupts).  Returns
// the bytes written; fewer means an error, left in errno.
std::size_t WriteAll(int fd, const char* data, std::size_t size);

// Reads until `size` bytes or the end of the file.  Returns the bytes read,
// or -1 with errno on an error before anything was read.
ssize_t ReadFull(int fd, char* data, std::size_t size);

// Closes a descriptor that is given up, keeping the errno of the failure.
void CloseKeepingErrno(int fd);

// The DOS code of a create that found the name taken.
inline constexpr int kFileExists = 80;

// Opens the existing entry `name` of the open directory `dirFd` (empty: the
// directory itself) for reading (`forWrite` false) or reading and writing.  Only a plain file opens: anything else gives 5, and so does a
// file whose owner write bit is clear when `forWrite`, also for root.  For
// reading, a symbolic link to a plain file counts as that file; for writing,
// a link at the name itself gives 5.  Never blocks on a FIFO.  Returns the
// descriptor, or -1 with the DOS code in `code` and the reason in errno
// (EISDIR, EACCES for a read-only file, ELOOP for a link, kErrNotPlainFile ...).
int OpenPlainFile(int dirFd, const std::string& name, bool forWrite, int& code);

// Creates the plain file `name` in the open directory `dirFd` for writing,
// never through a symbolic link at the name itself.  A name not there yet is created exclusively (O_EXCL).  An
// existing plain file is emptied, or with `onlyNew` refused with
// kFileExists; a link, a read-only file or anything but a plain file gives
// 5.  Returns the descriptor or -1 with `code` and the reason in errno, as
// OpenPlainFile.
int CreatePlainFile(int dirFd, const std::string& name, bool onlyNew, int& code);
