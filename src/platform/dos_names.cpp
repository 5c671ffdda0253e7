// Short names and aliases, and the naming of a directory's listing.
#include "platform/dos_names.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/dos_cp437.h"

// Works out DOS names for the entries of a directory listing. Listing gathers the host names in
// one text, and PinTable holds pairs of names settled beforehand. AssignNames then goes in stages:
// pinned names first, next the names that fit 8.3 once upper-cased and clash with nothing, last
// numbered aliases for the rest. The order matters, because each stage marks its names as taken
// and later ones must keep clear of them. The lookup sets hold views of the texts, so the listing
// must not grow during the pass.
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
// Expects upper-cased code page 437 text: a lower-case letter is refused, while codes from 128 up
// all pass.
bool IsShortChar(char c) {
  unsigned char b = static_cast<unsigned char>(c);
  if (b >= 128) return true;
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the terminating zero of its list, so a zero character has to be ruled out
  // separately.
  return std::strchr("$%'-_@~`!()^#&", c) != nullptr && c != 0;
}

// An open-addressing set of texts with a value each, sized once for a
// directory: no allocation per entry.
class TextIndex {
 public:
  // At least twice as many slots as keys, so a probe always meets a free slot and ends. Nothing
  // grows later: inserting more than `capacity` keys would break that. The size is a power of two
  // so that a mask can wrap the index; capacity 100 gives 256 slots.
  explicit TextIndex(std::size_t capacity) {
    std::size_t size = 16;
    while (size < capacity * 2) size <<= 1;
    slots_.assign(size, Slot{});
  }
  // The value stored for `key`, or nullptr.
  int* Find(std::string_view key) {
    for (std::size_t i = Hash(key) & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      Slot& s = slots_[i];
      if (!s.used) return nullptr;
      if (s.key == key) return &s.value;
    }
  }
  // Stores `key` with `value` unless it is there; returns its value slot.
  int& Insert(std::string_view key, int value) {
    // The slot returned stays in place for the life of the index, so callers may keep the
    // reference and count in it. An existing key keeps its old value.
    for (std::size_t i = Hash(key) & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      Slot& s = slots_[i];
      if (!s.used) {
        s = Slot{key, value, true};
        return s.value;
      }
      if (s.key == key) return s.value;
    }
  }

 private:
  struct Slot {
    // Not a copy: the text must outlive the index and stay where it is.
    std::string_view key;
    int value = 0;
    bool used = false;
  };
  static std::size_t Hash(std::string_view key) {
    std::size_t h = 1469598103934665603ull;
    for (char c : key) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
  }
  std::vector<Slot> slots_;
};

std::size_t PinCount(const PinTable& pins) {
  std::size_t n = 0;
  pins.ForEach([&](std::string_view, std::string_view) { ++n; });
  return n;
}
}  // namespace

bool IsShortName(std::string_view name) {
  std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  // A dot with nothing after it is refused. A second dot ends up in `ext` and fails the character
  // test there.
  if (dot != std::string_view::npos && ext.empty()) return false;
  for (char c : base)
    if (!IsShortChar(c)) return false;
  for (char c : ext)
    if (!IsShortChar(c)) return false;
  return true;
}

// Builds basis, tail and extension from a name already in code page 437. "My long file.text" with
// n = 1 gives MYLONG~1.TEX, with n = 10 MYLON~10.TEX.
ShortName MakeAlias(std::string_view cp437Name, unsigned n) {
  // Basis: the cleaned characters before the first dot (at most 8 needed);
  // extension: the first three after the last dot.
  char basis[8];
  std::size_t basisLen = 0;
  char ext[3];
  std::size_t extLen = 0;
  bool leading = true, afterDot = false;
  for (char c : cp437Name) {
    // Blanks and leading dots vanish, so ".profile" yields a basis and not an extension.
    if (c == ' ' || (leading && c == '.')) continue;
    leading = false;
    if (c == '.') {
      afterDot = true;
      // Each further dot starts the extension afresh, so only what follows the last one counts:
      // "a.b.c" gives A~1.C.
      extLen = 0;
      continue;
    }
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!IsShortChar(c)) c = '_';
    if (afterDot) {
      if (extLen < sizeof ext) ext[extLen++] = c;
    } else if (basisLen < sizeof basis) {
      basis[basisLen++] = c;
    }
  }
  if (basisLen == 0) basis[basisLen++] = '_';
  char tail[12];
  std::size_t tailLen = static_cast<std::size_t>(std::snprintf(tail, sizeof tail, "~%u", n));
  // Leaves room for at least one basis character within the eight.
  tailLen = std::min<std::size_t>(tailLen, 7);
  std::size_t keep = std::min(basisLen, 8 - tailLen);
  ShortName out;
  std::memcpy(out.text, basis, keep);
  std::memcpy(out.text + keep, tail, tailLen);
  out.len = static_cast<uint8_t>(keep + tailLen);
  if (extLen > 0) {
    out.text[out.len++] = '.';
    std::memcpy(out.text + out.len, ext, extLen);
    out.len = static_cast<uint8_t>(out.len + extLen);
  }
  return out;
}

