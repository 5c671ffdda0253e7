// Reading a directory's entries with getdents64: one pass, one buffer; and
// keeping a listing for the next find of the same directory.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <memory>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/dos/dos_hostdir.h"

namespace {
// The kernel's record layout for getdents64.
struct KernelDirent {
  uint64_t inode;
  int64_t offset;
  unsigned short length;
  unsigned char type;
  char name[1];
};

// The head of a kept listing.
struct KeptHeader {
  unsigned epoch;
  uint32_t pinVersion;
  uint32_t count;  // entries
  uint32_t bytes;  // of the entries after the header
  NamedFor named;  // which entries have names
};

// Flags beside an entry's d_type (at most 14) in a kept listing.
constexpr uint8_t kKeptAlias = 0x10;      // the DOS name is an alias of the host name: its tail follows
constexpr uint8_t kKeptPinned = 0x20;
constexpr uint8_t kKeptAscii = 0x40;
constexpr uint8_t kKeptDosIsHost = 0x80;  // the DOS name is the host name upper-cased
constexpr uint8_t kKeptTypeBits = 0x0F;

// An alias's tail number in a kept listing: seven bits a byte, the last
// byte's top bit clear (one byte up to 127, three at most).
char* PutTail(char* at, uint16_t tail) {
  for (; tail >= 0x80; tail = static_cast<uint16_t>(tail >> 7)) *at++ = static_cast<char>((tail & 0x7F) | 0x80);
  *at++ = static_cast<char>(tail);
  return at;
}

const char* GetTail(const char* at, uint16_t& tail) {
  unsigned value = 0;
  for (int shift = 0;; shift += 7) {
    auto byte = static_cast<unsigned char>(*at++);
    value |= static_cast<unsigned>(byte & 0x7F) << shift;
    if (!(byte & 0x80)) break;
  }
  tail = static_cast<uint16_t>(value);
  return at;
}

KeptHeader HeaderOf(const KeptListing& kept) {
  KeptHeader h;
  std::memcpy(&h, kept.bytes.get(), sizeof h);
  return h;
}

bool DosIsHostUpper(std::string_view host, std::string_view dos) {
  if (host.size() != dos.size()) return false;
  for (std::size_t i = 0; i < host.size(); ++i) {
    char c = host[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != dos[i]) return false;
  }
  return true;
}
}  // namespace

bool ReadListing(int fd, Listing& out, const std::atomic<bool>* stop) {
  alignas(8) static thread_local char buffer[64 * 1024];
  for (;;) {
    // A directory of a million entries takes seconds: Ctrl-C ends it.
    if (!stop) ConsolePoll();
    else if (stop->load(std::memory_order_relaxed)) return false;
    long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    for (long at = 0; at < n;) {
      const auto* d = reinterpret_cast<const KernelDirent*>(buffer + at);
      at += d->length;
      std::string_view name(d->name);
      if (name == "." || name == "..") continue;
      out.Add(name, d->type);
    }
  }
}

