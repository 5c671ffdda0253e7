// The console's screen model: the 80x25 cells, the cursor, the colours, the
// key bytes waiting and the speaker, all in `Con`.  What the terminal shows
// is derived from this by the presenter (console_term.cpp).
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/console/console_internal.h"
#include "platform/dos.h"

// Text and cursor operations change the cells in Con first and then raise Con.changes, which the
// terminal side compares with the count it last presented. Keys travel the other way: TermPollKeys
// or the push functions fill Con.keys, and ReadKeyChar drains it. A break is only a flag until
// CheckBreak, run at the start of operations such as ConWrite and KeyWaiting, ends the program. An
// open function has to come first, as the first open fills the cells.
ConsoleState Con;

namespace {

constexpr uint8_t kStartAttr = 0x07;  // light grey on black, as at start-up

void FillRow(int row, uint8_t attr) {
  for (Cell& c : Con.cells[row - 1]) c = Cell{32, attr};
}

void ScrollUp() {
  // The two ranges overlap, so this has to be memmove. The freed bottom row takes the current
  // colours, not the start-up ones.
  std::memmove(&Con.cells[0], &Con.cells[1], sizeof(Con.cells[0]) * (kScreenRows - 1));
  FillRow(kScreenRows, CurrentAttr());
}

void NextRow() {
  if (++Con.row > kScreenRows) {
    ScrollUp();
    Con.row = kScreenRows;
  }
}

// Puts a character at the cursor and moves on.
void PutCell(uint8_t ch, uint8_t attr) {
  Con.cells[Con.row - 1][Con.col - 1] = Cell{ch, attr};
  // The wrap comes at once: a character put at column 80 of row 25 scrolls the screen before
  // anything more is written.
  if (++Con.col > kScreenCols) {
    Con.col = 1;
    NextRow();
  }
}

bool IsControlCode(uint8_t ch) { return ch == 7 || ch == 8 || ch == 10 || ch == 13; }

// Puts one byte at the cursor, with the actions of the four control codes.
void PutByte(uint8_t ch) {
  switch (ch) {
    case 7:
      TermBell();
      ++Con.bells;
      return;
    case 8:
      // Backspace moves without erasing and stops at column 1; it does not climb to the row above.
      if (Con.col > 1) --Con.col;
      return;
    case 10:
      NextRow();
      return;
    case 13:
      Con.col = 1;
      return;
    default:
      break;
  }
  PutCell(ch, CurrentAttr());
}

// Ctrl-Break: once pending, the next console operation ends the program.
void CheckBreak() {
  if (!Con.breakPending) return;
  // Cleared before the program ends, so that a console operation made on the way out does not
  // start a second break.
  Con.breakPending = 0;
  Con.keys.clear();
  // PutByte and not ConWrite, which would begin with CheckBreak again.
  PutByte('^');
  PutByte('C');
  PutByte(13);
  PutByte(10);
  ++Con.changes;
  Con.endedByBreak = true;
  TermEnding();
  EndProgram(255);
}

void ResetScreen() {
  for (int r = 1; r <= kScreenRows; ++r) FillRow(r, kStartAttr);
  Con.col = Con.row = 1;
  Con.fore = 7;
  Con.back = 0;
  Con.blink = false;
  Con.shape = CursorShape::Underline;
  ++Con.changes;
}

}  // namespace

uint8_t CurrentAttr() {
  // Bit 7 is blink, bits 4-6 the background, bits 0-3 the foreground. Foreground 30 on background
  // 1 is stored as fore 14 with blink, giving 0x80 | 0x10 | 0x0E = 0x9E.
  return static_cast<uint8_t>((Con.blink ? 0x80 : 0) | (Con.back << 4) | Con.fore);
}

void ConsoleOpen(bool needScreen) {
  // A repeated open keeps the screen, cursor and colours as they are.
  if (!Con.opened) ResetScreen();
  Con.opened = true;
  DecideCountPlace(false);
  TermOpen(needScreen);
}

void ConsoleOpenHeadless() {
  if (!Con.opened) ResetScreen();
  Con.opened = true;
  DecideCountPlace(false);
  TermOpenHeadless();
}

