// Short names and aliases, and the naming of a directory's listing.
#include "platform/dos/dos_names.h"

#include <algorithm>
#include <cstring>

#include "platform/dos/dos_cp437.h"

void ShortName::assign(std::string_view s) {
  len = static_cast<uint8_t>(std::min<std::size_t>(s.size(), sizeof text));
  std::memcpy(text, s.data(), len);
}

void UpperAscii(std::string& s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

std::string UpperedAscii(std::string_view s) {
  std::string out(s);
  UpperAscii(out);
  return out;
}

namespace {
// Which bytes may stand in an upper-cased 8.3 name, and what each byte of
// a name becomes in an alias (upper-cased, '_' where it may not stand).
struct ShortCharTable {
  bool valid[256] = {};
  char alias[256] = {};
  ShortCharTable() {
    for (int c = 128; c < 256; ++c) valid[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c) valid[c] = true;
    for (int c = '0'; c <= '9'; ++c) valid[c] = true;
    // The marks a short name may hold.  Names with other marks get an
    // alias, and a typed name with one is refused, so a row always leads
    // back to the file it shows.
    for (const char* p = "$%'-_@~`!()^#&"; *p; ++p) valid[static_cast<unsigned char>(*p)] = true;
    for (int c = 0; c < 256; ++c) {
      int upper = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
      alias[c] = valid[upper] ? static_cast<char>(upper) : '_';
    }
  }
};
const ShortCharTable kShortChars;

char UpperByte(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// A hash of a name, eight bytes at a time.
std::size_t HashText(std::string_view key) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ key.size();
  const char* p = key.data();
  std::size_t n = key.size();
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  }
  // The last bytes: two loads that may overlap (the length is hashed too,
  // so "AB" and "ABAB" do not meet), else byte by byte for under four.
  uint64_t rest = 0;
  if (n >= 4) {
    uint32_t low, high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + n - 4, 4);
    rest = low | static_cast<uint64_t>(high) << 32;
  } else {
    for (std::size_t i = 0; i < n; ++i) rest |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  }
  h = (h ^ rest) * 0x94D049BB133111EBull;
  return static_cast<std::size_t>(h ^ (h >> 29));
}

// True when no byte of `s` has its top bit set, eight bytes at a time.
bool IsPlainAscii(std::string_view s) {
  const char* p = s.data();
  std::size_t n = s.size();
  uint64_t seen = 0;
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    seen |= word;
  }
  for (; n > 0; ++p, --n) seen |= static_cast<unsigned char>(*p);
  return (seen & 0x8080808080808080ull) == 0;
}

// The upper-cased 8.3 form of a plain ASCII host name, in one pass; false
// when the name is no valid 8.3 name (or not plain ASCII: `ascii` false).
bool AsciiShortForm(std::string_view host, ShortName& out, bool& ascii) {
  ascii = IsPlainAscii(host);
  if (!ascii || host.empty() || host.size() > 12) return false;
  std::size_t dot = std::string_view::npos;
  for (std::size_t i = 0; i < host.size(); ++i) {
    char c = host[i];
    if (c == '.') {
      if (dot != std::string_view::npos) return false;
      dot = i;
      out.text[i] = c;
      continue;
    }
    c = UpperByte(c);
    if (!IsShortChar(c)) return false;
    out.text[i] = c;
  }
  out.len = static_cast<uint8_t>(host.size());
  if (dot == std::string_view::npos) return host.size() <= 8;
  return dot >= 1 && dot <= 8 && host.size() - dot - 1 >= 1 && host.size() - dot - 1 <= 3;
}

struct IndexSlot {
  std::string_view key;
  int value = 0;
  uint32_t stamp = 0;  // the slot is in use when it equals its storage's stamp
};

// The slots of one TextIndex, kept from one directory to the next.  Each new
// index moves the stamp on instead of clearing the slots: a slot written for
// an earlier directory counts as empty, so a directory costs no pass over
// the whole table.
struct IndexSlots {
  std::vector<IndexSlot> slots;
  uint32_t stamp = 0;
};

