// UTF-8 text as screen codes: one code a character, the missing glyph for
// what code page 437 lacks and for every byte of no valid sequence.
#include <gtest/gtest.h>

#include <string>

#include "platform/dos.h"

namespace {

TEST(Utf8SequenceAt, LengthsAndCodePoints) {
  struct Case {
    std::string bytes;
    std::size_t length;
    char32_t point;  // when length > 0
  };
  const Case cases[] = {
      {"A", 1, U'A'},
      {"\x01", 1, 1},
      {"\xC3\xA9x", 2, U'é'},
      {"\xE2\x80\x94", 3, U'\u2014'},
      {"\xF0\x9F\x98\x80", 4, U'\U0001F600'},
      {"\xEF\xBB\xBF", 3, U'\uFEFF'},
      {"", 0, 0},
      {"\x80", 0, 0},              // a continuation byte alone
      {"\xC3", 0, 0},              // cut short by the end
      {"\xE2\x80", 0, 0},          // cut short by the end
      {"\xC3x", 0, 0},             // not followed by a continuation byte
      {"\xC0\xAF", 0, 0},          // overlong '/'
      {"\xE0\x80\xAF", 0, 0},      // overlong '/'
      {"\xED\xA0\x80", 0, 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0, 0},  // past U+10FFFF
      {"\xFF", 0, 0},
  };
  for (const Case& c : cases) {
    char32_t point = 0;
    const std::size_t length = Utf8SequenceAt(c.bytes, point);
    EXPECT_EQ(length, c.length) << testing::PrintToString(c.bytes);
    if (c.length > 0) {
      EXPECT_EQ(point, c.point) << testing::PrintToString(c.bytes);
    }
  }
}

TEST(Cp437FromUtf8Text, OneCodeACharacter) {
  struct Case {
    std::string text;
    std::size_t limit;
    std::string cells;
  };
  const Case cases[] = {
      {"caf\xC3\xA9 d\xC3\xA9j\xC3\xA0", 80, "caf\x82 d\x82j\x85"},
      {"a\xE2\x80\x94" "b", 80, "a#b"},                       // an em dash: no code shows it
      {"\xE2\x98\xBA\x01\xE2\x8C\x82\x7F", 80, "\x01\x01\x7F\x7F"},  // pictures and the codes they show
      // The pictures of the codes the console acts on (bullet, inverse
      // bullet, inverse circle, note) are missing; the codes themselves stay.
      {"\xE2\x80\xA2\xE2\x97\x98\xE2\x97\x99\xE2\x99\xAA\xE2\x98\xBC" "\a\b", 80, "####\x0F\a\b"},
      {"\xE2\x94\x80\xE2\x95\x90\xE2\x96\x88", 80, "\xC4\xCD\xDB"},  // box pieces and a block
      {"x\xFFy\xC3", 80, "x#y#"},                             // bytes of no valid sequence
      {"\xE2\x80", 80, "##"},                                 // a cut sequence: each byte
      {"\xEF\xBB\xBFtext", 80, "text"},                       // the byte order mark takes no cell
      {"\xF0\x9F\x98\x80!", 80, "#!"},                        // beyond the Basic Multilingual Plane
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\x82\x82"},            // no more than the limit
      {"", 80, ""},
  };
  for (const Case& c : cases) {
    std::string cells;
    Cp437FromUtf8Text(c.text, cells, c.limit, '#');
    EXPECT_EQ(cells, c.cells) << testing::PrintToString(c.text);
  }
  std::string cells = "ab";
  Cp437FromUtf8Text("\xC3\xA9xyz", cells, 4, '#');
  EXPECT_EQ(cells, "ab\x82x") << "appended, the limit counting what was there";
}

}  // namespace
