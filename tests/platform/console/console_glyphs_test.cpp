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

// ---- the one-cell forms for terminals without UTF-8

namespace narrow {

// Which arms a VT100 line-drawing piece has: Up, Down, Left, Right.
std::string Arms(char acs) {
  switch (acs) {
    case 'q': return "LR";
    case 'x': return "UD";
    case 'l': return "DR";
    case 'k': return "DL";
    case 'm': return "UR";
    case 'j': return "UL";
    case 't': return "UDR";
    case 'u': return "UDL";
    case 'w': return "DLR";
    case 'v': return "ULR";
    case 'n': return "UDLR";
    default: return "?";
  }
}

}  // namespace narrow

TEST(ConsoleGlyphs, NarrowFormsArePrintableAsciiAndAsciiIsItself) {
  const std::string acsCodes = "qxlkmjtuwvna0~`fgyz{},+.-";
  for (int code = 0; code < 256; ++code) {
    NarrowGlyph g = GlyphNarrow(static_cast<uint8_t>(code));
    EXPECT_TRUE(g.ascii >= 0x20 && g.ascii < 0x7F) << "code " << code;
    EXPECT_TRUE(g.acs == 0 || acsCodes.find(g.acs) != std::string::npos) << "code " << code << " acs " << g.acs;
    if (code >= 32 && code < 127) {
      EXPECT_EQ(g.ascii, static_cast<char>(code)) << "code " << code;
      EXPECT_EQ(g.acs, 0) << "code " << code;
    }
  }
}

// Every box piece is drawn by the line-drawing piece with the same arms
// (double lines as single ones), whatever its line style.
TEST(ConsoleGlyphs, BoxPiecesKeepTheirArms) {
  struct Case {
    int code;
    const char* arms;
  };
  const Case cases[] = {
      {0xB3, "UD"},  {0xB4, "UDL"}, {0xB5, "UDL"}, {0xB6, "UDL"}, {0xB7, "DL"},   {0xB8, "DL"},   {0xB9, "UDL"},
      {0xBA, "UD"},  {0xBB, "DL"},  {0xBC, "UL"},  {0xBD, "UL"},  {0xBE, "UL"},   {0xBF, "DL"},   {0xC0, "UR"},
      {0xC1, "ULR"}, {0xC2, "DLR"}, {0xC3, "UDR"}, {0xC4, "LR"},  {0xC5, "UDLR"}, {0xC6, "UDR"},  {0xC7, "UDR"},
      {0xC8, "UR"},  {0xC9, "DR"},  {0xCA, "ULR"}, {0xCB, "DLR"}, {0xCC, "UDR"},  {0xCD, "LR"},   {0xCE, "UDLR"},
      {0xCF, "ULR"}, {0xD0, "ULR"}, {0xD1, "DLR"}, {0xD2, "DLR"}, {0xD3, "UR"},   {0xD4, "UR"},   {0xD5, "DR"},
      {0xD6, "DR"},  {0xD7, "UDLR"}, {0xD8, "UDLR"}, {0xD9, "UL"}, {0xDA, "DR"},
  };
  for (const Case& c : cases) {
    NarrowGlyph g = GlyphNarrow(static_cast<uint8_t>(c.code));
    EXPECT_EQ(narrow::Arms(g.acs), c.arms) << "code " << std::hex << c.code;
    EXPECT_TRUE(g.ascii == '+' || g.ascii == '-' || g.ascii == '|' || g.ascii == '=') << "code " << std::hex << c.code;
  }
}

// Every box-drawing, block and arrow character of the table has a
// line-drawing form, so none of them falls to a letter where the terminal
// has the piece.
TEST(ConsoleGlyphs, BoxBlockAndArrowGlyphsAllHaveALineDrawingForm) {
  for (int code = 0; code < 256; ++code) {
    char32_t cp = GlyphCodePoint(static_cast<uint8_t>(code));
    bool box = cp >= 0x2500 && cp <= 0x257F, block = cp >= 0x2580 && cp <= 0x259F;
    bool arrow = cp >= 0x2190 && cp <= 0x2193;
    if (box || block || arrow) {
      EXPECT_NE(GlyphNarrow(static_cast<uint8_t>(code)).acs, 0) << "code " << code;
    }
  }
}

TEST(ConsoleGlyphs, NarrowSpotChecks) {
  struct Case {
    int code;
    char ascii;
    char acs;
  };
  const Case cases[] = {
      {0, ' ', 0},      {1, 'o', 0},     {7, '*', '~'},    {24, '^', '-'},   {25, 'v', '.'},  {26, '>', '+'},
      {27, '<', ','},   {16, '>', '+'},  {127, '^', 0},    {0x80, 'C', 0},   {0x82, 'e', 0},  {0x90, 'E', 0},
      {0x9A, 'U', 0},   {0x9C, 'L', '}'}, {0xA4, 'n', 0},  {0xA8, '?', 0},   {0xB0, '#', 'a'}, {0xB2, '#', 'a'},
      {0xC4, '-', 'q'}, {0xCD, '=', 'q'}, {0xBA, '|', 'x'}, {0xDB, '#', '0'}, {0xDF, '#', '0'}, {0xE1, 'B', 0},
      {0xE3, 'p', '{'}, {0xF1, '+', 'g'}, {0xF2, '>', 'z'}, {0xF3, '<', 'y'}, {0xF8, 'o', 'f'}, {0xFF, ' ', 0},
  };
  for (const Case& c : cases) {
    NarrowGlyph g = GlyphNarrow(static_cast<uint8_t>(c.code));
    EXPECT_EQ(g.ascii, c.ascii) << "code " << c.code;
    EXPECT_EQ(g.acs, c.acs) << "code " << c.code;
  }
}
