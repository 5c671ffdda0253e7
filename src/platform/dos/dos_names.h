// DOS 8.3 names for host names: valid short names, VFAT-style aliases, the
// names handed out per directory (pins), and the naming of a whole listing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A DOS name NAME.EXT in code page 437 bytes (at most 12).
struct ShortName {
  char text[12] = {};
  uint8_t len = 0;
  std::string_view view() const { return {text, len}; }
  void assign(std::string_view s);
};

// `s` with a to z upper-cased (nothing else changes case).
void UpperAscii(std::string& s);
std::string UpperedAscii(std::string_view s);

// True for a valid 8.3 name in upper case: 1 to 8 valid characters, then
// optionally one dot and 1 to 3 more.  Valid: A-Z, 0-9, codes above 127
// and $ % ' - _ @ ~ ` ! ( ) ^ # &.
bool IsShortName(std::string_view name);
// True for a byte that may stand in an upper-cased 8.3 name.
bool IsShortChar(char c);

// The highest alias tail: "~999999" leaves one basis character of the
// eight, so one first alias (basis and extension) has at most this many
// aliases in a directory.
inline constexpr unsigned kMaxAliasTail = 999999;

// The alias with tail number `n` (1 to kMaxAliasTail; empty otherwise) for a
// name in code page 437 (upper-cased, blanks and leading dots dropped,
// invalid characters as '_', the basis before the first dot cut so the tail
// fits 8, the first three characters after the last dot as the extension).
ShortName MakeAlias(std::string_view cp437Name, unsigned n);

// The names handed out for the entries of one directory: DOS name to host
// name, packed in one text (a directory's pins cost one allocation).
struct PinTable {
  std::string packed;  // records: dos length, dos, host length (2 bytes), host
  uint32_t version = 0;  // moves on with every change
  // The host name pinned to this DOS name (upper case), if any.
  bool FindDos(std::string_view dos, std::string_view& host) const;
  // The DOS name pinned to this host name, if any.
  bool FindHost(std::string_view host, std::string_view& dos) const;
  void Add(std::string_view dos, std::string_view host);
  // The bytes Add takes for one pin.
  static std::size_t RecordBytes(std::size_t dosLength, std::size_t hostLength) { return 3 + dosLength + hostLength; }
  // Points a pinned DOS name at another host name.
  void Repoint(std::string_view dos, std::string_view host);
  // Pins `dos` to `host` alone: every other pin of either goes.
  void Claim(std::string_view dos, std::string_view host);
  // Calls visit(dos, host) for each pin.
  template <typename Visit>
  void ForEach(Visit visit) const {
    std::size_t i = 0;
    while (i < packed.size()) {
      std::size_t dosLen = static_cast<unsigned char>(packed[i]);
      std::string_view dos(packed.data() + i + 1, dosLen);
      i += 1 + dosLen;
      std::size_t hostLen = static_cast<unsigned char>(packed[i]) | (static_cast<unsigned char>(packed[i + 1]) << 8);
      std::string_view host(packed.data() + i + 2, hostLen);
      i += 2 + hostLen;
      visit(dos, host);
    }
  }
};

// One entry of a directory as read from the host.
struct ListEntry {
  uint32_t nameOffset = 0;  // into Listing::names
  uint16_t nameLength = 0;
  uint8_t type = 0;         // d_type
  bool pinned = false;      // its DOS name is already in the pin table
  bool ascii = true;        // the host name is plain ASCII
  ShortName dos;
  // n when `dos` is the alias MakeAlias(host name, n) of a plain ASCII
  // host name (n at most 65535), else 0: a kept listing holds the number,
  // not the name.
  uint16_t aliasTail = 0;
};

// A directory's entries ('.' and '..' left out) and their DOS names.
struct Listing {
  std::string names;  // host names, each followed by a NUL
  std::vector<ListEntry> entries;
  std::string_view HostName(const ListEntry& e) const { return {names.data() + e.nameOffset, e.nameLength}; }
  void Add(std::string_view host, uint8_t type);
  // Adds a copy of entry `e` of `from`, named and marked as it is there.
  void AddCopy(const Listing& from, const ListEntry& e);
};

// Gives every entry its DOS name: a pinned name stays; a valid 8.3 name
// that is unique in upper case (and not pinned to another file) is shown
// upper-cased; every other name gets the lowest free alias, assigned in the
// byte order of the host names.  An entry for which no alias is left (all
// kMaxAliasTail tails of its first alias taken) gets an empty name: it is
// passed over, never shown and never matched.
void AssignNames(Listing& listing, const PinTable& pins);

// Which entries of a listing were given names: those a find whose
// pattern's extension field is `ext` may hand out (AssignNeededNames with
// MayHandOut in dos_look.h); "???" when every entry was named.
struct NamedFor {
  char ext[3] = {'?', '?', '?'};
  bool operator==(const NamedFor&) const = default;
};

// Names, with no pins, each entry of `listing` whose flag in `needed` is
// set exactly as AssignNames(listing, no pins) would; every other entry is
// left without a name (passed over).  Costs about as much as AssignNames
// only where most entries begin like a needed one.
void AssignNeededNames(Listing& listing, const std::vector<uint8_t>& needed);

// The first character of every DOS name a host name may be given (its
// short form's and each of its aliases'), or '\0' when the name's first
// byte that counts is not ASCII.
char FirstNameChar(std::string_view host);
// The extension field, three characters padded with blanks, of every DOS
// name a host name may be given, whatever its alias tail; false (and `ext`
// not filled) when a byte of that extension's part is not ASCII.
bool ExtensionField(std::string_view host, char ext[3]);
