// DOS paths to host paths over the tree of named directories; the current
// directory; created names.
#include "platform/dos/dos_hostdir.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/dos.h"
#include "platform/dos/dos_cp437.h"
#include "platform/dos/dos_dirfd.h"
#include "platform/dos/dos_find.h"
#include "platform/dos/dos_hostio.h"
#include "platform/dos/dos_resolve.h"
#include "platform/dos/dos_state.h"

DosNamesState Names;

namespace {
constexpr std::size_t kCachedDirs = 8192;  // slots, a power of two
constexpr std::size_t kNameLength = 8;
constexpr std::size_t kExtLength = 3;

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The text of `rest` before its first separator, taken off `rest` with
// that separator.
std::string_view NextRawPart(std::string_view& rest) {
  std::size_t cut = 0;
  while (cut < rest.size() && !IsSeparator(rest[cut])) ++cut;
  std::string_view raw = rest.substr(0, cut);
  rest = cut == rest.size() ? std::string_view() : rest.substr(cut + 1);
  return raw;
}

// True when every byte of `s`, upper-cased, may stand in an 8.3 name.
bool AllShortChars(std::string_view s) {
  for (char c : s)
    if (!IsShortChar(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c)) return false;
  return true;
}

// A component without the blanks that pad its name or extension, the name
// cut to 8 characters and the extension to 3, as DOS cuts every name it is
// given; `valid` tells whether DOS would take it as a new name.
void CleanPart(std::string_view raw, PathPart& p) {
  std::string_view whole = TrimBlanks(raw);
  std::size_t dot = whole.find('.');
  if (whole == "." || whole == "..") {
    p.given.assign(whole);
    p.valid = false;
  } else {
    std::string_view name = TrimBlanks(whole.substr(0, dot));
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : TrimBlanks(whole.substr(dot + 1));
    // A blank inside, a second dot, a wildcard or a mark DOS refuses, and
    // an empty name (".DAT") make a name no file can be given.
    p.valid = !name.empty() && AllShortChars(name) && AllShortChars(ext);
    p.given.assign(name.substr(0, kNameLength));
    if (!ext.empty()) {
      p.given += '.';
      p.given.append(ext.substr(0, kExtLength));
    }
  }
  p.upper.assign(p.given);
  UpperAscii(p.upper);
}

// The upper-cased form CleanPart gives `raw`, quickly for the names finds
// hand out (already upper case, unpadded, 8.3): those stand as they are.
void UpperPart(std::string_view raw, std::string& upper) {
  std::size_t dot = std::string_view::npos;
  bool plain = raw.size() <= kNameLength + 1 + kExtLength && raw != "." && raw != "..";
  for (std::size_t i = 0; plain && i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '.') {
      plain = dot == std::string_view::npos && i <= kNameLength;
      dot = i;
    } else {
      plain = c != ' ' && !(c >= 'a' && c <= 'z');
    }
  }
  const std::size_t extLength = dot == std::string_view::npos ? 0 : raw.size() - dot - 1;
  const bool fits = dot == std::string_view::npos ? raw.size() <= kNameLength : extLength >= 1 && extLength <= kExtLength;
  if (plain && fits) {
    upper.assign(raw);
    return;
  }
  static thread_local PathPart part;
  CleanPart(raw, part);
  upper.assign(part.upper);
}

HostDir* NewNode() { return &Names.nodes.emplace_back(); }

HostDir* RootDir(int drive) {
  if (Names.roots.size() < Dos.drives.size()) Names.roots.resize(Dos.drives.size(), nullptr);
  HostDir*& root = Names.roots[static_cast<std::size_t>(drive)];
  if (!root) {
    root = NewNode();
    root->hostName = Dos.drives[static_cast<std::size_t>(drive)].root;
    root->drive = drive;
  }
  return root;
}

// A new child node of `dir` (none is named `dos` yet).
HostDir* NewChildNode(HostDir& dir, std::string_view dos, std::string_view host) {
  HostDir* child = NewNode();
  child->parent = &dir;
  child->hostName.assign(host);
  child->dosName.assign(dos);
  child->drive = dir.drive;
  Names.children.Insert(child);
  return child;
}

