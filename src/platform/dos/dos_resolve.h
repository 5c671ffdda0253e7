// Resolving DOS file names to host paths, for the file operations.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/dos_dirfd.h"

struct HostDir;

// Where a DOS file name leads on the host.  Every change acts on `host`
// through `dirFd`, never by `path`, which only names the file in messages.
struct HostTarget {
  std::string path;    // absolute host path
  DirFd dirFd;         // the directory of `host`, opened through no link
  int drive = -1;      // index into Dos.drives
  bool exists = false; // an entry is there (under this DOS name or not)
  HostDir* dir = nullptr;  // the directory of the last component
  std::string dos;     // the last component as a DOS name (upper case)
  std::string host;    // its host name in `dir` (empty for "." and "..",
                       // whose directory `dirFd` is itself)
};

// Resolves the DOS name of an existing file or directory: an entry shown
// under it, else the host entry of exactly the name as given.  False with
// the DOS code in `code` (2 no such file, 3 no such path, 4 no handle
// left, 15 no such drive).
bool ResolveExisting(std::string_view dosName, HostTarget& out, int& code);

// Resolves a name to be created: its directory must exist and the last
// component be a name DOS takes (else 3); when it names an existing entry,
// that entry (exists = true), else the component as given becomes the host
// name, and exists tells whether a host entry of that name is there all the
// same (one of two case twins).  False with `code` (3, 4, 15 ...).
bool ResolveForCreate(std::string_view dosName, HostTarget& out, int& code);