bool PinTable::FindDos(std::string_view dos, std::string_view& host) const {
  bool found = false;
  ForEach([&](std::string_view d, std::string_view h) {
    // ForEach runs through all pairs, so `found` makes the first match win. Without a match `host`
    // is left as it was.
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
  // One pair is a length byte, the DOS name, two length bytes with the low one first, and the host
  // name: a length of 300 is stored as 0x2C, 0x01. The lengths must fit those fields.
  packed += static_cast<char>(dos.size());
  packed.append(dos);
  packed += static_cast<char>(host.size() & 0xFF);
  packed += static_cast<char>(host.size() >> 8);
  packed.append(host);
}

void PinTable::Repoint(std::string_view dos, std::string_view host) {
  PinTable kept;
  ForEach([&](std::string_view d, std::string_view h) {
    if (d != dos) kept.Add(d, h);
  });
  kept.Add(dos, host);
  // Replaced only now, so the loop and both arguments may still view the old text until here.
  packed = std::move(kept.packed);
}

void Listing::Add(std::string_view host, uint8_t type) {
  ListEntry e;
  // An offset and not a pointer, since `names` may move as it grows.
  e.nameOffset = static_cast<uint32_t>(names.size());
  e.nameLength = static_cast<uint16_t>(host.size());
  e.type = type;
  names.append(host);
  names += '\0';  // host names are handed to system calls as they stand
  entries.push_back(e);
}

void AssignNames(Listing& listing, const PinTable& pins) {
  std::vector<ListEntry>& entries = listing.entries;
  const std::size_t pinCount = PinCount(pins);
  TextIndex pinnedHosts(pinCount);
  TextIndex taken(entries.size() + pinCount);
  std::vector<std::string_view> pinnedDos;
  pinnedDos.reserve(pinCount);
  pins.ForEach([&](std::string_view dos, std::string_view host) {
    pinnedHosts.Insert(host, static_cast<int>(pinnedDos.size()));
    pinnedDos.push_back(dos);
    // Reserved even when the pinned host name is not in this listing, so no other entry can take
    // it.
    taken.Insert(dos, 0);
  });

  // Pinned names stay; the others get their 8.3 candidate where they have one.
  std::vector<uint32_t> needAlias;
  std::vector<uint32_t> candidates;
  TextIndex candidateCount(entries.size());
  std::string form;
  for (uint32_t i = 0; i < entries.size(); ++i) {
    ListEntry& e = entries[i];
    std::string_view host = listing.HostName(e);
    if (const int* pin = pinCount ? pinnedHosts.Find(host) : nullptr) {
      e.dos.assign(pinnedDos[static_cast<std::size_t>(*pin)]);
      e.pinned = true;
      continue;
    }
    form.clear();
    bool exact = Cp437FromHost(host, form);
    UpperAscii(form);
    if (exact && IsShortName(form)) {
      e.dos.assign(form);
      candidates.push_back(i);
    } else {
      needAlias.push_back(i);
    }
  }
  // Counted in full before any name is given out, so that "readme" and "README" both see a count
  // of 2 and neither gets the plain name.
  for (uint32_t i : candidates) ++candidateCount.Insert(entries[i].dos.view(), 0);
  for (uint32_t i : candidates) {
    std::string_view name = entries[i].dos.view();
    if (*candidateCount.Find(name) == 1 && !taken.Find(name)) {
      taken.Insert(name, 0);
    } else {
      needAlias.push_back(i);
    }
  }

  // Aliases in the byte order of the host names, each the lowest free tail.
  std::sort(needAlias.begin(), needAlias.end(), [&](uint32_t a, uint32_t b) {
    // Makes the tails depend on the names and not on the order the directory returned them:
    // "README" sorts before "readme" and gets README~1, the other README~2.
    return listing.HostName(entries[a]) < listing.HostName(entries[b]);
  });
  TextIndex nextTail(needAlias.size());
  // Sized up front, because nextTail keeps views of these strings and they must not move.
  std::vector<std::string> basisKeys(needAlias.size());
  for (std::size_t k = 0; k < needAlias.size(); ++k) {
    ListEntry& e = entries[needAlias[k]];
    form.clear();
    Cp437FromHost(listing.HostName(e), form);
    // Names that share their first alias also share the search for a tail.
    basisKeys[k] = std::string(MakeAlias(form, 1).view());
    // Later names with the same key resume at the tail last given out, find it taken and go on
    // from there, instead of trying again from 1.
    int& tail = nextTail.Insert(basisKeys[k], 1);
    for (;; ++tail) {
      ShortName alias = MakeAlias(form, static_cast<unsigned>(tail));
      // Still needed with a shared tail: a plain name, a pin or an alias from another basis may
      // already hold this text.
      if (taken.Find(alias.view())) continue;
      e.dos = alias;
      // Views the entry's own copy, as `alias` is gone after this round.
      taken.Insert(e.dos.view(), 0);
      break;
    }
  }
}