// The child node named `dos`, made with host name `host` when missing.
HostDir* ChildNode(HostDir& dir, std::string_view dos, std::string_view host) {
  if (HostDir* kid = Names.children.Find(&dir, dos)) return kid;
  return NewChildNode(dir, dos, host);
}

HostDir* ExistingChild(HostDir& dir, std::string_view dos) { return Names.children.Find(&dir, dos); }

// Reads and names the entries of `dir`; false when it cannot be read, with
// the host error of the open in `openError` (0 when the open worked).
bool NamedListing(HostDir& dir, Listing& listing, int& openError) {
  openError = 0;
  int fd = OpenRealDirectory(HostPathOf(dir), O_RDONLY);
  if (fd < 0) {
    openError = errno;
    return false;
  }
  bool ok = ReadListing(fd, listing);
  ::close(fd);
  AssignNames(listing, dir.pins);
  return ok;
}

// The node of the subdirectory `host` of `dir`, named as a find would name it.
HostDir* ChildByHostName(HostDir& dir, std::string_view host) {
  std::string_view pinned;
  if (dir.pins.FindHost(host, pinned)) return ChildNode(dir, std::string(pinned), host);
  Listing listing;
  int ignored = 0;
  NamedListing(dir, listing, ignored);
  for (const ListEntry& e : listing.entries) {
    if (e.dos.len == 0 || listing.HostName(e) != host) continue;
    PinName(dir, e.dos.view(), host);
    return ChildNode(dir, e.dos.view(), host);
  }
  // Unreadable parent: the name it would have on its own.
  std::string form;
  bool exact = Cp437FromHost(host, form);
  UpperAscii(form);
  ShortName dos;
  if (exact && IsShortName(form)) dos.assign(form);
  else dos = MakeAlias(form, 1);
  PinName(dir, dos.view(), host);
  return ChildNode(dir, dos.view(), host);
}

HostDir* CwdDir() {
  if (Names.cwd) return Names.cwd;
  const DosDrive& drive = Dos.drives[static_cast<std::size_t>(Dos.currentDrive)];
  HostDir* node = RootDir(Dos.currentDrive);
  std::string_view rest(Dos.cwdHost);
  rest.remove_prefix(std::min(rest.size(), drive.root == "/" ? std::size_t{0} : drive.root.size()));
  while (!rest.empty()) {
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    std::size_t cut = rest.find('/');
    std::string_view part = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut);
    if (!part.empty()) node = ChildByHostName(*node, part);
  }
  Names.cwd = node;
  return node;
}

// The cache slot of an absolute directory path (drive and parts in upper
// case); kCachedDirs when the path has '.' or '..' (not cached).
std::size_t CacheSlot(const DosPathParts& path, std::size_t count) {
  uint64_t h = 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(path.drive);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& part = path.parts[i].upper;
    if (part == "." || part == "..") return kCachedDirs;
    for (char c : part) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    h = (h ^ '\\') * 1099511628211ull;
  }
  return static_cast<std::size_t>(h ^ (h >> 29)) & (kCachedDirs - 1);
}

// True when `node` is the directory these parts name from the drive root.
bool NodeNames(const HostDir* node, const DosPathParts& path, std::size_t count) {
  for (std::size_t i = count; i-- > 0; node = node->parent)
    if (!node || !node->parent || node->dosName.view() != path.parts[i].upper) return false;
  return node && !node->parent && node->drive == path.drive;
}

// One component further from `node`: nullptr with the code when it does
// not exist.
HostDir* Step(HostDir* node, const std::string& part, int& code) {
  if (part == ".") return node;
  if (part == "..") return node->parent ? node->parent : node;
  if (HostDir* kid = ExistingChild(*node, part)) return kid;
  if (Names.lastDir == node && Names.lastDos.view() == part) return NewChildNode(*node, part, Names.lastHost);
  std::string host;
  int failure = 0;
  if (!LookupEntry(*node, part, host, failure)) {
    code = failure ? failure : 3;
    return nullptr;
  }
  return NewChildNode(*node, part, host);
}

// Walks `count` components from `node`.
HostDir* Walk(HostDir* node, const DosPathParts& path, std::size_t count, int& code) {
  for (std::size_t i = 0; i < count && node; ++i) node = Step(node, path.parts[i].upper, code);
  return node;
}

