// How the browser takes the file's text: byte for byte as code page 437, or,
// for a text written in UTF-8, one character a cell.
#pragma once

#include <cstddef>
#include <string>

// The glyph of a character that code page 437 has no code for, and of a
// byte that is no part of a UTF-8 character: code 254, a small square.
inline constexpr char kMissingGlyph = static_cast<char>(0xFE);

// Sets Utf8Text for the file just opened: true when the text in its first
// 64 KB (up to a code 26 there) is valid UTF-8 and holds a multi-byte
// character.  A character that begins inside the 64 KB is read whole, so the
// window's edge never cuts one.  The bytes are read through an untyped file
// of their own; a file that cannot be read so is taken byte for byte (no
// code left pending).
void ChooseTextForm();

// How many bytes of a line to keep: 255, or for a UTF-8 text as many as 255
// characters can take, and a byte order mark before them.
std::size_t LineKeep();

// LineText as the screen codes of its characters, at most 255: LineText
// itself for a text taken byte for byte; for UTF-8, each character as its
// code page 437 code or kMissingGlyph, in LineCells.
const std::string& LineCharacters();
