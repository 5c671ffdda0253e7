// FindFirstEntry / FindNextEntry: each directory read and named once for
// the drive scan and the search together, a look only at the entries that
// are handed out, and as much of it as can be done ahead by the read-ahead
// workers.
//
// Where a find's entries come from, first that serves:
// - the drive scan's find: the directory's read-ahead job (read beside its
//   parent's open directory, named, its subdirectories looked at), made and
//   read in this change epoch;
// - the search's find: the job that looked ahead at the entries it hands
//   out, made in this change epoch from a listing read in it, or from the
//   directory read afresh when the scan's listing is of an older epoch;
// - any find: the listing the scan's find kept, read in this change epoch;
//   with the search expected (ExpectFinds), a search's find takes with it
//   what it hands out, looked at beside the directory as the scan read it,
//   and does not open the directory again;
// - else a direct read of the directory by its path.
//
// With the search expected, the scan's reads name only the entries a find
// of directories or the search's find may hand out (NamedFor); a find that
// listing does not cover names every entry again before it hands one out.
//
// The reuse rule: a listing read in the current change epoch is the
// directory as it is, used with no look at the directory; once the epoch has
// moved (the program waited for the user, or wrote a file itself) no
// listing of an older epoch is used, and the directory is read again.  So a
// change made from outside between the scan and the search of one run,
// with no key read between them, is not seen by that run's search, as with
// any tool that reads a directory once (nor, where the entries were looked
// at as the scan read them, is a change to a file's size or time); one made
// during a wait for a key, or by the program, is.
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/dos/dos_find.h"
#include "platform/dos/dos_hostdir.h"
#include "platform/dos/dos_look.h"
#include "platform/dos/dos_mounts.h"
#include "platform/dos/dos_notes.h"
#include "platform/dos/dos_readahead.h"
#include "platform/dos/dos_state.h"

struct FindState {
  unsigned generation = 0;
  HostDir* dir = nullptr;
  std::string dirPath;  // host path of the directory
  bool open = false;    // entries are still to be handed out
  int fd = -1;          // the directory, when this find opened it
  ReadJob* job = nullptr;  // the read-ahead job taken, whose descriptor it may hold
  unsigned jobsGeneration = 0;  // of `job`
  Listing listing;
  std::vector<uint32_t> order;    // the entries that match, in DOS name order
  std::vector<EntryLook> looks;   // looked at ahead, per entry of `order` (empty: look now)
  EntryLook dots[2];
  bool dotsLooked = false;
  std::unique_ptr<LooksAhead> ahead;  // a scan's find: the search's looks, read with the listing
  std::vector<uint32_t> aheadOrder;   // the entries of `listing` they are for
  std::size_t next = 0;
  int dotsLeft = 0;  // '.' and '..' still to come
  FindQuery query;
  bool checkMounts = false;
  uint32_t pinsAtNaming = 0;  // the version of the pins the names agree with
  bool keep = false;          // a scan's find: its listing is kept at its end
  NamedFor named;             // which entries of the listing have names
  unsigned readEpoch = 0;     // the change epoch its listing was read in

  ~FindState() { Release(); }
  void Release();
};

namespace {
// Buffers for a find that reads or unpacks its own listing (one that takes
// a worker's listing takes its buffers with it).
void TakeRoom(FindState& s) { TakeBuffersInto(s.listing, s.order, s.looks); }

void GiveRoomBack(FindState& s) {
  GiveBackBuffers(ListingBuffers{std::move(s.listing), std::move(s.order), std::move(s.looks)});
  s.listing = Listing{};
  s.order = {};
  s.looks = {};
}
}  // namespace

namespace {
// The finds not yet ended (main thread, as every find is): a limit of the
// program's own lets go of the descriptors they hold (EaseLimit).
std::vector<FindState*>& OpenFinds() {
  static auto* finds = new std::vector<FindState*>;
  return *finds;
}
}  // namespace

namespace {
// What a scan's find that ends keeps for the search when its read looked at
// the search's entries: those entries alone, and the looks.
KeptListing KeepLooksAhead(std::unique_ptr<LooksAhead> ahead, const std::vector<uint32_t>& order,
                           const Listing& listing, unsigned epoch, uint32_t pinVersion) {
  KeptListing kept = KeepEntries(epoch, pinVersion, listing, order);
  if (kept) kept.ahead = std::move(ahead);
  return kept;
}
}  // namespace