// The DOS code of a directory that would not open on the way: no handle
// left is 4, no memory 8, anything else (a link, too long, gone) no path.
int DirectoryOpenCode(int err) {
  if (err == EMFILE || err == ENFILE) return 4;
  if (err == ENOMEM) return 8;
  return 3;
}

bool HasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// Resolves all of `name` but its last component, which is returned too,
// and opens that directory into `dirFd`.
HostDir* ResolveParent(std::string_view name, DosPathParts& path, DirFd& dirFd, int& code) {
  if (!SplitDosPath(name, path, code)) return nullptr;
  if (path.parts.empty()) {
    code = 3;
    return nullptr;
  }
  HostDir* dir = ResolveDirParts(path, path.parts.size() - 1, code);
  if (!dir) return nullptr;
  // The directory may have been swapped for a link since it was named: it
  // is opened through no link, and what is done in it is done through this
  // descriptor, so a swap after this open cannot lead outside.
  dirFd = DirFd(OpenNodeDir(*dir));
  if (dirFd.fd < 0) {
    code = DirectoryOpenCode(errno);
    return nullptr;
  }
  return dir;
}

// True when `dirFd` holds an entry `name` (a link counts as itself).
bool PresentAt(int dirFd, const std::string& name) {
  struct stat st;
  return StatAt(dirFd, name, false, st) == 0;
}

// Where the name `last` leads in `dir` when it is no DOS name there: the
// host entry of exactly the name as given.  That entry may be shown under
// an alias (one of two case twins), but a create under this name lands on
// it, so it counts as existing, and an open reaches the same file.
bool ResolveByHostName(HostDir& dir, const PathPart& last, bool creating, HostTarget& out, int& code) {
  if (!last.valid) {
    code = creating ? 3 : 2;
    return false;
  }
  out.host = HostFromCp437(last.given);
  out.path = HostJoin(HostPathOf(dir), out.host);
  out.exists = PresentAt(out.dirFd.fd, out.host);
  if (out.exists || creating) return true;
  code = 2;
  return false;
}

bool ResolveName(std::string_view dosName, bool creating, HostTarget& out, int& code) {
  static thread_local DosPathParts path;
  HostDir* dir = ResolveParent(dosName, path, out.dirFd, code);
  if (!dir) return false;
  const PathPart& last = path.parts.back();
  out.drive = dir->drive;
  out.dir = dir;
  out.dos = last.upper;
  if (last.upper == "." || last.upper == "..") {
    HostDir* self = ResolveDirParts(path, path.parts.size(), code);
    if (!self) return false;
    // The directory itself: its own descriptor, no name in it.
    out.dirFd = DirFd(OpenNodeDir(*self));
    if (out.dirFd.fd < 0) {
      code = DirectoryOpenCode(errno);
      return false;
    }
    out.path = HostPathOf(*self);
    out.exists = true;
    return true;
  }
  // A name DOS would not take for a new file (".DAT", a wildcard, a mark
  // no 8.3 name holds) is refused, so every created name is its own DOS name.
  if (creating && !last.valid) {
    code = 3;
    return false;
  }
  if (last.upper.empty() || HasWildcard(last.upper)) {
    code = 2;
    return false;
  }
  int failure = 0;
  if (!LookupEntry(*dir, last.upper, out.host, failure)) {
    if (failure) {
      code = failure;
      return false;
    }
    return ResolveByHostName(*dir, last, creating, out, code);
  }
  std::string dirPath = HostPathOf(*dir);
  out.path = HostJoin(dirPath, out.host);
  out.exists = PresentAt(out.dirFd.fd, out.host);
  if (out.exists || !creating) return true;
  // The file this name was shown for is gone: the name now names what is
  // created under it.
  out.host = HostFromCp437(last.given);
  dir->pins.Repoint(last.upper, out.host);
  out.path = HostJoin(dirPath, out.host);
  out.exists = PresentAt(out.dirFd.fd, out.host);
  return true;
}
}  // namespace

namespace {
constexpr int kTagShift = 48;  // user-space addresses fit below bit 47
constexpr uint64_t kAddressBits = (uint64_t{1} << kTagShift) - 1;

HostDir* NodeIn(uint64_t slot) { return reinterpret_cast<HostDir*>(slot & kAddressBits); }
}  // namespace

