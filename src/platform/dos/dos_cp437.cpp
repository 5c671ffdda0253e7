// Code page 437 <-> UTF-8 for names, from the screen's glyph table (codes
// 128-255 are the same characters in both).
#include "platform/dos/dos_cp437.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/cp437/glyphs.h"

namespace {
// Pairs a Unicode code point with its code page 437 byte. ReverseTable sorts 128 of these by
// `point` on first use, which the binary search in CodeFor depends on; 16 bits are enough because
// code page 437's characters all lie below U+10000.
struct Reverse {
  uint16_t point;
  uint8_t code;
};

// Code points sorted, for the way back.
const std::array<Reverse, 128>& ReverseTable() {
  static const std::array<Reverse, 128> table = [] {
    std::array<Reverse, 128> t{};
    for (int i = 0; i < 128; ++i)
      t[i] = Reverse{static_cast<uint16_t>(GlyphCodePoint(static_cast<uint8_t>(128 + i))), static_cast<uint8_t>(128 + i)};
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
  return (it != table.end() && it->point == point) ? it->code : 0;
}

// Decodes one UTF-8 sequence at `s`; returns its length, 0 when invalid.
std::size_t DecodeOne(std::string_view s, uint32_t& point) {
  unsigned char b0 = static_cast<unsigned char>(s[0]);
  std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || len > s.size()) return 0;
  if (len == 1) {
    point = b0;
    return 1;
  }
  // Keeps the payload bits of the lead byte: for é (C3 A9) the mask is 0x1F, leaving 3, and the
  // next byte makes it 0xE9.
  point = b0 & (0x7F >> len);
  for (std::size_t i = 1; i < len; ++i) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    point = (point << 6) | (b & 0x3F);
  }
  static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, surrogates and values past Unicode's end: C0 AF would decode to 0x2F,
  // below the two-byte minimum of 0x80.
  if (point < kMin[len] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return len;
}

// Has no four-byte form, so `point` must stay below U+10000, as code page 437's characters do.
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

// Appends to `out` without clearing it. The result is false once any character had to be replaced
// by '_'; an underscore already in the name does not count.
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
      // A valid character without a code is passed over whole, so the three bytes of a Chinese
      // character give one '_'; an invalid byte is skipped alone and decoding resumes at the next.
      host.remove_prefix(len ? len : 1);
      continue;
    }
    out += static_cast<char>(code);
    host.remove_prefix(len);
  }
  return exact;
}

std::string HostFromCp437(std::string_view dos) {
  std::string out;
  out.reserve(dos.size());
  for (char c : dos) {
    unsigned char b = static_cast<unsigned char>(c);
    // Bytes below 128 bypass the glyph table, which would turn control codes into pictures such as
    // ☺.
    AppendUtf8(out, b < 0x80 ? b : GlyphCodePoint(b));
  }
  return out;
}
