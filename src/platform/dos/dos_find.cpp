// FindFirstEntry / FindNextEntry: one pass over the directory, DOS names
// computed once, a stat only for the entries that are handed out.
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/dos/dos_find.h"
#include "platform/dos/dos_hostdir.h"
#include "platform/dos/dos_mounts.h"
#include "platform/dos/dos_state.h"

struct FindState {
  unsigned generation = 0;
  HostDir* dir = nullptr;
  std::string dirPath;  // host path of the directory
  int fd = -1;
  Listing listing;
  std::vector<uint32_t> order;  // the entries that match, in DOS name order
  std::size_t next = 0;
  int dotsLeft = 0;  // '.' and '..' still to come
  uint16_t mask = 0;
  char pattern[11] = {};
  bool checkMounts = false;
  std::size_t pinsAtNaming = 0;  // size of the pin table when names were given

  ~FindState() { Release(); }
  void Release();
};

namespace {
// Listings of finds that ended, kept for the next finds' buffers.
struct SpareBuffers {
  std::vector<Listing> listings;
  std::vector<std::vector<uint32_t>> orders;
};
SpareBuffers& Spares() {
  static SpareBuffers spares;
  return spares;
}
constexpr std::size_t kMaxSpares = 16;

void TakeSpare(FindState& s) {
  SpareBuffers& spares = Spares();
  if (!spares.listings.empty()) {
    s.listing = std::move(spares.listings.back());
    spares.listings.pop_back();
  }
  if (!spares.orders.empty()) {
    s.order = std::move(spares.orders.back());
    spares.orders.pop_back();
  }
  s.listing.names.clear();
  s.listing.entries.clear();
  s.order.clear();
}
}  // namespace

void FindState::Release() {
  if (fd < 0) return;
  ::close(fd);
  fd = -1;
  SpareBuffers& spares = Spares();
  // Buffers of huge directories are not kept.
  if (spares.listings.size() < kMaxSpares && listing.names.capacity() <= (1u << 20)) {
    spares.listings.push_back(std::move(listing));
    spares.orders.push_back(std::move(order));
  }
  listing = Listing{};
  order = {};
}