uint64_t ChildTable::HashOf(const HostDir* parent, std::string_view dos) {
  uint64_t h = reinterpret_cast<std::uintptr_t>(parent) * 0x9E3779B97F4A7C15ull;
  for (char c : dos) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h ^ (h >> 29);
}

HostDir* ChildTable::Find(const HostDir* parent, std::string_view dos) const {
  if (slots_.empty()) return nullptr;
  const uint64_t h = HashOf(parent, dos);
  const uint64_t tag = h >> kTagShift;
  for (std::size_t i = h & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
    const uint64_t slot = slots_[i];
    if (slot == 0) return nullptr;
    if (slot >> kTagShift != tag) continue;
    HostDir* d = NodeIn(slot);
    if (d->parent == parent && d->dosName.view() == dos) return d;
  }
}

void ChildTable::Place(uint64_t slot) {
  HostDir* d = NodeIn(slot);
  std::size_t i = HashOf(d->parent, d->dosName.view()) & (slots_.size() - 1);
  while (slots_[i]) i = (i + 1) & (slots_.size() - 1);
  slots_[i] = slot;
}

void ChildTable::Insert(HostDir* child) {
  if ((count_ + 1) * 2 > slots_.size()) {
    std::vector<uint64_t> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, 0);
    for (uint64_t slot : old)
      if (slot) Place(slot);
  }
  const uint64_t address = reinterpret_cast<std::uintptr_t>(child);
  // Linux maps no user memory above 2^47 unless asked to.
  if (address > kAddressBits) std::abort();
  const uint64_t tag = HashOf(child->parent, child->dosName.view()) >> kTagShift;
  Place(tag << kTagShift | address);
  ++count_;
}

int OpenRealDirectory(const std::string& path, int flags) {
  open_how how{};
  how.flags = static_cast<uint64_t>(flags | O_DIRECTORY | O_CLOEXEC);
  how.resolve = RESOLVE_NO_SYMLINKS;
  long fd = ::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
  if (fd >= 0 || errno != ENOSYS) return static_cast<int>(fd);
  // A kernel without openat2: one component at a time from the root of
  // the file system, none of them a link.
  int top = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (top < 0) return -1;
  int opened = WalkBeneath(top, path, flags);
  CloseKeepingErrno(top);
  return opened;
}

int OpenRealDirectoryAt(int dirFd, const std::string& name, int flags) { return OpenBeneath(dirFd, name, flags); }

std::string HostPathOf(const HostDir& dir) {
  std::size_t size = 0;
  for (const HostDir* d = &dir; d; d = d->parent) size += d->hostName.size() + 1;
  std::string out(size, '/');
  // Filled from the end: each name after its '/'.
  std::size_t end = size;
  for (const HostDir* d = &dir; d; d = d->parent) {
    end -= d->hostName.size();
    std::memcpy(out.data() + end, d->hostName.data(), d->hostName.size());
    if (d->parent) --end;
  }
  out.erase(0, end);
  // A root of "/" gives "//name": one slash is enough.
  if (out.size() > 1 && out[0] == '/' && out[1] == '/') out.erase(0, 1);
  return out;
}

bool SplitDosPath(std::string_view path, DosPathParts& out, int& code) {
  // A DOS name ends at its first NUL.
  path = path.substr(0, path.find('\0'));
  // The parts' texts keep their storage from one call to the next.
  std::size_t used = 0;
  out.absolute = false;
  out.drive = Dos.currentDrive;
  if (path.size() >= 2 && path[1] == ':') {
    const DosDrive* d = FindDrive(path[0]);
    if (!d) {
      code = 15;
      return false;
    }
    out.drive = static_cast<int>(d - Dos.drives.data());
    path.remove_prefix(2);
  }
  if (!path.empty() && IsSeparator(path[0])) out.absolute = true;
  while (!path.empty()) {
    std::string_view raw = NextRawPart(path);
    if (raw.empty() && !path.empty()) continue;
    if (used == out.parts.size()) out.parts.emplace_back();
    CleanPart(raw, out.parts[used++]);
  }
  out.parts.resize(used);
  // "C:\" names the root itself: no empty last component for a lone root.
  if (out.parts.size() == 1 && out.parts[0].given.empty() && out.absolute) out.parts.clear();
  return true;
}

