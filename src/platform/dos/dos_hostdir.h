// The directories the program has named, as a tree of host directories with
// the DOS names handed out in each, and the resolution of DOS paths over it.
#pragma once

#include <deque>
#include <memory>
#include <sys/stat.h>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_names.h"

// A directory's listing as read by one find, kept in one block for the next
// find of the same directory: the directory's identity and times when it was
// read, then per entry its d_type, its name length and its host name bytes.
// Empty when nothing is kept.
struct KeptListing {
  std::unique_ptr<char[]> bytes;
  explicit operator bool() const { return bytes != nullptr; }
};

// A host directory reached by a DOS path.  Only what keeps names stable is
// kept: the names handed out for its entries and the subdirectories walked
// through, and, between a directories-only find of it and the next find of
// it, the listing that the first one read.
struct HostDir {
  HostDir* parent = nullptr;
  std::string hostName;  // its name in the parent; a drive root: its host path
  ShortName dosName;     // its DOS name in the parent (empty for a root)
  int drive = 0;         // index into Dos.drives
  PinTable pins;
  KeptListing kept;
};

// Every subdirectory node by its parent and DOS name: an open-addressing
// table of pointers (the keys are read from the nodes themselves).
class ChildTable {
 public:
  HostDir* Find(const HostDir* parent, std::string_view dos) const;
  void Insert(HostDir* child);

 private:
  std::size_t SlotOf(const HostDir* parent, std::string_view dos) const;
  std::vector<HostDir*> slots_;
  std::size_t count_ = 0;
};

// One component of a DOS path: padding blanks removed, the name cut to 8
// characters and the extension to 3.
struct PathPart {
  std::string given;  // as typed (the host name of something created)
  std::string upper;  // a-z upper-cased, for matching DOS names
  bool valid = false; // a name DOS takes for a new file: 1 to 8 and 0 to 3
                      // characters an 8.3 name may hold, before the cut
};

// A DOS path taken apart.
struct DosPathParts {
  int drive = 0;          // index into Dos.drives
  bool absolute = false;  // from the drive's root, else its current directory
  std::vector<PathPart> parts;
};

struct DosNamesState {
  std::deque<HostDir> nodes;     // every node; addresses stay put
  std::vector<HostDir*> roots;   // per drive, made when first used
  ChildTable children;
  HostDir* cwd = nullptr;                       // the working directory
  // Directories resolved by absolute DOS paths, by a hash of the path
  // (a hit is checked against the node's own names).
  std::vector<HostDir*> dirCache;
  // The entry a find handed out last: the next find usually enters it.
  HostDir* lastDir = nullptr;
  ShortName lastDos;
  std::string lastHost;
  // The entry a find handed out last, of any kind: the host path of a match
  // asked for right after its find (a listing) needs no search of the pins.
  HostDir* lastEntryDir = nullptr;
  ShortName lastEntryDos;
  std::string lastEntryHost;
  unsigned generation = 1;  // changes when every name is forgotten
};

extern DosNamesState Names;

// The host path of a directory node.
std::string HostPathOf(const HostDir& dir);

// Takes a DOS path apart.  False with 15 for a drive not in the table.
bool SplitDosPath(std::string_view path, DosPathParts& out, int& code);

// Resolves the directory named by parts [0, count) of `path`.  nullptr with
// 3 when a component does not exist.
HostDir* ResolveDirParts(const DosPathParts& path, std::size_t count, int& code);

// The host name of the entry `dosUpper` of `dir`: a name handed out before,
// else one found by reading the directory (and then handed out).  False
// when no entry has that name; `failure` is set (4, 8) only when the
// directory could not be read for want of a handle or of memory.
bool LookupEntry(HostDir& dir, std::string_view dosUpper, std::string& hostName, int& failure);

// The DOS path of a directory node: "C:\" and the DOS names below the root.
std::string DosPathOf(const HostDir& dir);

// Records that `dos` was handed out for the entry `host` of `dir`.
void PinName(HostDir& dir, std::string_view dos, std::string_view host);

// Opens a directory by its host path, with `flags` (O_RDONLY, O_PATH), only
// when no component of the path is a symbolic link: a link put in place of
// a directory after the program named it is never followed.  -1 with errno
// (ELOOP for a link) otherwise.
int OpenRealDirectory(const std::string& path, int flags);

// Reads the entries of an open directory in one pass.  False when it could
// not be read (what was read is kept).
bool ReadListing(int fd, Listing& out);

// The entries of `listing` (without their DOS names) packed with the
// directory's stat `dirStat`, taken before the listing was read.  Empty when
// the directory changed too recently for its times to tell a later change.
KeptListing KeepListing(const struct stat& dirStat, const Listing& listing);

// Adds the entries of `kept` to `out` when the directory is the one they were
// read from and has not changed since (same device, inode, modification and
// change times in `dirStat`); false, adding nothing, otherwise.
bool ReuseListing(const KeptListing& kept, const struct stat& dirStat, Listing& out);