// An open-addressing set of texts with a value each, over storage that is
// kept from one directory to the next: no allocation per entry.
class TextIndex {
 public:
  TextIndex(IndexSlots& storage, std::size_t capacity) : slots_(storage.slots) {
    std::size_t size = 8;
    while (size < capacity * 2) size <<= 1;
    if (slots_.size() < size) {
      slots_.assign(size, IndexSlot{});
      storage.stamp = 0;
    }
    if (++storage.stamp == 0) {  // wrapped: every old stamp could match again
      for (IndexSlot& s : slots_) s.stamp = 0;
      storage.stamp = 1;
    }
    stamp_ = storage.stamp;
    mask_ = size - 1;
  }
  // The value stored for `key`, or nullptr.
  int* Find(std::string_view key) { return Find(key, HashText(key)); }
  int* Find(std::string_view key, std::size_t hash) {
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      IndexSlot& s = slots_[i];
      if (s.stamp != stamp_) return nullptr;
      if (s.key == key) return &s.value;
    }
  }
  // Stores `key` with `value` unless it is there; returns its value slot.
  int& Insert(std::string_view key, int value) { return Insert(key, value, HashText(key)); }
  int& Insert(std::string_view key, int value, std::size_t hash) {
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      IndexSlot& s = slots_[i];
      if (s.stamp != stamp_) {
        s = IndexSlot{key, value, stamp_};
        return s.value;
      }
      if (s.key == key) return s.value;
    }
  }

 private:
  std::vector<IndexSlot>& slots_;
  std::size_t mask_ = 0;
  uint32_t stamp_ = 0;
};

// Working storage of AssignNames, kept between directories.
struct NamingScratch {
  IndexSlots pinnedHosts, taken, candidateCount, nextTail, pinnedFormSlots;
  std::vector<ShortName> pinnedForms;
  std::vector<std::string_view> pinnedDos;
  std::vector<uint32_t> needAlias, candidates;
  std::vector<std::size_t> candidateHashes;
  std::vector<ShortName> firstAliases;
  std::string form;
};

std::size_t PinCount(const PinTable& pins) {
  std::size_t n = 0;
  pins.ForEach([&](std::string_view, std::string_view) { ++n; });
  return n;
}
}  // namespace

bool IsShortChar(char c) { return kShortChars.valid[static_cast<unsigned char>(c)]; }

bool IsShortName(std::string_view name) {
  std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string_view::npos && ext.empty()) return false;
  for (char c : base)
    if (!IsShortChar(c)) return false;
  for (char c : ext)
    if (!IsShortChar(c)) return false;
  return true;
}

