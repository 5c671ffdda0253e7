// Code page 437 as the screen shows it: in Unicode, what each of the 256
// character codes of a cell looks like in a UTF-8 terminal, and the one-cell
// forms for a terminal that cannot show UTF-8.
#pragma once

#include <cstdint>
#include <string_view>

// The UTF-8 bytes that show code `ch`: box drawing and the other CP437
// graphics for 128-255, the small pictures (☺ ... ▼, ⌂) for 1-31 and 127,
// ASCII for 32-126, and a blank for 0.  Never a control byte, so no text
// written to the screen can act on the terminal.  Safe in a signal handler.
std::string_view GlyphUtf8(uint8_t ch);

// The Unicode code point shown for `ch` (0 gives a blank, U+0020).
char32_t GlyphCodePoint(uint8_t ch);

// The code 128-255 whose glyph is `cp`, for typed non-ASCII characters;
// -1 when code page 437 has no such character above 127.
int Cp437FromCodePoint(char32_t cp);

// The code whose glyph the screen shows for `cp`, over all 256 codes, for
// text shown as its characters: a code point below 128 is its own code, the
// pictures give 1 to 31 (U+263A is 1) and 127, the rest 128 to 255; -1 when
// no code shows `cp`.
int Cp437CodeShowing(char32_t cp);

// How code `ch` is drawn where the terminal cannot show UTF-8, in one cell:
// `acs` is the VT100 alternate-character-set code that draws it (a box
// piece, an arrow, a block; double lines as single ones), 0 when none fits;
// `ascii` is the nearest printable ASCII character (32-126), used where
// `acs` is 0 or the terminal lacks that piece.  Codes 32-126 are themselves.
struct NarrowGlyph {
  char ascii;
  char acs;
};
NarrowGlyph GlyphNarrow(uint8_t ch);
