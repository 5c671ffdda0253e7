// Looking at the entries of a listing the way a find hands them out: which
// entries a find's pattern and mask take, in which order, and each one's
// attributes, size and time.  The find on the main thread and the read-ahead
// workers both use these, so an entry looked at ahead is what the find would
// have seen looking at it itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos/dos_names.h"

// What a find asks for: the fields of its name pattern and its mask.
struct FindQuery {
  char pattern[11] = {};
  uint16_t mask = 0;
  bool operator==(const FindQuery&) const = default;
};

// True for a find that hands out directories only (kFindDirectoriesOnly).
bool DirectoriesOnly(const FindQuery& query);

// The query a drive scan's find makes: every name, directories only, hidden
// and system ones left out.
const FindQuery& ScanQuery();

// Where a listing's entries are looked at: an open directory `fd`, or, with
// fd -1, the directory's host path (each entry by its whole path).
struct DirPlace {
  int fd = -1;
  const std::string* path = nullptr;  // the directory's host path (always set)
  bool checkMounts = false;           // it holds mount points of pseudo file systems
};

// One entry as a find hands it out.
struct EntryLook {
  bool usable = false;  // false: passed over (vanished, a broken link, refused by the mask)
  bool stated = false;  // mode, size, time and identity below were read
  uint8_t attr = 0;
  uint32_t mode = 0;
  int64_t size = 0;
  uint32_t dosTime = 0;  // the modification time, packed (PackDateTime): the looking thread packs it
  uint64_t device = 0;
  uint64_t inode = 0;
};

// What a find with `query` hands out of a directory, looked at when the
// directory was read for the drive scan: one look for each entry MatchOrder
// takes, in its order, for the names given then; then, when the query
// states them (StatsDots) and the directory is no root, '.' and '..'.
struct LooksAhead {
  FindQuery query;
  std::vector<EntryLook> looks;
};

// The indexes of the entries of `listing` whose DOS names match the query's
// pattern (and that a directories-only query does not pass over unseen),
// sorted by DOS name, into `order` (emptied first).
void MatchOrder(const Listing& listing, const FindQuery& query, std::vector<uint32_t>& order);

// False when a find with `query` cannot hand out entry `e` of `listing`
// whatever name it is given: one a directories-only find passes over
// unseen, or a regular file whose DOS extension the pattern does not take.
// Judged by type and host name alone.
bool MayHandOut(const FindQuery& query, const Listing& listing, const ListEntry& e);

// True when every entry a find with `query` may hand out was named in a
// listing named for `named`.
bool Covers(const NamedFor& named, const FindQuery& query);
// What a listing named for the entries a find with `query` may hand out
// (MayHandOut) was named for.
NamedFor NamedForQuery(const FindQuery& query);

// Looks at entry `e` of `listing` as the find hands it out.
EntryLook LookAtEntry(const DirPlace& place, const FindQuery& query, const Listing& listing, const ListEntry& e);

// True when a find with this query states "." or ".." of a directory (its
// pattern takes one of them, and it lists more than directories).
bool StatsDots(const FindQuery& query);

// Looks at "." (`parent` false) or ".." of the directory; unusable when the
// query's pattern or mask does not take it.
EntryLook LookAtDot(const DirPlace& place, const FindQuery& query, bool parent);