namespace {
constexpr uint8_t kTreeBits = kAttrHidden | kAttrSystem | kAttrDirectory;

int Finish(int status) {
  Dos.findStatus = status;
  return status;
}

bool MaskAdmits(uint8_t attr, uint16_t mask) { return (attr & kTreeBits & ~mask) == 0; }

bool DirectoriesOnly(const FindState& s) { return (s.mask & kFindDirectoriesOnly) != 0; }

void Fill(DirEntryRec& rec, std::string_view name, uint8_t attr, const struct stat* st) {
  rec.name.assign(name);
  rec.attr = attr;
  rec.size = 0;
  rec.time = 0;
  if (!st) return;
  if (!(st->st_mode & S_IWUSR)) rec.attr |= kAttrReadOnly;
  if (!(attr & kAttrDirectory)) rec.size = static_cast<int64_t>(st->st_size);
  rec.time = PackDateTime(st->st_mtime);
}

// '.' and '..' of a directory other than a root.
bool NextDotEntry(FindState& s, DirEntryRec& rec) {
  while (s.dotsLeft > 0) {
    const char* name = s.dotsLeft == 2 ? "." : "..";
    --s.dotsLeft;
    char fields[11];
    NameFields(name, fields);
    if (!FieldsMatch(s.pattern, fields) || !MaskAdmits(kAttrDirectory, s.mask)) continue;
    struct stat st;
    bool known = !DirectoriesOnly(s) && ::fstatat(s.fd, name, &st, 0) == 0;
    Fill(rec, name, kAttrDirectory, known ? &st : nullptr);
    return true;
  }
  return false;
}

uint8_t TypeOfMode(mode_t mode) {
  if (S_ISDIR(mode)) return DT_DIR;
  if (S_ISREG(mode)) return DT_REG;
  if (S_ISLNK(mode)) return DT_LNK;
  return DT_UNKNOWN;
}

// The attributes of an entry, with its stat when one was needed to tell
// them.  False for an entry to pass over (broken link, vanished).
bool Classify(FindState& s, const ListEntry& e, std::string_view host, uint8_t& attr, struct stat& st,
              bool& haveStat) {
  const char* name = host.data();
  uint8_t type = e.type;
  haveStat = false;
  if (type == DT_UNKNOWN) {
    if (::fstatat(s.fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    type = TypeOfMode(st.st_mode);
    haveStat = type != DT_LNK;
    if (type == DT_UNKNOWN) type = DT_CHR;  // device, pipe or socket
  }
  attr = host[0] == '.' ? kAttrHidden : 0;
  switch (type) {
    case DT_DIR:
      attr |= kAttrDirectory;
      if (s.checkMounts && IsPseudoMount(HostJoin(s.dirPath, host))) attr |= kAttrSystem;
      return true;
    case DT_REG:
      attr |= kAttrArchive;
      return true;
    case DT_LNK:
      // A link to a directory is never entered; a link to a file is it.
      if (::fstatat(s.fd, name, &st, 0) != 0) return false;
      haveStat = true;
      if (S_ISDIR(st.st_mode)) attr |= kAttrDirectory | kAttrSystem;
      else if (S_ISREG(st.st_mode)) attr |= kAttrArchive;
      else attr |= kAttrSystem;
      return true;
    default:
      attr |= kAttrSystem;
      return true;
  }
}

// True when the entry cannot be handed out without looking at it in a find
// that keeps only directories.
bool PassOverUnseen(const FindState& s, uint8_t type) {
  if (!DirectoriesOnly(s)) return false;
  if (type == DT_DIR || type == DT_UNKNOWN) return false;
  // A link is a directory only with the system bit.
  return !(type == DT_LNK && (s.mask & kAttrSystem));
}

// Hands out the entry's name; false when another find of the same directory
// gave this name (or this file) otherwise meanwhile.
bool PinHandedOut(FindState& s, ListEntry& e, std::string_view host) {
  if (e.pinned) return true;
  PinTable& pins = s.dir->pins;
  if (pins.packed.size() != s.pinsAtNaming) {
    std::string_view other;
    if (pins.FindDos(e.dos.view(), other)) return other == host;
    if (pins.FindHost(host, other)) return false;
  }
  pins.Add(e.dos.view(), host);
  s.pinsAtNaming = pins.packed.size();
  e.pinned = true;
  return true;
}

bool NextListedEntry(FindState& s, DirEntryRec& rec) {
  while (s.next < s.order.size()) {
    ListEntry& e = s.listing.entries[s.order[s.next++]];
    std::string_view host = s.listing.HostName(e);
    uint8_t attr = 0;
    struct stat st;
    bool haveStat = false;
    if (!Classify(s, e, host, attr, st, haveStat) || !MaskAdmits(attr, s.mask)) continue;
    bool isDir = attr & kAttrDirectory;
    if (DirectoriesOnly(s) && !isDir) continue;
    bool wantStat = !(DirectoriesOnly(s) && isDir);
    if (wantStat && !haveStat && ::fstatat(s.fd, host.data(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!PinHandedOut(s, e, host)) continue;
    Fill(rec, e.dos.view(), attr, wantStat ? &st : nullptr);
    Names.lastEntryDir = s.dir;
    Names.lastEntryDos = e.dos;
    Names.lastEntryHost.assign(host);
    if (isDir) {
      Names.lastDir = s.dir;
      Names.lastDos = e.dos;
      Names.lastHost.assign(host);
    }
    return true;
  }
  return false;
}

int Advance(FindState& s, DirEntryRec& rec) {
  ConsolePoll();
  if (s.generation != Names.generation || s.fd < 0) return Finish(18);
  if (NextDotEntry(s, rec) || NextListedEntry(s, rec)) return Finish(0);
  s.Release();
  return Finish(18);
}

// Lists the open directory of the find.  The drive scan's find of a
// directory keeps what it read for the search's find of it, so the host
// reads each directory once: the kept listing serves the next find that
// lists more than directories, if the directory has not changed since, and
// is then let go.
void ListDirectory(FindState& s) {
  KeptListing kept = std::move(s.dir->kept);
  // The directory's stat, taken before it is read, tells a later find
  // whether it changed since.
  struct stat st;
  bool known = (kept || DirectoriesOnly(s)) && ::fstat(s.fd, &st) == 0;
  if (known && ReuseListing(kept, st, s.listing)) {
    if (DirectoriesOnly(s)) s.dir->kept = std::move(kept);  // still for the search
    return;
  }
  // Unreadable part-way: what was read is all there is (and is not kept).
  bool complete = ReadListing(s.fd, s.listing);
  if (complete && known && DirectoriesOnly(s)) s.dir->kept = KeepListing(st, s.listing);
}

// Opens and names the directory of the find.  Returns 0, or the status.
int StartFind(FindState& s, std::string_view pattern) {
  static thread_local DosPathParts path;
  int code = 0;
  if (!SplitDosPath(pattern, path, code)) return 3;
  if (path.parts.empty()) return 18;
  s.dir = ResolveDirParts(path, path.parts.size() - 1, code);
  if (!s.dir) return code;
  NameFields(path.parts.back().upper, s.pattern);
  s.dirPath = HostPathOf(*s.dir);
  s.fd = OpenRealDirectory(s.dirPath, O_RDONLY);
  // A directory swapped for a link since it was named is no path any more,
  // nor is one too long for the host; no handle left is 4; one that cannot
  // be read has nothing to list.
  if (s.fd < 0) {
    if (errno == EMFILE || errno == ENFILE) return 4;
    bool noPath = errno == ENOENT || errno == ENOTDIR || errno == ELOOP || errno == ENAMETOOLONG;
    return noPath ? 3 : 18;
  }
  TakeSpare(s);
  // Each step takes a while on a huge directory; Ctrl-C is felt between them.
  ListDirectory(s);
  ConsolePoll();
  AssignNames(s.listing, s.dir->pins);
  ConsolePoll();
  s.pinsAtNaming = s.dir->pins.packed.size();
  // Only the entries whose names match are put in order (and later looked at).
  const auto& entries = s.listing.entries;
  const bool matchesAll = std::all_of(s.pattern, s.pattern + 11, [](char c) { return c == '?'; });
  for (uint32_t i = 0; i < entries.size(); ++i) {
    // An entry left without a name (no alias free) is passed over.
    if (entries[i].dos.len == 0 || PassOverUnseen(s, entries[i].type)) continue;
    char fields[11];
    if (!matchesAll) NameFields(entries[i].dos.view(), fields);
    if (matchesAll || FieldsMatch(s.pattern, fields)) s.order.push_back(i);
  }
  std::sort(s.order.begin(), s.order.end(),
            [&](uint32_t a, uint32_t b) { return entries[a].dos.view() < entries[b].dos.view(); });
  s.dotsLeft = s.dir->parent ? 2 : 0;
  s.checkMounts = HoldsPseudoMounts(s.dirPath);
  return 0;
}
}  // namespace

void FindFirstEntry(std::string_view pattern, uint16_t mask, DirEntryRec& rec) {
  auto state = std::make_shared<FindState>();
  state->generation = Names.generation;
  state->mask = mask;
  rec.reserved.reset();
  int status = StartFind(*state, pattern);
  if (status != 0) {
    Finish(status);
    return;
  }
  rec.reserved = state;
  Advance(*state, rec);
}

void FindNextEntry(DirEntryRec& rec) {
  if (!rec.reserved) {
    Finish(18);
    return;
  }
  Advance(*rec.reserved, rec);
}

int FindStatus() { return Dos.findStatus; }