void ConsoleOpenForTest() {
  TermCloseForTest();
  Con.keys.clear();
  Con.inputEnded = false;
  Con.breakPending = 0;
  Con.endedByBreak = false;
  Con.toneSounding = false;
  Con.bells = Con.tones = Con.lastTone = 0;
  Con.pausedMs = 0;
  Con.testMode = true;
  Con.scriptedKeys = true;
  DecideCountPlace(true);
  Con.opened = true;
  ResetScreen();
}

void ConsoleOpenHeadlessForTest(int inFd) {
  ConsoleOpenForTest();
  // Has to follow ConsoleOpenForTest, which turns scripting on; left on, an empty queue would mean
  // a break instead of a read from inFd.
  Con.scriptedKeys = false;
  TermOpenHeadlessForTest(inFd);
}

bool ConsoleHasTerminal() { return TermActive(); }

void ConsolePresent() {
  if (TermActive()) TermPresent();
}

void ConsoleRestore() {
  if (Con.count.stderrLength > 0) ConsoleEndCount();
  TermRestore();
}

void SetTextMode(int) {
  CheckBreak();
  ResetScreen();
  TermTick();
}

void ClearScreen() {
  CheckBreak();
  for (int r = 1; r <= kScreenRows; ++r) FillRow(r, CurrentAttr());
  Con.col = Con.row = 1;
  ++Con.changes;
  TermTick();
}

void MoveCursor(int col, int row) {
  CheckBreak();
  // A position off the screen is ignored whole: column 81, row 5 moves neither column nor row.
  if (col < 1 || col > kScreenCols || row < 1 || row > kScreenRows) return;
  Con.col = col;
  Con.row = row;
  ++Con.changes;
}

void SetForeColor(int color) {
  Con.fore = static_cast<uint8_t>(color & 0x0F);
  Con.blink = color > 15;
}

// Three bits only, as the fourth would land on the blink bit; 9 becomes 1.
void SetBackColor(int color) { Con.back = static_cast<uint8_t>(color & 0x07); }

// True when the text has none of the four control codes.
bool PlainText(std::string_view bytes) {
  for (char c : bytes)
    if (IsControlCode(static_cast<uint8_t>(c))) return false;
  return true;
}

void ConWrite(std::string_view bytes) {
  CheckBreak();
  // The colours stay as they are for the whole text.
  const uint8_t attr = CurrentAttr();
  // A plain text that ends before the row does (a status line, a field)
  // goes in as one run of cells.
  if (static_cast<std::size_t>(Con.col) + bytes.size() <= kScreenCols && PlainText(bytes)) {
    // From column 75, five characters fill 75-79 and leave the cursor at 80, so no wrap can arise
    // here. A sixth would fill column 80, and that text takes the loop below.
    Cell* at = &Con.cells[Con.row - 1][Con.col - 1];
    for (char c : bytes) *at++ = Cell{static_cast<uint8_t>(c), attr};
    Con.col += static_cast<int>(bytes.size());
    ++Con.changes;
    TermTick();
    return;
  }
  for (char c : bytes) {
    const auto ch = static_cast<uint8_t>(c);
    if (IsControlCode(ch)) PutByte(ch);
    else PutCell(ch, attr);
  }
  ++Con.changes;
  TermTick();
}

void ConWriteChar(uint8_t ch) { ConWrite(std::string_view(reinterpret_cast<const char*>(&ch), 1)); }

void ConWriteInt(long long value, int width) {
  std::string digits = std::to_string(value);
  // Pads on the left and never cuts: 42 in width 5 gets three spaces, while 12345 in width 3 stays
  // whole.
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), ' ');
  ConWrite(digits);
}

std::string ConReadLine() {
  std::string line;
  for (;;) {
    uint8_t ch = ReadKeyChar();
    if (ch == 0) {  // an extended key: its scan code follows, and means nothing here
      ReadKeyChar();
      continue;
    }
    if (ch == 13 || ch == 10) break;
    if (ch == 8 || ch == 127) {
      if (!line.empty()) {
        line.pop_back();
        // The space wipes the cell, and the second backspace returns the cursor to it.
        ConWrite("\b \b");
      }
      continue;
    }
    if (ch == 27) {
      while (!line.empty()) {
        line.pop_back();
        ConWrite("\b \b");
      }
      continue;
    }
    // Tested after Enter, backspace and Esc, so a full line can still be ended or corrected;
    // further characters are dropped without echo.
    if (line.size() >= 126) continue;
    line += static_cast<char>(ch);
    ConWriteChar(ch);
  }
  ConWrite("\r\n");
  return line;
}