HostDir* ResolveDirParts(const DosPathParts& path, std::size_t count, int& code) {
  bool fromCwd = !path.absolute && path.drive == Dos.currentDrive;
  if (fromCwd) return Walk(CwdDir(), path, count, code);
  std::size_t slot = CacheSlot(path, count);
  if (slot < kCachedDirs) {
    if (Names.dirCache.empty()) Names.dirCache.assign(kCachedDirs, nullptr);
    HostDir* hit = Names.dirCache[slot];
    if (hit && NodeNames(hit, path, count)) return hit;
  }
  HostDir* node = Walk(RootDir(path.drive), path, count, code);
  if (node && slot < kCachedDirs) Names.dirCache[slot] = node;
  return node;
}

namespace {
// The length of the longest common start of `a` and `b`, eight bytes at a
// time: the paths of a scan's and a search's finds share most of theirs.
std::size_t CommonStart(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x == y) continue;
    // The first differing byte in memory: the lowest one of a little-endian
    // word, the highest of a big-endian one.
    const uint64_t d = x ^ y;
    const int bit = std::endian::native == std::endian::little ? std::countr_zero(d) : std::countl_zero(d);
    return i + static_cast<std::size_t>(bit / 8);
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// The longest stretch of `dirText` the memo resolved: its index in the
// memo's cuts, or -1 when not even the drive agrees.
int AgreedCut(const FindPathMemo& memo, std::string_view dirText) {
  const std::size_t common = CommonStart(memo.text, dirText);
  for (std::size_t i = memo.cuts.size(); i-- > 0;) {
    const std::size_t cut = memo.cuts[i];
    if (cut <= common && (cut == dirText.size() || IsSeparator(dirText[cut]))) return static_cast<int>(i);
  }
  return -1;
}

// The memo started afresh at the root of the drive `dirText` begins with;
// false when that drive is not in the table.
bool StartMemo(FindPathMemo& memo, std::string_view dirText) {
  const DosDrive* d = FindDrive(dirText[0]);
  if (!d) return false;
  memo.text.assign(dirText.substr(0, 2));
  memo.cuts.assign(1, 2);
  memo.nodes.assign(1, RootDir(static_cast<int>(d - Dos.drives.data())));
  memo.host = HostPathOf(*memo.nodes[0]);
  memo.hostCuts.assign(1, static_cast<uint32_t>(memo.host.size()));
  return true;
}

// `host`, the host path of `from`, made the host path of `to` (the same
// node, a child of it, or any other), as HostPathOf gives it.
void AppendHostPath(std::string& host, const HostDir& to, const HostDir* from) {
  if (&to == from) return;
  if (to.parent != from) {
    host = HostPathOf(to);
    return;
  }
  if (host != "/") host += '/';
  host += to.hostName;
}

// The directory of `dirText` ("D:\..." without its last separator), walked
// from the memo's agreed stretch, the memo moved to it.
HostDir* WalkFromMemo(std::string_view dirText, int& code) {
  FindPathMemo& memo = Names.findPath;
  int agreed = AgreedCut(memo, dirText);
  if (agreed < 0) {
    if (!StartMemo(memo, dirText)) {
      code = 15;
      return nullptr;
    }
    agreed = 0;
  }
  const std::size_t keep = static_cast<std::size_t>(agreed) + 1;
  memo.cuts.resize(keep);
  memo.nodes.resize(keep);
  memo.hostCuts.resize(keep);
  memo.text.resize(memo.cuts.back());
  memo.host.resize(memo.hostCuts.back());
  HostDir* node = memo.nodes.back();
  static thread_local std::string upper;
  // From one separator to the next; empty parts between two are skipped.
  for (std::size_t at = memo.cuts.back(); at < dirText.size();) {
    const std::size_t begin = at + 1;
    std::size_t end = begin;
    while (end < dirText.size() && !IsSeparator(dirText[end])) ++end;
    at = end;
    if (end == begin) continue;
    UpperPart(dirText.substr(begin, end - begin), upper);
    node = Step(node, upper, code);
    if (!node) return nullptr;
    memo.text.append(dirText.substr(memo.text.size(), end - memo.text.size()));
    memo.cuts.push_back(static_cast<uint32_t>(end));
    memo.nodes.push_back(node);
    AppendHostPath(memo.host, *node, memo.nodes[memo.nodes.size() - 2]);
    memo.hostCuts.push_back(static_cast<uint32_t>(memo.host.size()));
  }
  return node;
}
}  // namespace