void FindState::Release() {
  if (!open) return;
  open = false;
  std::vector<FindState*>& finds = OpenFinds();
  finds.erase(std::find(finds.begin(), finds.end(), this));
  if (fd >= 0) ::close(fd);
  fd = -1;
  if (generation == Names.generation) {
    // Kept only while it may still be used.
    if (keep && readEpoch == ChangeEpoch()) {
      dir->kept = ahead ? KeepLooksAhead(std::move(ahead), aheadOrder, listing, readEpoch, pinsAtNaming)
                        : KeepListing(readEpoch, pinsAtNaming, listing, named);
    }
    if (job && jobsGeneration == ReadJobsGeneration()) {
      ReleaseConsumerFd(*job);
      ScanFindEnded(*job);
    }
  }
  GiveRoomBack(*this);
}

namespace {
int Finish(int status) {
  Dos.findStatus = status;
  return status;
}

// The status of a find whose directory did not open: a directory swapped
// for a link (or a file) since it was named is no path any more, nor is one
// too long for the host; no handle left is 4; one that cannot be read has
// nothing to list.
int OpenFailure(int err) {
  if (err == EMFILE || err == ENFILE) return 4;
  bool noPath = err == ENOENT || err == ENOTDIR || err == ELOOP || err == ENAMETOOLONG;
  return noPath ? 3 : 18;
}

// Where the find's entries are looked at: the directory it opened, else
// the one its read-ahead job holds open for it, else -1 (none open).
int LookFd(const FindState& s) {
  if (s.fd >= 0) return s.fd;
  const bool jobAlive = s.job && s.jobsGeneration == ReadJobsGeneration();
  return jobAlive && s.job->consumerHoldsFd ? s.job->fd : -1;
}

DirPlace PlaceOf(const FindState& s) { return DirPlace{LookFd(s), &s.dirPath, s.checkMounts}; }

void Fill(DirEntryRec& rec, std::string_view name, const EntryLook& look) {
  rec.name.assign(name);
  rec.attr = look.attr;
  rec.size = 0;
  rec.time = 0;
  if (!look.stated) return;
  if (!(look.mode & S_IWUSR)) rec.attr |= kAttrReadOnly;
  if (!(look.attr & kAttrDirectory)) rec.size = look.size;
  rec.time = look.dosTime;
}

// '.' or '..' as the find hands it out.  A find that states neither (a
// scan's) hands out what its query alone decides: worked out once for as
// long as the query stays the same.
EntryLook LookAtDotOnce(FindState& s, bool parent) {
  if (StatsDots(s.query)) return LookAtDot(PlaceOf(s), s.query, parent);
  static thread_local FindQuery lastQuery;
  static thread_local EntryLook looks[2];
  static thread_local bool known = false;
  if (!known || !(lastQuery == s.query)) {
    looks[0] = LookAtDot(PlaceOf(s), s.query, false);
    looks[1] = LookAtDot(PlaceOf(s), s.query, true);
    lastQuery = s.query;
    known = true;
  }
  return looks[parent ? 1 : 0];
}

// '.' and '..' of a directory other than a root.
bool NextDotEntry(FindState& s, DirEntryRec& rec) {
  while (s.dotsLeft > 0) {
    bool parent = s.dotsLeft == 1;
    --s.dotsLeft;
    EntryLook look = s.dotsLooked ? s.dots[parent ? 1 : 0] : LookAtDotOnce(s, parent);
    if (!look.usable) continue;
    Fill(rec, parent ? ".." : ".", look);
    return true;
  }
  return false;
}

// Hands out the entry's name; false when another find of the same directory
// gave this name (or this file) otherwise meanwhile.  Only while no other
// find has pinned a name since these names were given do they stay in step
// with the pins (and a kept listing of them stays good).
bool PinHandedOut(FindState& s, ListEntry& e, std::string_view host) {
  if (e.pinned) return true;
  PinTable& pins = s.dir->pins;
  const bool inStep = pins.version == s.pinsAtNaming;
  if (!inStep) {
    std::string_view other;
    if (pins.FindDos(e.dos.view(), other)) return other == host;
    if (pins.FindHost(host, other)) return false;
  }
  pins.Add(e.dos.view(), host);
  if (inStep) s.pinsAtNaming = pins.version;
  e.pinned = true;
  return true;
}

int OpenLookPlace(FindState& s, bool now);

// Looks at every entry still to be handed out, and at '.' and '..', where
// the find's directory is open, then closes the directory if the find
// opened it: the find needs no handle of its own any more.
void LetGoOfPlace(FindState& s) {
  if (LookFd(s) >= 0) {
    const DirPlace place = PlaceOf(s);
    s.looks.reserve(s.order.size());
    for (std::size_t k = s.looks.size(); k < s.order.size(); ++k)
      s.looks.push_back(LookAtEntry(place, s.query, s.listing, s.listing.entries[s.order[k]]));
    if (s.dotsLeft > 0 && !s.dotsLooked) {
      s.dots[0] = LookAtDotOnce(s, false);
      s.dots[1] = LookAtDotOnce(s, true);
      s.dotsLooked = true;
    }
  }
  if (s.fd >= 0) ::close(s.fd);
  s.fd = -1;
}

// A limit of the program's own was met: every find lets go of its
// directory, and so does the read-ahead (EaseOwnLimit).  False when
// nothing was let go.
bool EaseLimit() {
  bool eased = false;
  for (FindState* f : OpenFinds()) {
    eased = eased || f->fd >= 0;
    LetGoOfPlace(*f);
  }
  return EaseOwnLimit() || eased;
}

// The find's directory opened with `flags` through no link.  An open that
// fails for a limit of the program's own is tried again as long as
// something is let go of; when it still fails, the directory is named at
// the end as not searched.  -1 with errno on failure.
int OpenDirectory(const FindState& s, int flags) {
  for (;;) {
    int fd = OpenRealDirectory(s.dirPath, flags);
    if (fd >= 0 || !IsOwnLimit(errno)) return fd;
    const int err = errno;
    if (!EaseLimit()) {
      NoteDirectoryLeftOut(s.dirPath, err);
      errno = err;
      return -1;
    }
  }
}

bool NextListedEntry(FindState& s, DirEntryRec& rec) {
  while (s.next < s.order.size()) {
    std::size_t k = s.next++;
    // Entries passed over are not handed out, so no Advance polls for them.
    if (k % 4096 == 4095) ConsolePoll();
    ListEntry& e = s.listing.entries[s.order[k]];
    std::string_view host = s.listing.HostName(e);
    EntryLook look;
    if (k < s.looks.size()) {
      look = s.looks[k];
      // A file the program writes is looked at as it is now.
      if (look.stated && IsOwnOutput(look.device, look.inode))
        look = OpenLookPlace(s, true) == 0 ? LookAtEntry(PlaceOf(s), s.query, s.listing, e) : EntryLook{};
    } else {
      look = OpenLookPlace(s, true) == 0 ? LookAtEntry(PlaceOf(s), s.query, s.listing, e) : EntryLook{};
    }
    if (!look.usable || !PinHandedOut(s, e, host)) continue;
    Fill(rec, e.dos.view(), look);
    Names.lastEntryDir = s.dir;
    Names.lastEntryDos = e.dos;
    Names.lastEntryHost.assign(host);
    if (look.attr & kAttrDirectory) {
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
  if (s.generation != Names.generation || !s.open) return Finish(18);
  if (NextDotEntry(s, rec) || NextListedEntry(s, rec)) return Finish(0);
  s.Release();
  return Finish(18);
}

// Names the listing again with the directory's pins as they are now, when
// pins were added since its names were given, or when its names were given
// for other finds than this one (NamedFor).
void NameWithPins(FindState& s) {
  const PinTable& pins = s.dir->pins;
  if (s.pinsAtNaming != pins.version || !Covers(s.named, s.query)) {
    for (ListEntry& e : s.listing.entries) e.pinned = false;
    AssignNames(s.listing, pins);
    s.pinsAtNaming = pins.version;
    s.named = NamedFor{};
    s.looks.clear();
    // Looked at for the names given before.
    s.ahead.reset();
  }
  if (s.looks.empty()) MatchOrder(s.listing, s.query, s.order);
}

// Room in the directory's pins for the entries the scan's find will pin as
// it hands them out, made at once: each table grows once, to its size.
void ReservePins(FindState& s) {
  std::size_t bytes = 0;
  for (std::size_t k = 0; k < s.looks.size() && k < s.order.size(); ++k) {
    const ListEntry& e = s.listing.entries[s.order[k]];
    if (s.looks[k].usable && !e.pinned) bytes += PinTable::RecordBytes(e.dos.len, e.nameLength);
  }
  if (bytes > 0) s.dir->pins.packed.reserve(s.dir->pins.packed.size() + bytes);
}

// The drive scan's find from the directory's read-ahead job.  -1 when there
// is none to take, else the find's status.
int FromReadJob(FindState& s) {
  HostDir& d = *s.dir;
  ReadJob* job = d.job;
  if (!job && !d.parent) job = RootReadJob(s.dirPath);
  if (!job && d.parent && d.parent->job && d.parent->job->state.load() == kJobDone)
    job = KidReadJob(*d.parent->job, d.hostName);
  if (!job || job->taken) return -1;
  d.job = job;
  job->node = &d;
  SettleRead(*job);
  job->taken = true;
  // A job is read after it was made and the epoch moves only on this
  // thread: one made in this epoch was read in it.
  const unsigned epoch = ChangeEpoch();
  if (job->epoch != epoch) {
    TakeReadResult(*job);
    ReleaseConsumerFd(*job);
    return -1;
  }
  std::unique_ptr<ReadResult> found = TakeReadResult(*job);
  if (!found) {
    const int error = job->openError;
    ScanFindEnded(*job);  // nothing below it was read; the job may be freed
    // Given back for a limit of the program's own: this thread reads it.
    return IsOwnLimit(error) ? -1 : OpenFailure(error);
  }
  ReadResult& r = *found;
  s.listing = std::move(r.listing);
  s.order = std::move(r.order);
  s.looks = std::move(r.looks);
  s.ahead = std::move(r.ahead);
  s.aheadOrder = std::move(r.aheadOrder);
  // What the job looked at ahead is for the scan's own query.
  if (!(s.query == ScanQuery())) s.looks.clear();
  s.job = job;
  s.jobsGeneration = ReadJobsGeneration();
  s.pinsAtNaming = 0;  // named with no pins
  s.named = r.named;
  NameWithPins(s);
  ReservePins(s);
  s.readEpoch = epoch;
  s.keep = r.complete;
  return 0;
}

// What a search job looked at ahead, taken over by the find.
void TakeLooksAhead(FindState& s, SearchJob& job) {
  s.listing = std::move(job.listing);
  s.order = std::move(job.order);
  s.looks = std::move(job.looks);
  s.dots[0] = job.dots[0];
  s.dots[1] = job.dots[1];
  s.dotsLooked = true;
}

// The search's find from a directory read afresh ahead (its kept listing
// was of an older change epoch): the names given again with the
// directory's pins, as a direct read gives them.  The find's status.
int FromFreshRead(FindState& s, SearchJob& job) {
  s.dir->kept = KeptListing{};
  // Given back for a limit of the program's own: read here.
  if (job.openError != 0) return IsOwnLimit(job.openError) ? -1 : OpenFailure(job.openError);
  TakeLooksAhead(s, job);
  s.pinsAtNaming = 0;  // named with no pins
  NameWithPins(s);
  return 0;
}

// The search's find from the look ahead at its entries.  -1 when there is
// none that may be used, else the find's status.
int FromSearchJob(FindState& s) {
  HostDir& d = *s.dir;
  const unsigned epoch = ChangeEpoch();
  if (!SearchPlanned(s.query)) PlanSearch(Names.scanned, s.query);
  TopUpSearch(d.planIndex);
  std::shared_ptr<SearchJob> job = TakeSearchJob(d);
  if (!job) return -1;
  SettleSearch(*job);
  if (!job->looked || job->epoch != epoch || !(job->query == s.query)) return -1;
  if (job->fresh) return FromFreshRead(s, *job);
  if (!d.kept || KeptEpoch(d.kept) != epoch || KeptPinVersion(d.kept) != d.pins.version) return -1;
  // Given back for a limit of the program's own: looked at here.
  if (IsOwnLimit(job->openError)) return -1;
  // The directory no longer opens through no link.
  if (job->openError != 0) {
    d.kept = KeptListing{};
    return OpenFailure(job->openError);
  }
  TakeLooksAhead(s, *job);
  s.pinsAtNaming = d.pins.version;
  d.kept = KeptListing{};
  return 0;
}

// A search's find from what the scan's read looked at for it (kept in place
// of the listing), when it was read in this change epoch, named with the
// pins as they are and looked at for this find's query.  False when it is
// not of use; it is let go then, but for a scan's find, which leaves it
// for the search.
bool FromKeptLooks(FindState& s) {
  HostDir& d = *s.dir;
  if (DirectoriesOnly(s.query)) return false;
  const KeptListing kept = std::move(d.kept);
  d.kept = KeptListing{};
  const bool dots = d.parent && StatsDots(s.query);
  std::vector<EntryLook>& looks = kept.ahead->looks;
  if (KeptEpoch(kept) != ChangeEpoch() || KeptPinVersion(kept) != d.pins.version || !(kept.ahead->query == s.query))
    return false;
  TakeRoom(s);
  UnpackListing(kept, s.listing);
  const std::size_t count = s.listing.entries.size();
  if (looks.size() != count + (dots ? 2 : 0)) return false;
  if (dots) {
    s.dots[0] = looks[count];
    s.dots[1] = looks[count + 1];
    s.dotsLooked = true;
    looks.resize(count);
  }
  s.order.resize(count);
  for (std::size_t i = 0; i < count; ++i) s.order[i] = static_cast<uint32_t>(i);
  s.looks.swap(looks);
  s.pinsAtNaming = KeptPinVersion(kept);
  return true;
}

// Any find from the listing the scan's find kept.  False when there is
// none, or it was read in an older change epoch (it is let go then).
bool FromKeptListing(FindState& s) {
  HostDir& d = *s.dir;
  if (d.kept.ahead) return FromKeptLooks(s);
  if (!d.kept) return false;
  if (KeptEpoch(d.kept) != ChangeEpoch()) {
    d.kept = KeptListing{};
    return false;
  }
  TakeRoom(s);
  UnpackListing(d.kept, s.listing);
  s.pinsAtNaming = KeptPinVersion(d.kept);
  s.named = KeptNamedFor(d.kept);
  NameWithPins(s);
  // The kept listing serves the next find that lists more than directories,
  // and is then let go.
  if (!DirectoriesOnly(s.query)) d.kept = KeptListing{};
  return true;
}

// A direct read of the directory by its path.  Returns 0 or the status.
int ReadDirectly(FindState& s) {
  HostDir& d = *s.dir;
  TakeRoom(s);
  s.readEpoch = ChangeEpoch();
  s.fd = OpenDirectory(s, O_RDONLY);
  if (s.fd < 0) return OpenFailure(errno);
  // Unreadable part-way: what was read is all there is (and is not kept).
  // Each step takes a while on a huge directory; Ctrl-C is felt between them.
  const bool complete = ReadListing(s.fd, s.listing);
  ConsolePoll();
  s.keep = DirectoriesOnly(s.query) && complete;
  AssignNames(s.listing, d.pins);
  s.pinsAtNaming = d.pins.version;
  MatchOrder(s.listing, s.query, s.order);
  return 0;
}

// The entries of the find's directory, named, from the first source that
// serves (see the head of this file).  Returns 0, or the status.
int TakeEntriesFromSources(FindState& s) {
  if (DirectoriesOnly(s.query)) {
    int status = FromReadJob(s);
    if (status == 0) Names.scanned.push_back(s.dir);
    if (status >= 0) return status;
    if (FromKeptListing(s)) return 0;
  } else {
    int status = FromSearchJob(s);
    if (status >= 0) return status;
    if (FromKeptListing(s)) return 0;
  }
  int status = ReadDirectly(s);
  if (status == 0 && s.keep) Names.scanned.push_back(s.dir);
  return status;
}

// True when '.' or '..' of the find's directory is to be looked at here.
bool DotsToLook(const FindState& s) {
  return s.dotsLeft > 0 && !s.dotsLooked && StatsDots(s.query);
}

// Entries this thread looks at (by their names) are looked at beside their
// directory opened through no link, never by their whole paths: a listing
// is used until the change epoch moves, and a directory on its path
// swapped for a link meanwhile would lead such a path elsewhere.  Opened
// when the find has something left to look at itself (`now`: at once).
// Returns 0, or the status of a directory that no longer opens, as a
// direct read gives it.
int OpenLookPlace(FindState& s, bool now) {
  if (LookFd(s) >= 0) return 0;
  if (!now && s.looks.size() >= s.order.size() && !DotsToLook(s)) return 0;
  s.fd = OpenDirectory(s, O_PATH);
  if (s.fd < 0) return OpenFailure(errno);
  return 0;
}

int TakeEntries(FindState& s) {
  int status = TakeEntriesFromSources(s);
  if (status == 0) status = OpenLookPlace(s, false);
  // Short of handles, no find holds its directory open while it is used.
  if (status == 0 && ShortOfHandles()) LetGoOfPlace(s);
  return status;
}

// Opens and names the directory of the find.  Returns 0, or the status.
int StartFind(FindState& s, std::string_view pattern) {
  static thread_local PathPart last;
  int code = 0;
  s.dir = ResolveLastDir(pattern, last, code, s.dirPath);
  // A drive not in the table is no path.
  if (!s.dir) return code == 15 ? 3 : code;
  // A scan's finds, and then a search's, all take the same pattern.
  static thread_local std::string fieldsOf;
  static thread_local char fields[11];
  if (fieldsOf.empty() || fieldsOf != last.upper) {
    NameFields(last.upper, fields);
    fieldsOf = last.upper;
  }
  std::copy(fields, fields + 11, s.query.pattern);
  s.checkMounts = HoldsPseudoMounts(s.dirPath);
  s.dotsLeft = s.dir->parent ? 2 : 0;
  s.open = true;
  OpenFinds().push_back(&s);
  int status = TakeEntries(s);
  // Naming a huge directory takes a while too.
  ConsolePoll();
  return status;
}
}  // namespace

namespace {
// Memory for the find states, kept for the next finds instead of freed: a
// scan and then a search make two finds a directory, each with a state of
// its own.  Main thread only, as every find is.
template <typename T>
struct StateRecycler {
  using value_type = T;
  StateRecycler() = default;
  template <typename U>
  StateRecycler(const StateRecycler<U>&) {}
  // States no find holds now; as many as finds were open at once, at most.
  // Never destroyed: the blocks stay reachable to the end of the process.
  static std::vector<T*>& Spare() {
    static std::vector<T*>& spare = *new std::vector<T*>;
    return spare;
  }
  T* allocate(std::size_t n) {
    std::vector<T*>& spare = Spare();
    if (n != 1 || spare.empty()) return std::allocator<T>().allocate(n);
    T* p = spare.back();
    spare.pop_back();
    return p;
  }
  void deallocate(T* p, std::size_t n) {
    std::vector<T*>& spare = Spare();
    if (n == 1 && spare.size() < 64) spare.push_back(p);
    else std::allocator<T>().deallocate(p, n);
  }
  template <typename U>
  bool operator==(const StateRecycler<U>&) const { return true; }
};
}  // namespace

void FindFirstEntry(std::string_view pattern, uint16_t mask, DirEntryRec& rec) {
  auto state = std::allocate_shared<FindState>(StateRecycler<FindState>());
  state->generation = Names.generation;
  state->query.mask = mask;
  rec.reserved.reset();
  int status = StartFind(*state, pattern);
  if (status != 0) {
    state->Release();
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

void ExpectFinds(std::string_view pattern, uint16_t mask) {
  FindQuery query;
  query.mask = mask;
  PatternFieldsOf(pattern, query.pattern);
  ExpectSearchLooks(query);
}