bool KeyWaiting() {
  CheckBreak();
  if (Con.keys.empty() && !Con.scriptedKeys) {
    ConsolePresent();
    TermPollKeys(false);
    // The poll may have brought a break, which must act before the caller hears about keys.
    CheckBreak();
  }
  return !Con.keys.empty();
}

uint8_t ReadKeyChar() {
  NoteUserWait();
  CheckBreak();
  if (Con.keys.empty()) {
    if (Con.scriptedKeys) {
      ConsoleBreak();  // the end of the script acts as Ctrl-Break
    } else {
      ConsolePresent();
      while (Con.keys.empty() && !Con.breakPending) {
        TermPollKeys(true);
        if (Con.inputEnded && Con.keys.empty()) ConsoleBreak();
      }
    }
    // Above, an empty queue ends in either a key or a pending break. The break ends the program
    // here, so front() below has a key to take.
    CheckBreak();
  }
  uint8_t ch = Con.keys.front();
  Con.keys.pop_front();
  return ch;
}

// Sets the flag and no more; the screen output and the ending wait for the next CheckBreak.
void ConsoleBreak() { Con.breakPending = 1; }

void ConsoleForgetBreak() { Con.breakPending = 0; }

bool ConsoleIsForTest() { return Con.testMode; }

void ConsolePoll() {
  CheckBreak();
  TermRedrawIfAsked();
}

void ToneOn(int hz) {
  CheckBreak();
  // Only the step from silence to sound rings: tones of 440 and 880 without ToneOff between them
  // count two tones but one bell.
  if (!Con.toneSounding) {
    ConsolePresent();
    TermBell();
    ++Con.bells;
  }
  Con.toneSounding = true;
  ++Con.tones;
  Con.lastTone = hz;
}

void ToneOff() { Con.toneSounding = false; }

void Pause(int ms) {
  CheckBreak();
  Con.pausedMs += ms;
  if (Con.testMode) return;
  ConsolePresent();
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  CheckBreak();
}

void VideoBios(int interrupt, Registers& regs) {
  if (interrupt != 0x10) return;
  if ((regs.ax >> 8) == 0x01) {
    uint8_t start = static_cast<uint8_t>(regs.cx >> 8);
    if (start & 0x20)
      Con.shape = CursorShape::Hidden;
    else if ((start & 0x1F) == 0)
      Con.shape = CursorShape::Block;
    else
      Con.shape = CursorShape::Underline;
    ++Con.changes;
    regs.ax = static_cast<uint16_t>((regs.ax & 0xFF00) | 0x03);  // AL: the video mode, 80x25 colour
  }
}

void PortWrite(uint16_t, uint8_t) {}

// Both are 1-based, and keeping them within the screen is up to the caller.
Cell ScreenCell(int col, int row) { return Con.cells[row - 1][col - 1]; }

std::string ScreenRowText(int row) {
  std::string text(kScreenCols, ' ');
  for (int c = 0; c < kScreenCols; ++c) text[c] = static_cast<char>(Con.cells[row - 1][c].ch);
  return text;
}

int CursorCol() { return Con.col; }
int CursorRow() { return Con.row; }
CursorShape CursorShapeNow() { return Con.shape; }
// Undoes the split in SetForeColor: 20 is held as 4 with blink and comes back as 20.
int CurrentForeColor() { return Con.fore + (Con.blink ? 16 : 0); }
int CurrentBackColor() { return Con.back; }

// An extended key is pushed as two bytes, 0 and then its scan code, the form ConReadLine expects.
void ConsolePushKeys(std::string_view keyBytes) {
  for (char c : keyBytes) Con.keys.push_back(static_cast<uint8_t>(c));
}

void ConsolePushLine(std::string_view line) {
  ConsolePushKeys(line);
  Con.keys.push_back(13);
}

int ConsoleBellCount() { return Con.bells; }
int ConsoleToneCount() { return Con.tones; }
int ConsoleLastTone() { return Con.lastTone; }
long long ConsolePausedMs() { return Con.pausedMs; }