HostDir* ResolveLastDir(std::string_view path, PathPart& last, int& code, std::string& hostPath) {
  path = path.substr(0, path.find('\0'));
  std::size_t lastCut = path.size();
  while (lastCut > 0 && !IsSeparator(path[lastCut - 1])) --lastCut;
  const bool memoable = path.size() >= 3 && path[1] == ':' && IsSeparator(path[2]) && lastCut < path.size();
  if (memoable) {
    // Every find of a search has the same last component.
    FindPathMemo& memo = Names.findPath;
    std::string_view lastRaw = path.substr(lastCut);
    // (lastRaw is never empty here, so an empty memo never agrees.)
    if (memo.lastRaw != lastRaw) {
      memo.lastRaw.assign(lastRaw);
      CleanPart(lastRaw, memo.last);
    }
    last = memo.last;
    --lastCut;  // onto the separator
    // A lone root with an empty last name has no component: the long way.
    if (!last.given.empty()) {
      HostDir* dir = WalkFromMemo(path.substr(0, lastCut), code);
      if (dir) hostPath = Names.findPath.host;
      return dir;
    }
  }
  static thread_local DosPathParts parts;
  if (!SplitDosPath(path, parts, code)) return nullptr;
  if (parts.parts.empty()) {
    code = 18;
    return nullptr;
  }
  last = parts.parts.back();
  HostDir* dir = ResolveDirParts(parts, parts.parts.size() - 1, code);
  if (dir) hostPath = HostPathOf(*dir);
  return dir;
}

void PatternFieldsOf(std::string_view path, char fields[11]) {
  path = path.substr(0, path.find('\0'));
  const std::size_t first = path.size() >= 2 && path[1] == ':' ? 2 : 0;
  std::size_t lastCut = path.size();
  while (lastCut > first && !IsSeparator(path[lastCut - 1])) --lastCut;
  PathPart last;
  CleanPart(path.substr(lastCut), last);
  NameFields(last.upper, fields);
}

bool LookupEntry(HostDir& dir, std::string_view dosUpper, std::string& hostName, int& failure) {
  std::string_view pinned;
  if (dosUpper.empty()) return false;
  if (dir.pins.FindDos(dosUpper, pinned)) {
    hostName.assign(pinned);
    return true;
  }
  Listing listing;
  int openError = 0;
  if (!NamedListing(dir, listing, openError) && listing.entries.empty()) {
    if (openError == EMFILE || openError == ENFILE || openError == ENOMEM) failure = DirectoryOpenCode(openError);
    return false;
  }
  for (const ListEntry& e : listing.entries) {
    if (e.dos.view() != dosUpper) continue;
    hostName.assign(listing.HostName(e));
    PinName(dir, e.dos.view(), hostName);
    return true;
  }
  return false;
}

void PinName(HostDir& dir, std::string_view dos, std::string_view host) {
  std::string_view pinned;
  if (!dir.pins.FindDos(dos, pinned)) dir.pins.Add(dos, host);
}

bool ResolveExisting(std::string_view dosName, HostTarget& out, int& code) {
  return ResolveName(dosName, false, out, code);
}

bool ResolveForCreate(std::string_view dosName, HostTarget& out, int& code) {
  return ResolveName(dosName, true, out, code);
}

std::string DosPathOf(const HostDir& dir) {
  std::vector<const HostDir*> chain;
  for (const HostDir* d = &dir; d->parent; d = d->parent) chain.push_back(d);
  std::string out(1, Dos.drives[static_cast<std::size_t>(dir.drive)].letter);
  out += ":\\";
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (it != chain.rbegin()) out += '\\';
    out.append((*it)->dosName.view());
  }
  return out;
}

std::string GetCurrentDir(int drive) {
  if (drive != 0) return std::string(1, static_cast<char>('A' + drive - 1)) + ":\\";
  return DosPathOf(*CwdDir());
}
