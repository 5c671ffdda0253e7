// From a code point back to the code page 437 code whose glyph shows it.
#include <gtest/gtest.h>

#include "platform/cp437/glyphs.h"

namespace {

// Every code comes back from its own glyph (code 0, whose glyph is a blank,
// as 32), so no two codes show the same character.
TEST(Cp437CodeShowing, EveryGlyphLeadsBackToItsCode) {
  EXPECT_EQ(Cp437CodeShowing(GlyphCodePoint(0)), 32);
  for (int code = 1; code < 256; ++code)
    EXPECT_EQ(Cp437CodeShowing(GlyphCodePoint(static_cast<uint8_t>(code))), code) << "code " << code;
}

TEST(Cp437CodeShowing, SpotChecks) {
  struct Case {
    char32_t point;
    int code;
  };
  const Case cases[] = {
      {U'\0', 0},   {U'\x01', 1}, {U'\t', 9},  {U'A', 65},  {U'\x7F', 127}, {U'\u263A', 1},  {U'\u2302', 127},
      {U'é', 0x82}, {U'à', 0x85}, {U'ß', 0xE1}, {U'■', 0xFE}, {U'\u00A0', 0xFF}, {U'\u2014', -1}, {U'\u20AC', -1},
      {U'\u0080', -1}, {U'\uFFFD', -1}, {U'\U0001F600', -1}, {U'\u00E3', -1},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437CodeShowing(c.point), c.code) << "U+" << std::hex << static_cast<uint32_t>(c.point);
}

}  // namespace
