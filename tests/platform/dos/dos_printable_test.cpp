// Outside text in messages: whatever bytes a terminal type, a drive table,
// a path or a word of the command line holds, the text printed can only show
// them, never act on the terminal.
#include <gtest/gtest.h>

#include <string>

#include "platform/dos.h"

namespace {

TEST(Printable, BytesThatCouldActOnATerminalAreShownAsCodes) {
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"xterm-256color", "xterm-256color"},
      {"", ""},
      {"\x1b]2;PWNED\x07", "\\x1B]2;PWNED\\x07"},
      {"a\tb\nc\rd\x7f", "a\\x09b\\x0Ac\\x0Dd\\x7F"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"caf\xc3\xa9 \xe2\x94\x80 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x94\x80 \xf0\x9f\x98\x80"},  // UTF-8 stays
      {"\xc2\x9b" "31m", "\\xC2\\x9B31m"},  // CSI as a C1 control in UTF-8
      {"\xc2\x85", "\\xC2\\x85"},
      {"\xc2\xa0", "\xc2\xa0"},             // the first code point past the C1 block
      {"\x9b" "31m", "\\x9B31m"},            // a lone byte that is no UTF-8
      {"\xc3", "\\xC3"},                     // cut short at the end
      {"\xc3(", "\\xC3("},                   // broken by a plain character
      {"\xc0\x9b", "\\xC0\\x9B"},            // overlong form of a C1 control
      {"\xe0\x80\x9b", "\\xE0\\x80\\x9B"},   // the same in three bytes
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},   // a surrogate
      {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(Printable(c.text), c.shown) << "text " << testing::PrintToString(c.text);
}

}  // namespace
