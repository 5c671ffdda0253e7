// Positioned writes, blank runs, blocks, lines and frames.
#include <string>

#include "platform/console.h"
#include "platform/dos.h"
#include "toolkit/bounded.h"
#include "toolkit/screen.h"
#include "toolkit/state.h"

namespace {

// A run of `count` copies of `ch`, held to the longest text.
std::string Run(uint32_t count, char ch) { return std::string(count < kMaxText ? count : kMaxText, ch); }

// One character at (col, row) through the standard output.
void PutAt(uint16_t col, uint16_t row, char ch) {
  MoveTo(col, row);
  ConWriteChar(static_cast<uint8_t>(ch));
}

// The six frame characters of one box style.
struct BoxChars {
  char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

BoxChars BoxStyle(uint16_t style) {
  switch (style) {
    case 1:
      return {'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};
    case 2:
      return {'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'};
    case 3:
      return {'\xB2', '\xB2', '\xB2', '\xB2', '\xB2', '\xB2'};
    default: {
      char ch = static_cast<char>(style & 0xFF);
      return {ch, ch, ch, ch, ch, ch};
    }
  }
}

// The horizontal character along `row` from column first to last.  The
// bounds are 16-bit values, as the frame's own arithmetic wraps at 16 bits;
// first above last draws nothing.
void HorizontalEdge(uint16_t first, uint16_t last, uint16_t row, char ch) {
  for (uint32_t col = first; col <= last; ++col) PutAt(static_cast<uint16_t>(col), row, ch);
}

void VerticalEdge(uint16_t first, uint16_t last, uint16_t col, char ch) {
  for (uint32_t row = first; row <= last; ++row) PutAt(col, static_cast<uint16_t>(row), ch);
}

}  // namespace

void WriteAt(uint16_t col, uint16_t row, uint16_t back, uint16_t fore, std::string_view text) {
  SetBack(back);
  SetFore(fore);
  MoveTo(col, row);
  TextWrite(Toolkit.ConsoleOut, Bound(text));
  IoCheck();
}

void WriteAtPadded(uint16_t col, uint16_t row, uint16_t back, uint16_t fore, std::string_view text,
                   uint16_t count) {
  SetBack(back);
  SetFore(back);
  MoveTo(col, row);
  ConWrite(Run(count, ' '));
  WriteAt(col, row, back, fore, text);
}

void ClearBlock(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t fore,
                uint16_t back) {
  SetFore(fore);
  SetBack(back);
  if (right < left || bottom < top) {
    WriteAt(left, top, 0, 15, "FORMIX 401E Invalid Coordinates ");
    return;
  }
  // Code 0, not the blank: the console shows it as an empty cell.
  const std::string line = Run(uint32_t{right} - left + 1, '\0');
  for (uint32_t row = top; row <= bottom; ++row) {
    MoveTo(left, static_cast<uint16_t>(row));
    ConWrite(line);
  }
}

void ClearLine(uint16_t col, uint16_t row, uint16_t back, uint16_t fore) {
  MoveTo(col, row);
  SetBack(back);
  SetFore(fore);
  // 79, not 80: column 80 of row 25 would scroll the screen.
  ConWrite(Run(79, ' '));
  CursorOff();
}

void DrawBox(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t back,
             uint16_t fore, uint16_t style) {
  CursorOff();
  SetBack(back);
  SetFore(fore);
  const BoxChars box = BoxStyle(style);
  PutAt(left, top, box.topLeft);
  PutAt(right, top, box.topRight);
  PutAt(left, bottom, box.bottomLeft);
  PutAt(right, bottom, box.bottomRight);
  const uint16_t firstCol = left + 1, lastCol = right - 1;
  const uint16_t firstRow = top + 1, lastRow = bottom - 1;
  HorizontalEdge(firstCol, lastCol, top, box.horizontal);
  HorizontalEdge(firstCol, lastCol, bottom, box.horizontal);
  VerticalEdge(firstRow, lastRow, left, box.vertical);
  VerticalEdge(firstRow, lastRow, right, box.vertical);
}
