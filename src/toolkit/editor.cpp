// The field editor: an overwrite editor over a row of cells.  Typing replaces
// the cell under the cursor, Backspace blanks the cell to its left without
// closing up, and the arrows move within the field.
#include "toolkit/editor.h"

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/text_codes.h"
#include "toolkit/bounded.h"
#include "toolkit/error_line.h"
#include "toolkit/screen.h"
#include "toolkit/state.h"
#include "toolkit/text.h"

namespace {

constexpr int kEmptyCell = -1;  // a cell that never held a character


enum class Ending { None, Enter, Next, Back, Esc };

// One edit in progress.
struct Field {
  uint16_t col = 1;
  uint16_t row = 1;
  uint16_t width = 0;
  bool upper = false;
  std::vector<int> cells;  // cell i + 1: a character code or kEmptyCell
  uint32_t p = 1;          // cursor cell, from 1; width + 1 after the last cell
};

// The screen column of cell `cell`.
void MoveToCell(const Field& field, uint32_t cell) {
  MoveTo(static_cast<uint16_t>(field.col + cell - 1), field.row);
}

// Draws the field afresh from the initial text: colours, flags, blank cells,
// the block cursor and the text, with the cursor on the first cell.
void StartEdit(Field& field, std::string_view initial, uint16_t back, uint16_t fore) {
  SetFore(fore);
  SetBack(back);
  Toolkit.EmptyResult = Toolkit.EscExit = Toolkit.BackExit = Toolkit.NextExit = Toolkit.EnterExit = false;
  field.p = 1;
  for (uint32_t cell = 1; cell <= field.width; ++cell) {
    MoveToCell(field, cell);
    ConWriteChar(' ');
  }
  field.cells.assign(field.width, kEmptyCell);
  for (std::size_t i = 0; i < initial.size() && i < field.cells.size(); ++i)
    field.cells[i] = static_cast<uint8_t>(initial[i]);
  CursorOn();
  CursorBlock();
  // The whole text is shown, even past the field's end; only its first
  // `width` characters became cells.
  MoveToCell(field, 1);
  ConWrite(initial);
  MoveToCell(field, 1);
  Toolkit.FieldResult.clear();
}

// "#" and the code in decimal, as the refused texts list their keys.
std::string RefusalEntry(uint8_t code) {
  std::string entry = "#";
  entry += std::to_string(code);
  return entry;
}

// Sets KeyRefused for a key listed in the refused texts, when the check is
// on.  A plain substring search: "#65" also lists the code 6.
void CheckRefused(uint8_t keyChar, uint8_t keyScan) {
  if (!Toolkit.RefusalOn) return;
  Toolkit.KeyRefused = Toolkit.RefusedChars.find(RefusalEntry(keyChar)) != std::string::npos ||
                       Toolkit.RefusedScans.find(RefusalEntry(keyScan)) != std::string::npos;
}

void Backspace(Field& field) {
  if (field.p == 1) {
    EdgeBeep();
    return;
  }
  MoveToCell(field, field.p - 1);
  ConWriteChar(' ');
  field.cells[field.p - 2] = ' ';
  --field.p;
  MoveToCell(field, field.p);
}

void Left(Field& field) {
  if (field.p == 1) {
    EdgeBeep();
    return;
  }
  MoveToCell(field, field.p - 1);
  --field.p;
}

void Right(Field& field) {
  if (field.p >= field.width) {
    EdgeBeep();
    return;
  }
  int& cell = field.cells[field.p - 1];
  if (cell == kEmptyCell) cell = ' ';
  MoveToCell(field, field.p + 1);
  ++field.p;
}

void Type(Field& field, uint8_t ch) {
  if (Toolkit.KeyRefused || field.p > field.width) {
    Toolkit.KeyRefused = false;
    EdgeBeep();
    return;
  }
  if (field.upper && ch >= 'a' && ch <= 'z') ch = static_cast<uint8_t>(ch - 'a' + 'A');
  MoveToCell(field, field.p);
  ConWriteChar(ch);
  field.cells[field.p - 1] = ch;
  ++field.p;
}

// Acts on one key event; returns the ending it makes, or Ending::None.
Ending ActOnKey(Field& field, uint8_t keyChar, uint8_t keyScan) {
  const bool extended = keyChar == 0;
  if (keyChar == kKeyBackspace) {
    Backspace(field);
  } else if (extended && keyScan == kScanLeft) {
    Left(field);
  } else if (extended && keyScan == kScanRight) {
    Right(field);
  } else if (keyChar == kKeyTab || (extended && keyScan == kScanDown)) {
    return Ending::Next;
  } else if (extended && (keyScan == kScanShiftTab || keyScan == kScanUp)) {
    return Ending::Back;
  } else if (keyChar == kKeyEsc) {
    return Ending::Esc;
  } else if (keyChar == kKeyEnter) {
    return Ending::Enter;
  } else {
    Type(field, keyChar);  // an extended key outside the table types code 0
  }
  return Ending::None;
}

// Reads keys until one ends the edit.
Ending KeyLoop(Field& field) {
  for (;;) {
    uint8_t keyChar = 0, keyScan = 0;
    ReadKeyPair(keyChar, keyScan);
    CheckRefused(keyChar, keyScan);
    const Ending ending = ActOnKey(field, keyChar, keyScan);
    if (ending != Ending::None) return ending;
  }
}

// The cells in order: an empty cell adds nothing, a blank cell a blank.
std::string JoinedCells(const Field& field) {
  std::string joined;
  for (int cell : field.cells)
    if (cell != kEmptyCell) joined += static_cast<char>(cell);
  return Bound(joined);
}

void SetEndingFlag(Ending ending) {
  Toolkit.EnterExit = ending == Ending::Enter;
  Toolkit.NextExit = ending == Ending::Next;
  Toolkit.BackExit = ending == Ending::Back;
  Toolkit.EscExit = ending == Ending::Esc;
}

// Empty: nothing, a leading blank, or a first character that is the whole
// fill text.
bool IsEmptyValue(const std::string& value, std::string_view fill) {
  return value.empty() || value[0] == ' ' || std::string_view(value).substr(0, 1) == fill;
}

// The required-entry message on row 25 until a key is pressed; then row 25
// is blanked again.
void ShowRequired(uint16_t back, uint16_t fore) {
  ShowErrorLine(400, 2, 25, back, fore, 1);
  uint8_t keyChar = 0, keyScan = 0;
  ReadKeyPair(keyChar, keyScan);
  ClearLine(1, 25, 0, 0);
}

}  // namespace

void EditField(std::string_view initial, std::string_view fill, uint16_t col, uint16_t row, uint16_t back,
               uint16_t fore, uint16_t width, uint16_t upper, uint16_t required) {
  const std::string start = Bound(initial);
  Field field;
  field.col = col;
  field.row = row;
  field.width = width;
  field.upper = upper != 0;
  for (;;) {
    StartEdit(field, start, back, fore);
    const Ending ending = KeyLoop(field);
    SetEndingFlag(ending);
    const std::string joined = JoinedCells(field);
    Toolkit.FieldResult = joined;
    if (ending == Ending::Back || ending == Ending::Esc) return;  // the raw cells, untested
    TrimTrailing(joined, fill);
    if (!IsEmptyValue(Toolkit.FieldResult, fill)) return;
    if (required == 1) {
      ShowRequired(back, fore);  // what was typed is lost: the edit starts over
      continue;
    }
    if (required == 0) Toolkit.EmptyResult = true;
    return;
  }
}
