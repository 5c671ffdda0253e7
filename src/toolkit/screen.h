// Screen primitives: positioned writes in colours, blank runs, blocks,
// frames, cursor shapes, tone sweeps and the key event.  Each call passes its
// own position and colours (background before foreground, except in
// ClearBlock); the colours it sets stay the console's current colours.
#pragma once

#include <cstdint>
#include <string_view>

// The text at (col, row) in `fore` on `back`, through Toolkit.ConsoleOut.
// Followed by the run-time I/O check.
void WriteAt(uint16_t col, uint16_t row, uint16_t back, uint16_t fore, std::string_view text);

// `count` blanks from (col, row) in `back` on `back` (standard output), then
// the text from (col, row) in `fore` on `back` (ConsoleOut).
void WriteAtPadded(uint16_t col, uint16_t row, uint16_t back, uint16_t fore, std::string_view text,
                   uint16_t count);

// The rectangle filled with cells of code 0 in the colours.  Right < left or
// bottom < top: "FORMIX 401E Invalid Coordinates " at (left, top) in white on
// black instead, nothing blanked.
void ClearBlock(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t fore,
                uint16_t back);

// 79 blanks from (col, row); hides the cursor.
void ClearLine(uint16_t col, uint16_t row, uint16_t back, uint16_t fore);

// A frame on the rectangle's border in the style (1 single, 2 double,
// 3 shaded, other: the character of the style's low 8 bits); hides the cursor.
void DrawBox(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t back,
             uint16_t fore, uint16_t style);

// Cursor shapes through Toolkit.CursorRegs and the video BIOS's set-shape
// service; registers a routine does not load keep what the last call left.
// CursorOff: hidden (CX 2000h).
void CursorOff();
// CursorOn: an underline, CX 0607h, or 0C0Dh when AL holds 7 (monochrome).
void CursorOn();
// CursorBlock: a full block, CX 000Dh; only AH is loaded, AL is kept.
void CursorBlock();

// Rising tone sweeps: 1000..1450 Hz (six 10 ms tones), 500..860 Hz (five).
void ErrorBeep();
void EdgeBeep();

// Waits for a key.  An extended key gives keyChar 0 and its scan code; an
// ordinary key comes back alone with keyScan 0 (a key typed ahead stays for
// the next read).
void ReadKeyPair(uint8_t& keyChar, uint8_t& keyScan);

// The toolkit's colour setters: the low 8 bits to the console.
void SetFore(uint16_t color);
void SetBack(uint16_t color);

// Moves the console's cursor to the low 8 bits of (col, row); a position off
// the screen is ignored by the console.
void MoveTo(uint16_t col, uint16_t row);