ShortName MakeAlias(std::string_view cp437Name, unsigned n) {
  if (n < 1 || n > kMaxAliasTail) return ShortName{};
  // A kept listing makes every alias of a directory again when it is
  // unpacked: written straight into the name, each byte once.
  // "~N": at most seven characters, so one basis character always stays.
  char tail[8];
  std::size_t tailStart = sizeof tail;
  do {
    tail[--tailStart] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  tail[--tailStart] = '~';
  const std::size_t tailLen = sizeof tail - tailStart;
  const std::size_t room = 8 - tailLen;
  // Leading blanks and dots are dropped; the basis is taken from the
  // characters before the first dot, the extension from those after the
  // last one, blanks left out of both.
  const char* at = cp437Name.data();
  const char* end = at + cp437Name.size();
  while (at < end && (*at == ' ' || *at == '.')) ++at;
  ShortName out;
  std::size_t len = 0;
  for (const char* p = at; p < end && *p != '.' && len < room; ++p)
    if (*p != ' ') out.text[len++] = kShortChars.alias[static_cast<unsigned char>(*p)];
  if (len == 0) out.text[len++] = '_';
  std::memcpy(out.text + len, tail + tailStart, tailLen);
  len += tailLen;
  const char* lastDot = end;
  while (lastDot > at && lastDot[-1] != '.') --lastDot;
  if (lastDot > at) {
    // lastDot is just past the last dot.
    std::size_t extLen = 0;
    char ext[3];
    for (const char* p = lastDot; p < end && extLen < sizeof ext; ++p)
      if (*p != ' ') ext[extLen++] = kShortChars.alias[static_cast<unsigned char>(*p)];
    if (extLen > 0) {
      out.text[len++] = '.';
      for (std::size_t i = 0; i < extLen; ++i) out.text[len++] = ext[i];
    }
  }
  out.len = static_cast<uint8_t>(len);
  return out;
}

bool PinTable::FindDos(std::string_view dos, std::string_view& host) const {
  bool found = false;
  ForEach([&](std::string_view d, std::string_view h) {
    if (!found && d == dos) {
      host = h;
      found = true;
    }
  });
  return found;
}

bool PinTable::FindHost(std::string_view host, std::string_view& dos) const {
  bool found = false;
  ForEach([&](std::string_view d, std::string_view h) {
    if (!found && h == host) {
      dos = d;
      found = true;
    }
  });
  return found;
}

void PinTable::Add(std::string_view dos, std::string_view host) {
  ++version;
  // One record written in place: the table grows once, not four times.
  const std::size_t at = packed.size();
  packed.resize(at + RecordBytes(dos.size(), host.size()));
  char* out = packed.data() + at;
  *out++ = static_cast<char>(dos.size());
  std::memcpy(out, dos.data(), dos.size());
  out += dos.size();
  *out++ = static_cast<char>(host.size() & 0xFF);
  *out++ = static_cast<char>(host.size() >> 8);
  std::memcpy(out, host.data(), host.size());
}

void PinTable::Repoint(std::string_view dos, std::string_view host) {
  PinTable kept;
  ForEach([&](std::string_view d, std::string_view h) {
    if (d != dos) kept.Add(d, h);
  });
  kept.Add(dos, host);
  packed = std::move(kept.packed);
  ++version;
}

void PinTable::Claim(std::string_view dos, std::string_view host) {
  PinTable kept;
  ForEach([&](std::string_view d, std::string_view h) {
    if (d != dos && h != host) kept.Add(d, h);
  });
  kept.Add(dos, host);
  packed = std::move(kept.packed);
}

void Listing::Add(std::string_view host, uint8_t type) {
  ListEntry e;
  e.nameOffset = static_cast<uint32_t>(names.size());
  e.nameLength = static_cast<uint16_t>(host.size());
  e.type = type;
  names.append(host);
  names += '\0';  // host names are handed to system calls as they stand
  entries.push_back(e);
}

void Listing::AddCopy(const Listing& from, const ListEntry& e) {
  Add(from.HostName(e), e.type);
  ListEntry& copy = entries.back();
  copy.dos = e.dos;
  copy.aliasTail = e.aliasTail;
  copy.pinned = e.pinned;
  copy.ascii = e.ascii;
}

namespace {
// The upper-cased 8.3 form of a host name, when it has one: `ascii` tells
// whether the name is plain ASCII (else it went through code page 437 in
// `form`).
bool ShortFormOf(std::string_view host, ShortName& out, bool& ascii, std::string& form) {
  bool isShort = AsciiShortForm(host, out, ascii);
  if (ascii) return isShort;
  form.clear();
  bool exact = Cp437FromHost(host, form);
  UpperAscii(form);
  isShort = exact && IsShortName(form);
  if (isShort) out.assign(form);
  return isShort;
}
}  // namespace

namespace {
// Names the entries of `listing` given by `subset` (all of them when it is
// nullptr) as AssignNames names them; the other entries' names are not
// touched.  Exact for every entry of the subset when no entry outside it
// could take one of the names its entries may take.
void NameEntries(Listing& listing, const PinTable& pins, const std::vector<uint32_t>* subset) {
  static thread_local NamingScratch scratch;
  std::vector<ListEntry>& entries = listing.entries;
  const std::size_t pinCount = PinCount(pins);
  const std::size_t count = subset ? subset->size() : entries.size();
  TextIndex pinnedHosts(scratch.pinnedHosts, pinCount);
  TextIndex taken(scratch.taken, count + pinCount);
  std::vector<std::string_view>& pinnedDos = scratch.pinnedDos;
  pinnedDos.clear();
  pins.ForEach([&](std::string_view dos, std::string_view host) {
    pinnedHosts.Insert(host, static_cast<int>(pinnedDos.size()));
    pinnedDos.push_back(dos);
    taken.Insert(dos, 0);
  });

  // Pinned names stay; the others get their 8.3 candidate where they have one.
  std::vector<uint32_t>& needAlias = scratch.needAlias;
  std::vector<uint32_t>& candidates = scratch.candidates;
  std::vector<std::size_t>& hashes = scratch.candidateHashes;
  needAlias.clear();
  candidates.clear();
  hashes.clear();
  std::string& form = scratch.form;
  // The short forms of the pinned entries still count in the uniqueness test:
  // a file "abc" beside a directory "ABC" shown as ABC~1 is no more the only
  // one of its form than it was when the directory was first read.
  std::vector<ShortName>& pinnedForms = scratch.pinnedForms;
  pinnedForms.clear();
  pinnedForms.reserve(pinCount);
  for (std::size_t k = 0; k < count; ++k) {
    const uint32_t i = subset ? (*subset)[k] : static_cast<uint32_t>(k);
    ListEntry& e = entries[i];
    std::string_view host = listing.HostName(e);
    bool ascii = true;
    ShortName shortForm;
    bool isShort = ShortFormOf(host, shortForm, ascii, form);
    if (const int* pin = pinCount ? pinnedHosts.Find(host) : nullptr) {
      e.dos.assign(pinnedDos[static_cast<std::size_t>(*pin)]);
      e.aliasTail = 0;
      e.pinned = true;
      if (isShort && pinnedForms.size() < pinCount) pinnedForms.push_back(shortForm);
      continue;
    }
    e.ascii = ascii;
    e.aliasTail = 0;
    if (isShort) e.dos = shortForm;
    if (isShort) {
      candidates.push_back(i);
      hashes.push_back(HashText(e.dos.view()));
    } else {
      needAlias.push_back(i);
    }
  }
  TextIndex candidateCount(scratch.candidateCount, candidates.size());
  for (std::size_t k = 0; k < candidates.size(); ++k) ++candidateCount.Insert(entries[candidates[k]].dos.view(), 0, hashes[k]);
  TextIndex pinnedFormIndex(scratch.pinnedFormSlots, pinnedForms.size());
  for (const ShortName& f : pinnedForms) pinnedFormIndex.Insert(f.view(), 0);
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    std::string_view name = entries[candidates[k]].dos.view();
    if (*candidateCount.Find(name, hashes[k]) == 1 && !taken.Find(name, hashes[k]) &&
        (pinnedForms.empty() || !pinnedFormIndex.Find(name, hashes[k]))) {
      taken.Insert(name, 0, hashes[k]);
    } else {
      needAlias.push_back(candidates[k]);
    }
  }
  if (needAlias.empty()) return;

  // Aliases in the byte order of the host names, each the lowest free tail.
  std::sort(needAlias.begin(), needAlias.end(), [&](uint32_t a, uint32_t b) {
    return listing.HostName(entries[a]) < listing.HostName(entries[b]);
  });
  TextIndex nextTail(scratch.nextTail, needAlias.size());
  std::vector<ShortName>& firstAliases = scratch.firstAliases;
  firstAliases.assign(needAlias.size(), ShortName{});
  for (std::size_t k = 0; k < needAlias.size(); ++k) {
    ListEntry& e = entries[needAlias[k]];
    std::string_view host = listing.HostName(e);
    if (!e.ascii) {
      form.clear();
      Cp437FromHost(host, form);
      host = form;
    }
    // Names that share their first alias also share the search for a tail.
    firstAliases[k] = MakeAlias(host, 1);
    int& tail = nextTail.Insert(firstAliases[k].view(), 1);
    e.dos = ShortName{};
    for (; static_cast<unsigned>(tail) <= kMaxAliasTail; ++tail) {
      ShortName alias = tail == 1 ? firstAliases[k] : MakeAlias(host, static_cast<unsigned>(tail));
      if (taken.Find(alias.view())) continue;
      e.dos = alias;
      if (e.ascii && tail <= UINT16_MAX) e.aliasTail = static_cast<uint16_t>(tail);
      taken.Insert(e.dos.view(), 0);
      ++tail;
      break;
    }
    // Every tail taken: the entry is passed over (an empty name), and so is
    // every later one of this first alias, at once.
  }
}
}  // namespace

