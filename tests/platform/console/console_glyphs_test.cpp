// Code page 437 as the terminal shows it.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437/glyphs.h"

namespace {

TEST(ConsoleGlyphs, SpotChecks) {
  struct Case {
    int code;
    const char* utf8;
  };
  const Case cases[] = {
      {0, " "},     {1, "☺"},     {2, "☻"},    {3, "♥"},    {7, "•"},    {8, "◘"},    {10, "◙"},
      {13, "♪"},    {26, "→"},    {27, "←"},   {31, "▼"},   {32, " "},   {65, "A"},   {126, "~"},
      {127, "⌂"},   {128, "Ç"},   {130, "é"},  {0xB0, "░"}, {0xB2, "▓"}, {0xB3, "│"}, {0xBA, "║"},
      {0xBB, "╗"},  {0xBC, "╝"},  {0xBF, "┐"}, {0xC0, "└"}, {0xC4, "─"}, {0xC8, "╚"}, {0xC9, "╔"},
      {0xCD, "═"},  {0xD9, "┘"},  {0xDA, "┌"}, {0xDB, "█"}, {0xE1, "ß"}, {0xE3, "π"}, {0xFE, "■"},
      {0xFF, "\u00A0"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(GlyphUtf8(static_cast<uint8_t>(c.code))), c.utf8) << "code " << c.code;
}

// No glyph may carry a control byte to the terminal: an Esc in a file name
// must show as ←, not act.
TEST(ConsoleGlyphs, NoGlyphHoldsAControlByte) {
  for (int code = 0; code < 256; ++code) {
    std::string_view g = GlyphUtf8(static_cast<uint8_t>(code));
    ASSERT_FALSE(g.empty()) << "code " << code;
    for (unsigned char b : g) EXPECT_TRUE(b >= 0x20 && b != 0x7F && !(b >= 0x80 && b < 0xA0 && g.size() == 1)) << "code " << code;
  }
}

TEST(ConsoleGlyphs, HighCodesComeBackFromTheirCodePoints) {
  for (int code = 128; code < 256; ++code)
    EXPECT_EQ(Cp437FromCodePoint(GlyphCodePoint(static_cast<uint8_t>(code))), code) << "code " << code;
  EXPECT_EQ(Cp437FromCodePoint(0x20AC), -1);  // euro sign
  EXPECT_EQ(Cp437FromCodePoint(0x263A), -1);  // the smiley of code 1 is not typed as 1
  EXPECT_EQ(Cp437FromCodePoint('A'), -1);
}

}  // namespace
