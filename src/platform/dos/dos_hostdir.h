// The directories the program has named, as a tree of host directories with
// the DOS names handed out in each, and the resolution of DOS paths over it.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_look.h"
#include "platform/dos/dos_names.h"

// A directory's listing as read by one find, kept for the next find of the
// same directory, in one block: the change epoch it was read in and the
// pin version its names were given at, then per entry its d_type and
// flags, its host name and (when it is not the host name upper-cased) its
// DOS name.  Empty when nothing is kept.  With it, what the search's find
// will hand out, when that was looked at as the directory was read (its
// query tells for which find).
struct KeptListing {
  std::unique_ptr<char[]> bytes;
  std::unique_ptr<LooksAhead> ahead;
  explicit operator bool() const { return bytes != nullptr; }
};

struct ReadJob;
struct SearchJob;

// A host directory reached by a DOS path.  Only what keeps names stable is
// kept: the names handed out for its entries and the subdirectories walked
// through; between the drive scan's find of it and the search's, the
// listing that the first one read (with the search expected, only what
// the search's find will hand out, looked at as the scan read it); and its
// read ahead for the scan (the search's looks at a directory read again
// are held by the search's plan, for the few directories ahead of it).  A large tree has a
// node for every directory: at 128 bytes four fit in each 512-byte block of
// the deque of nodes.
struct HostDir {
  HostDir* parent = nullptr;
  std::string hostName;  // its name in the parent; a drive root: its host path
  ShortName dosName;     // its DOS name in the parent (empty for a root)
  int8_t drive = 0;      // index into Dos.drives
  uint32_t planIndex = 0;        // its place in the search's plan
  PinTable pins;
  KeptListing kept;
  ReadJob* job = nullptr;        // its read for the drive scan, when one was made
};

// Every subdirectory node by its parent and DOS name: an open-addressing
// table of pointers (the keys are read from the nodes themselves).  Each
// slot holds 16 bits of its key's hash in the pointer's unused top bits, so
// a probe reads a node only when those agree: the nodes lie all over the
// heap, and each one read is a cache miss.
class ChildTable {
 public:
  HostDir* Find(const HostDir* parent, std::string_view dos) const;
  void Insert(HostDir* child);

 private:
  static uint64_t HashOf(const HostDir* parent, std::string_view dos);
  void Place(uint64_t slot);
  std::vector<uint64_t> slots_;  // 0: empty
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

// The directory part of the last path a find resolved, with the node its
// text led to at each separator: the drive scan's finds go one level below
// the one before, the search's move between neighbours in sorted order, so
// most of each path was resolved a moment before.  A node never changes
// once made, so the same text leads to the same node until every name is
// forgotten.
struct FindPathMemo {
  std::string text;              // e.g. "D:\A\B" (no separator at the end)
  std::vector<uint32_t> cuts;    // offsets in `text` of each separator, and its end
  std::vector<HostDir*> nodes;   // the node the text before each cut leads to
  std::string host;              // the host path of the last node
  std::vector<uint32_t> hostCuts;  // the length of the host path of each node
  // The last component of the last path, as given and as cleaned.
  std::string lastRaw;
  PathPart last;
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
  // The directories the drive scan's finds read, in the scan's order.
  std::vector<HostDir*> scanned;
  FindPathMemo findPath;
};

extern DosNamesState Names;

// The host path of a directory node.
std::string HostPathOf(const HostDir& dir);

// Takes a DOS path apart.  False with 15 for a drive not in the table.
bool SplitDosPath(std::string_view path, DosPathParts& out, int& code);

// Resolves the directory named by parts [0, count) of `path`.  nullptr with
// 3 when a component does not exist.
HostDir* ResolveDirParts(const DosPathParts& path, std::size_t count, int& code);

// Resolves the directory of `path` (every component but the last), as
// SplitDosPath and ResolveDirParts do, and cleans the last component into
// `last`.  nullptr with `code`: 15 for a drive not in the table, 18 for a
// path of no component (a lone root), else as ResolveDirParts.  A path
// with a drive from its root is resolved from the nodes of the last such
// path as far as the two texts agree.  `hostPath` gets the directory's
// host path (HostPathOf).
HostDir* ResolveLastDir(std::string_view path, PathPart& last, int& code, std::string& hostPath);
// The name pattern a find of `path` takes (NameFields of its last
// component, cleaned as ResolveLastDir cleans it).
void PatternFieldsOf(std::string_view path, char fields[11]);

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

// Opens the subdirectory `name` (one component) of the open directory
// `dirFd` the same way: not when it is a link, never outside `dirFd`.
int OpenRealDirectoryAt(int dirFd, const std::string& name, int flags);

// Reads the entries of an open directory in one pass.  False when it could
// not be read (what was read is kept).  On the main thread (`stop` null) a
// pending Ctrl-Break ends the program between two reads; on a worker the
// read ends early, false, once `*stop` is set.
bool ReadListing(int fd, Listing& out, const std::atomic<bool>* stop = nullptr);

// The entries of `listing`, with their DOS names and pinned marks, packed
// with the change epoch the listing was read in (ChangeEpoch before the
// read), the version of the pins the names were given with, and which
// entries were named.
KeptListing KeepListing(unsigned epoch, uint32_t pinVersion, const Listing& listing, const NamedFor& named = {});
// As KeepListing, of the entries of `listing` at the indexes `only`, in
// that order (what was named for them is not recorded: NamedFor{}).
KeptListing KeepEntries(unsigned epoch, uint32_t pinVersion, const Listing& listing,
                        const std::vector<uint32_t>& only);

// The change epoch, pin version and names given a kept listing was made with.
unsigned KeptEpoch(const KeptListing& kept);
uint32_t KeptPinVersion(const KeptListing& kept);
NamedFor KeptNamedFor(const KeptListing& kept);

// Adds the entries of `kept`, named and marked as they were kept, to `out`;
// with `namedOnly`, those left without a name (never handed out) are left
// out (names cannot be given again from what it adds then).
void UnpackListing(const KeptListing& kept, Listing& out, bool namedOnly = false);
