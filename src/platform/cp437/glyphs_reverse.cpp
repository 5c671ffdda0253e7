// From a code point back to the code that shows it: the glyph table turned
// round once, sorted by code point, and searched by halves.
#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/cp437/glyphs.h"

namespace {

struct Shown {
  char32_t point;
  uint8_t code;
};

// Codes 1-31 and 127-255: the codes whose glyph is not their own ASCII
// character (code 0 shows a blank, which is code 32's).
constexpr int kPictureCodes = 31 + 129;

const std::array<Shown, kPictureCodes>& ShownTable() {
  static const std::array<Shown, kPictureCodes> table = [] {
    std::array<Shown, kPictureCodes> t{};
    int i = 0;
    for (int code = 1; code < 256; ++code)
      if (code < 32 || code >= 127) t[i++] = Shown{GlyphCodePoint(static_cast<uint8_t>(code)), static_cast<uint8_t>(code)};
    std::sort(t.begin(), t.end(), [](const Shown& a, const Shown& b) { return a.point < b.point; });
    return t;
  }();
  return table;
}

}  // namespace

int Cp437CodeShowing(char32_t cp) {
  if (cp < 128) return static_cast<int>(cp);
  const auto& table = ShownTable();
  const auto it = std::lower_bound(table.begin(), table.end(), cp, [](const Shown& s, char32_t p) { return s.point < p; });
  return (it != table.end() && it->point == cp) ? it->code : -1;
}