namespace {
// Packs the entries of `listing` at `only[0..count)` (every entry in turn
// when `only` is null).
KeptListing Pack(unsigned epoch, uint32_t pinVersion, const Listing& listing, const uint32_t* only, std::size_t count,
                 const NamedFor& named) {
  KeptListing kept;
  // Packed in one pass into room that fits the most an entry may take (its
  // flags, its length, its host name and a DOS name of its own), then
  // copied once into a block of the size it came to.
  static thread_local std::unique_ptr<char[]> room;
  static thread_local std::size_t roomSize = 0;
  std::size_t most = count * (3 + sizeof(ShortName::text));
  if (!only) most += listing.names.size();
  else
    for (std::size_t k = 0; k < count; ++k) most += listing.entries[only[k]].nameLength;
  if (roomSize < most) {
    roomSize = std::max(most, 2 * roomSize);
    room = std::make_unique_for_overwrite<char[]>(roomSize);
  }
  char* const start = room.get();
  char* at = start;
  for (std::size_t k = 0; k < count; ++k) {
    const ListEntry& e = listing.entries[only ? only[k] : k];
    if (e.nameLength > 255 || e.type > kKeptTypeBits) return kept;  // no host name is that long
    std::string_view host = listing.HostName(e);
    // An alias is kept as its tail, the rest of it made again from the host
    // name: half the names of a large tree are aliases, most of them with
    // tail 1.
    const bool alias = e.aliasTail != 0;
    const bool same = !alias && DosIsHostUpper(host, e.dos.view());
    uint8_t flags = static_cast<uint8_t>(e.type | (e.pinned ? kKeptPinned : 0) | (e.ascii ? kKeptAscii : 0) |
                                         (same ? kKeptDosIsHost : 0) | (alias ? kKeptAlias : 0));
    *at++ = static_cast<char>(flags);
    *at++ = static_cast<char>(e.nameLength);
    std::memcpy(at, host.data(), host.size());
    at += host.size();
    if (alias) {
      at = PutTail(at, e.aliasTail);
    } else if (!same) {
      *at++ = static_cast<char>(e.dos.len);
      std::memcpy(at, e.dos.text, e.dos.len);
      at += e.dos.len;
    }
  }
  const auto bytes = static_cast<std::size_t>(at - start);
  KeptHeader h{epoch, pinVersion, static_cast<uint32_t>(count), static_cast<uint32_t>(bytes), named};
  kept.bytes = std::make_unique_for_overwrite<char[]>(sizeof h + bytes);
  std::memcpy(kept.bytes.get(), &h, sizeof h);
  if (bytes > 0) std::memcpy(kept.bytes.get() + sizeof h, start, bytes);  // no room for an empty listing
  // The room a huge directory needed is not held for the rest of the run.
  if (roomSize > (1u << 20)) {
    room.reset();
    roomSize = 0;
  }
  return kept;
}
}  // namespace

KeptListing KeepListing(unsigned epoch, uint32_t pinVersion, const Listing& listing, const NamedFor& named) {
  return Pack(epoch, pinVersion, listing, nullptr, listing.entries.size(), named);
}

KeptListing KeepEntries(unsigned epoch, uint32_t pinVersion, const Listing& listing,
                        const std::vector<uint32_t>& only) {
  return Pack(epoch, pinVersion, listing, only.data(), only.size(), NamedFor{});
}

unsigned KeptEpoch(const KeptListing& kept) { return HeaderOf(kept).epoch; }

uint32_t KeptPinVersion(const KeptListing& kept) { return HeaderOf(kept).pinVersion; }

NamedFor KeptNamedFor(const KeptListing& kept) { return HeaderOf(kept).named; }

void UnpackListing(const KeptListing& kept, Listing& out, bool namedOnly) {
  KeptHeader h = HeaderOf(kept);
  out.entries.reserve(out.entries.size() + h.count);
  out.names.reserve(out.names.size() + h.bytes);
  const char* at = kept.bytes.get() + sizeof h;
  const char* end = at + h.bytes;
  while (at < end) {
    auto flags = static_cast<uint8_t>(at[0]);
    std::size_t length = static_cast<unsigned char>(at[1]);
    std::string_view host(at + 2, length);
    at += 2 + length;
    if (namedOnly && !(flags & (kKeptAlias | kKeptDosIsHost)) && at[0] == 0) {
      ++at;  // no DOS name
      continue;
    }
    out.Add(host, flags & kKeptTypeBits);
    ListEntry& e = out.entries.back();
    e.pinned = flags & kKeptPinned;
    e.ascii = flags & kKeptAscii;
    if (flags & kKeptAlias) {
      at = GetTail(at, e.aliasTail);
      e.dos = MakeAlias(host, e.aliasTail);
    } else if (flags & kKeptDosIsHost) {
      e.dos.assign(host);
      for (std::size_t i = 0; i < e.dos.len; ++i)
        if (e.dos.text[i] >= 'a' && e.dos.text[i] <= 'z') e.dos.text[i] = static_cast<char>(e.dos.text[i] - 'a' + 'A');
    } else {
      std::size_t dosLength = static_cast<unsigned char>(at[0]);
      e.dos.assign(std::string_view(at + 1, dosLength));
      at += 1 + dosLength;
    }
  }
}
