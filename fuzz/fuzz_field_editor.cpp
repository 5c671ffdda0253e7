// The field editor fed random key events on the headless console.  Each
// edit that ends leaves exactly one ending flag, a FieldResult no longer
// than the field, trimmed and present after Enter, Tab or Down in a required
// field, EmptyResult only where the rules allow it, and the block cursor
// on the field.  When the keys run out the program ends as on
// Ctrl-Break (255), which is fine.
//
// Input: byte 1 the width (0-80), byte 2 the column, byte 3 the row, byte 4
// upper, required and the fill text, byte 5 the length of the initial text;
// then the initial text, then the keys in ReadKeyChar form.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "toolkit/editor.h"
#include "toolkit/state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const uint16_t width = data[0] % 81;
  const uint16_t col = static_cast<uint16_t>(1 + data[1] % (81 - (width ? width : 1) + 1));
  const uint16_t row = static_cast<uint16_t>(1 + data[2] % 25);
  const uint16_t upper = data[3] & 1;
  const uint16_t required = (data[3] >> 1) % 3;
  static const char* const kFills[] = {" ", "_", ".", "ab"};
  const std::string fill = kFills[(data[3] >> 3) % 4];
  std::size_t at = 5;
  const std::size_t initialLength = std::min<std::size_t>(data[4], size - at);
  const std::string initial(reinterpret_cast<const char*>(data + at), initialLength);
  at += initialLength;
  const std::string keys(reinterpret_cast<const char*>(data + at), size - at);

  ConsoleOpenForTest();
  IoCode();
  Toolkit = ToolkitState{};
  BindConsole(Toolkit.ConsoleOut);
  TextCreate(Toolkit.ConsoleOut);
  ConsolePushKeys(keys);
  try {
    EditField(initial, fill, col, row, 0, 15, width, upper, required);
  } catch (const ProgramEnded& end) {
    FUZZ_CHECK(end.code == 255, "the edit ended the program with %d", end.code);
    return 0;
  }
  const ToolkitState& t = Toolkit;
  const int endings = t.EnterExit + t.NextExit + t.BackExit + t.EscExit;
  FUZZ_CHECK(endings == 1, "%d ending flags", endings);
  const std::string& value = t.FieldResult;
  FUZZ_CHECK(value.size() <= width, "FieldResult of %zu characters in a field of %u: %s", value.size(), width,
             fuzz::Shown(value).c_str());
  const bool trimmedEnding = t.EnterExit || t.NextExit;
  if (trimmedEnding) {
    FUZZ_CHECK(value.empty() || value.back() != ' ', "trailing blank after Enter: %s", fuzz::Shown(value).c_str());
    if (fill != " ")
      FUZZ_CHECK(value.find(fill[0]) == std::string::npos, "fill character left in %s", fuzz::Shown(value).c_str());
    const bool empty = value.empty() || value[0] == ' ' || value.substr(0, 1) == fill;
    FUZZ_CHECK(!(required == 1 && empty), "a required field ended empty: %s", fuzz::Shown(value).c_str());
    FUZZ_CHECK(t.EmptyResult == (required == 0 && empty), "EmptyResult %d for %s (required %u)", t.EmptyResult,
               fuzz::Shown(value).c_str(), required);
  } else {
    FUZZ_CHECK(!t.EmptyResult, "EmptyResult after Esc, Up or Shift-Tab");
  }
  FUZZ_CHECK(CursorShapeNow() == CursorShape::Block, "the cursor is not a block");
  // The cursor stands on a cell of the field or just after it (when that
  // column is on the screen: after column 80 the console wraps).  A line
  // feed typed into a cell is acted on by the console, as DOS does, and
  // moves the cursor down a row.
  if (col + width <= 80 && keys.find('\n') == std::string::npos)
    FUZZ_CHECK(CursorRow() == row && CursorCol() >= col && CursorCol() <= col + width,
               "cursor at %d,%d for a field at %u,%u of %u", CursorCol(), CursorRow(), col, row, width);
  return 0;
}
