// Code page 437 <-> UTF-8 for names.
#include "platform/dos_cp437.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {
// Unicode code points of codes 128 to 255.
constexpr uint16_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// One row of the way back from a code point to its code. Sorting moves the rows, so each one
// carries its code with it.
struct Reverse {
  uint16_t point;
  uint8_t code;
};

// Code points sorted, for the way back.
const std::array<Reverse, 128>& ReverseTable() {
  // Built on the first call and kept. kHigh runs in code order, not in code point order, so it
  // must be sorted before CodeFor can search it by halves.
  static const std::array<Reverse, 128> table = [] {
    std::array<Reverse, 128> t{};
    for (int i = 0; i < 128; ++i) t[i] = Reverse{kHigh[i], static_cast<uint8_t>(128 + i)};
    std::sort(t.begin(), t.end(), [](const Reverse& a, const Reverse& b) { return a.point < b.point; });
    return t;
  }();
  return table;
}

// The code for a code point, 0 when code page 437 has none.
uint8_t CodeFor(uint32_t point) {
  if (point < 128) return static_cast<uint8_t>(point);
  const auto& table = ReverseTable();
  auto it = std::lower_bound(table.begin(), table.end(), point,
                             [](const Reverse& r, uint32_t p) { return r.point < p; });
  // lower_bound gives the first point not below the one sought, which may be a different one, so
  // equality is checked. For U+00E9 the row holds code 130; a point between two rows gives 0.
  return (it != table.end() && it->point == point) ? it->code : 0;
}

// Decodes one UTF-8 sequence at `s`; returns its length, 0 when invalid.
std::size_t DecodeOne(std::string_view s, uint32_t& point) {
  // The caller must pass at least one byte.
  unsigned char b0 = static_cast<unsigned char>(s[0]);
  // The lead byte's top bits give the length. A continuation byte (0x80 to 0xBF) or 0xF8 and above
  // gives 0, as does a sequence cut off by the end of the text.
  std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || len > s.size()) return 0;
  if (len == 1) {
    point = b0;
    return 1;
  }
  // Keeps the lead byte's payload: five bits for length 2, four for 3, three for 4. C3 A9 starts
  // with 3, then becomes (3 << 6) | 0x29 = 0xE9.
  point = b0 & (0x7F >> len);
  for (std::size_t i = 1; i < len; ++i) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    point = (point << 6) | (b & 0x3F);
  }
  static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses a point written in more bytes than it needs (C0 AF would be a second spelling of '/'),
  // one past the Unicode range and the surrogates.
  if (point < kMin[len] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return len;
}

// Writes three bytes at most, enough for the 16-bit points of kHigh: 0x20A7 becomes E2 82 A7.
void AppendUtf8(std::string& out, uint32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}
}  // namespace

// Appends to `out` without clearing it. False means that at least one '_' stands in for something,
// so the result no longer identifies the host name.
bool Cp437FromHost(std::string_view host, std::string& out) {
  bool exact = true;
  // Most names are plain ASCII: taken whole.
  std::size_t ascii = 0;
  while (ascii < host.size() && static_cast<unsigned char>(host[ascii]) < 0x80) ++ascii;
  out.append(host.substr(0, ascii));
  host.remove_prefix(ascii);
  while (!host.empty()) {
    unsigned char b = static_cast<unsigned char>(host[0]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      host.remove_prefix(1);
      continue;
    }
    uint32_t point = 0;
    std::size_t len = DecodeOne(host, point);
    uint8_t code = len ? CodeFor(point) : 0;
    if (code == 0) {
      out += '_';
      exact = false;
      // A valid character without a code is passed over whole and leaves one '_'. An invalid
      // sequence gives up only its first byte, so decoding can pick up again at the next one.
      host.remove_prefix(len ? len : 1);
      continue;
    }
    out += static_cast<char>(code);
    host.remove_prefix(len);
  }
  return exact;
}

// Undoes an exact conversion; a '_' put in by Cp437FromHost stays a '_'.
std::string HostFromCp437(std::string_view dos) {
  std::string out;
  out.reserve(dos.size());
  for (char c : dos) {
    unsigned char b = static_cast<unsigned char>(c);
    AppendUtf8(out, b < 0x80 ? b : kHigh[b - 128]);
  }
  return out;
}