void AssignNames(Listing& listing, const PinTable& pins) { NameEntries(listing, pins, nullptr); }

char FirstNameChar(std::string_view host) {
  // Leading blanks and dots are dropped from an alias's basis, and a short
  // form begins with neither; the basis keeps at least one character.  A
  // name's code page 437 form begins with the same ASCII bytes.
  std::size_t at = 0;
  while (at < host.size() && (host[at] == ' ' || host[at] == '.')) ++at;
  if (at == host.size()) return '_';
  const auto c = static_cast<unsigned char>(host[at]);
  return c < 0x80 ? kShortChars.alias[c] : '\0';
}

bool ExtensionField(std::string_view host, char ext[3]) {
  // As MakeAlias takes it: the first three characters after the last dot
  // that follows the leading blanks and dots, blanks left out.  A short
  // form has one dot at most, so its extension is the same.  A name's code
  // page 437 form has the same dots and ASCII bytes where the name has
  // them, so only bytes beyond ASCII after the last dot leave it unknown.
  const std::size_t dot = host.rfind('.');
  std::size_t len = 0;
  std::size_t at = 0;
  while (dot != std::string_view::npos && at < dot && (host[at] == ' ' || host[at] == '.')) ++at;
  if (dot != std::string_view::npos && at < dot) {
    for (std::size_t i = dot + 1; i < host.size(); ++i) {
      const auto c = static_cast<unsigned char>(host[i]);
      if (c >= 0x80) return false;
      if (c != ' ' && len < 3) ext[len++] = kShortChars.alias[c];
    }
  }
  for (; len < 3; ++len) ext[len] = ' ';
  return true;
}

void AssignNeededNames(Listing& listing, const std::vector<uint8_t>& needed) {
  static const PinTable kNoPins;
  static thread_local std::vector<uint32_t> subset;
  static thread_local std::vector<char> firsts;
  std::vector<ListEntry>& entries = listing.entries;
  // Two entries' names can only meet when they begin with the same
  // character: naming every entry that begins as a needed one does gives
  // the needed ones the names the whole listing would.
  bool named[256] = {};
  firsts.resize(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    firsts[i] = FirstNameChar(listing.HostName(entries[i]));
    if (needed[i]) named[static_cast<unsigned char>(firsts[i])] = true;
  }
  // A name that begins beyond ASCII may begin with any character in code
  // page 437: it is named too, and when a needed one does, every name is.
  const bool all = named[0];
  named[0] = true;
  subset.clear();
  for (uint32_t i = 0; i < entries.size(); ++i)
    if (all || named[static_cast<unsigned char>(firsts[i])]) subset.push_back(i);
  NameEntries(listing, kNoPins, &subset);
  for (uint32_t i : subset) {
    if (needed[i]) continue;
    entries[i].dos = ShortName{};
    entries[i].aliasTail = 0;
  }
}
