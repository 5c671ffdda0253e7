// Resolving DOS file names to host paths, for the file operations.
#pragma once

#include <string>
#include <string_view>

// Where a DOS file name leads on the host.
struct HostTarget {
  std::string path;    // absolute host path
  int drive = -1;      // index into Dos.drives
  bool exists = false; // the name names an existing entry (by its DOS name)
};

// Resolves the DOS name of an existing file or directory.  False with the
// DOS code in `code` (2 no such file, 3 no such path, 15 no such drive).
bool ResolveExisting(std::string_view dosName, HostTarget& out, int& code);

// Resolves a name to be created: its directory must exist; when the last
// component names an existing entry, that entry (exists = true), else the
// component as given becomes the host name.  False with `code` (3, 15 ...).
bool ResolveForCreate(std::string_view dosName, HostTarget& out, int& code);
