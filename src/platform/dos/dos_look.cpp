// Which entries a find takes and what it hands out for each.
#include "platform/dos/dos_look.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/dos.h"
#include "platform/dos/dos_find.h"
#include "platform/dos/dos_mounts.h"
#include "platform/dos/dos_state.h"

namespace {
constexpr uint8_t kTreeBits = kAttrHidden | kAttrSystem | kAttrDirectory;

bool MaskAdmits(uint8_t attr, uint16_t mask) { return (attr & kTreeBits & ~mask) == 0; }

// True when the entry cannot be handed out without looking at it in a find
// that keeps only directories.
bool PassOverUnseen(const FindQuery& q, uint8_t type) {
  if (!DirectoriesOnly(q)) return false;
  if (type == DT_DIR || type == DT_UNKNOWN) return false;
  // A link is a directory only with the system bit.
  return !(type == DT_LNK && (q.mask & kAttrSystem));
}

uint8_t TypeOfMode(mode_t mode) {
  if (S_ISDIR(mode)) return DT_DIR;
  if (S_ISREG(mode)) return DT_REG;
  if (S_ISLNK(mode)) return DT_LNK;
  return DT_UNKNOWN;
}

// The name to hand to fstatat for entry `host` of the place: the entry's
// own name beside an open directory, else its whole path.
const char* StatName(const DirPlace& place, std::string_view host, std::string& buffer) {
  if (place.fd >= 0) return host.data();
  buffer.assign(*place.path);
  if (buffer.empty() || buffer.back() != '/') buffer += '/';
  buffer.append(host);
  return buffer.c_str();
}

int StatAt(const DirPlace& place, const char* name, struct stat& st, int flags) {
  return ::fstatat(place.fd >= 0 ? place.fd : AT_FDCWD, name, &st, flags);
}

void TakeStat(EntryLook& look, const struct stat& st) {
  look.stated = true;
  look.mode = static_cast<uint32_t>(st.st_mode);
  look.size = static_cast<int64_t>(st.st_size);
  look.dosTime = PackDateTime(st.st_mtime);
  look.device = static_cast<uint64_t>(st.st_dev);
  look.inode = static_cast<uint64_t>(st.st_ino);
}

// The attributes of an entry, with its stat when one was needed to tell
// them.  False for an entry to pass over (broken link, vanished).
bool Classify(const DirPlace& place, const ListEntry& e, std::string_view host, const char* name, EntryLook& look) {
  struct stat st;
  uint8_t type = e.type;
  if (type == DT_UNKNOWN) {
    if (StatAt(place, name, st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    type = TypeOfMode(st.st_mode);
    if (type != DT_LNK) TakeStat(look, st);
    if (type == DT_UNKNOWN) type = DT_CHR;  // device, pipe or socket
  }
  look.attr = host[0] == '.' ? kAttrHidden : 0;
  switch (type) {
    case DT_DIR:
      look.attr |= kAttrDirectory;
      if (place.checkMounts && IsPseudoMount(HostJoin(*place.path, host))) look.attr |= kAttrSystem;
      return true;
    case DT_REG:
      look.attr |= kAttrArchive;
      return true;
    case DT_LNK:
      // A link to a directory is never entered; a link to a file is it.
      if (StatAt(place, name, st, 0) != 0) return false;
      TakeStat(look, st);
      if (S_ISDIR(st.st_mode)) look.attr |= kAttrDirectory | kAttrSystem;
      else if (S_ISREG(st.st_mode)) look.attr |= kAttrArchive;
      else look.attr |= kAttrSystem;
      return true;
    default:
      look.attr |= kAttrSystem;
      return true;
  }
}
}  // namespace

bool DirectoriesOnly(const FindQuery& query) { return (query.mask & kFindDirectoriesOnly) != 0; }

const FindQuery& ScanQuery() {
  static const FindQuery query = [] {
    FindQuery q;
    std::fill(q.pattern, q.pattern + 11, '?');
    q.mask = kFindDirectoriesOnly | kAttrDirectory;
    return q;
  }();
  return query;
}

void MatchOrder(const Listing& listing, const FindQuery& query, std::vector<uint32_t>& order) {
  order.clear();
  const auto& entries = listing.entries;
  const bool matchesAll = std::all_of(query.pattern, query.pattern + 11, [](char c) { return c == '?'; });
  for (uint32_t i = 0; i < entries.size(); ++i) {
    // An entry left without a name (no alias free) is passed over.
    if (entries[i].dos.len == 0 || PassOverUnseen(query, entries[i].type)) continue;
    if (matchesAll || NameMatches(query.pattern, entries[i].dos.view())) order.push_back(i);
  }
  std::sort(order.begin(), order.end(),
            [&](uint32_t a, uint32_t b) { return entries[a].dos.view() < entries[b].dos.view(); });
}

bool MayHandOut(const FindQuery& query, const Listing& listing, const ListEntry& e) {
  if (PassOverUnseen(query, e.type)) return false;
  if (e.type != DT_REG) return true;
  char ext[3];
  if (!ExtensionField(listing.HostName(e), ext)) return true;
  for (int i = 0; i < 3; ++i)
    if (query.pattern[8 + i] != '?' && query.pattern[8 + i] != ext[i]) return false;
  return true;
}

bool Covers(const NamedFor& named, const FindQuery& query) {
  if (DirectoriesOnly(query)) return true;  // every entry but a regular file was named
  for (int i = 0; i < 3; ++i)
    if (named.ext[i] != '?' && named.ext[i] != query.pattern[8 + i]) return false;
  return true;
}

NamedFor NamedForQuery(const FindQuery& query) {
  NamedFor named;
  std::copy(query.pattern + 8, query.pattern + 11, named.ext);
  return named;
}

EntryLook LookAtEntry(const DirPlace& place, const FindQuery& query, const Listing& listing, const ListEntry& e) {
  static thread_local std::string buffer;
  EntryLook look;
  std::string_view host = listing.HostName(e);
  const char* name = StatName(place, host, buffer);
  if (!Classify(place, e, host, name, look) || !MaskAdmits(look.attr, query.mask)) return EntryLook{};
  bool isDir = look.attr & kAttrDirectory;
  if (DirectoriesOnly(query)) {
    if (!isDir) return EntryLook{};
    look.stated = false;  // the scan reads neither time nor read-only bit of a directory
    look.usable = true;
    return look;
  }
  struct stat st;
  if (!look.stated) {
    if (StatAt(place, name, st, AT_SYMLINK_NOFOLLOW) != 0) return EntryLook{};
    TakeStat(look, st);
  }
  look.usable = true;
  return look;
}

bool StatsDots(const FindQuery& query) {
  // Asked several times by every find, mostly of one query after another.
  static thread_local FindQuery last;
  static thread_local bool lastStats = false;
  static thread_local bool known = false;
  if (!known || !(query == last)) {
    lastStats = !DirectoriesOnly(query) && (NameMatches(query.pattern, ".") || NameMatches(query.pattern, ".."));
    last = query;
    known = true;
  }
  return lastStats;
}

EntryLook LookAtDot(const DirPlace& place, const FindQuery& query, bool parent) {
  static thread_local std::string buffer;
  EntryLook look;
  const char* name = parent ? ".." : ".";
  char fields[11];
  NameFields(name, fields);
  if (!FieldsMatch(query.pattern, fields) || !MaskAdmits(kAttrDirectory, query.mask)) return look;
  look.usable = true;
  look.attr = kAttrDirectory;
  struct stat st;
  if (!DirectoriesOnly(query) && StatAt(place, StatName(place, name, buffer), st, 0) == 0) TakeStat(look, st);
  return look;
}
