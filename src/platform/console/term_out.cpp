// The presenter: the screen model shown in the terminal's top-left 80x25,
// sending only the cells that differ from what the terminal shows.
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/cp437/glyphs.h"
#include "platform/console/term_state.h"

namespace {

// One frame is composed here and written at once; a frame larger than this
// (never seen: a full redraw is a few kilobytes) goes out in parts.
char frame[64 * 1024];
size_t frameLength = 0;

void Flush() {
  WriteToTerminal(frame, frameLength);
  frameLength = 0;
}

void Append(const char* bytes, size_t length) {
  if (frameLength + length > sizeof frame) Flush();
  std::memcpy(frame + frameLength, bytes, length);
  frameLength += length;
}

template <typename Text>
void Append(const Text& text) {
  Append(text.data(), text.size());
}

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

void MoveTo(int col, int row) {
  if (Term.termCol == col && Term.termRow == row) return;
  Append(Term.caps.moveTo[(row - 1) * kScreenCols + (col - 1)]);
  Term.termCol = col;
  Term.termRow = row;
}

// Every attribute string begins with the reset, which on some terminals
// also leaves the alternate character set.
void SendAttribute(uint8_t attr) {
  Append(Term.caps.attribute[attr]);
  Term.termAttr = attr;
  Term.termAcs = Term.caps.resetEndsAcs ? 0 : -1;
}

// A character in the foreground colour of its own background cannot be
// seen in colour; without colours it is not drawn either.
bool HiddenWithoutColour(uint8_t attr) {
  return Term.caps.monochrome && (attr & 0x0F) == ((attr >> 4) & 0x07);
}

void SendGlyph(uint8_t ch) {
  if (Term.caps.utf8) {
    Append(GlyphUtf8(ch));
    return;
  }
  const TermGlyph& glyph = Term.caps.glyphs[ch];
  int acs = glyph.acs ? 1 : 0;
  if (Term.termAcs != acs) {
    Append(acs ? Term.caps.acsOn : Term.caps.acsOff);
    Term.termAcs = acs;
  }
  Append(&glyph.byte, 1);
}

void SendCell(int col, int row, Cell cell) {
  MoveTo(col, row);
  if (cell.attr != Term.termAttr) SendAttribute(cell.attr);
  SendGlyph(HiddenWithoutColour(cell.attr) ? ' ' : cell.ch);
  Term.shown[row - 1][col - 1] = cell;
  // After column 80 the terminal's cursor waits at the margin: its place is
  // not known until the next move.
  if (++Term.termCol > kScreenCols) Term.termCol = Term.termRow = 0;
}

void SendCells(bool all) {
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col) {
      Cell cell = Con.cells[row - 1][col - 1];
      Cell& seen = Term.shown[row - 1][col - 1];
      if (!all && cell.ch == seen.ch && cell.attr == seen.attr) continue;
      // On a terminal that scrolls when its last cell is written, an 80x25
      // terminal would lose its top row: that one cell is not drawn.
      if (row == kScreenRows && col == kScreenCols && Term.caps.lastCellScrolls) continue;
      SendCell(col, row, cell);
    }
}

void SendCursor() {
  CursorShape shape = Con.shape;
  if (!Term.shapeKnown || shape != Term.shownShape) {
    Append(shape == CursorShape::Hidden  ? Term.caps.cursorHidden
           : shape == CursorShape::Block ? Term.caps.cursorBlock
                                         : Term.caps.cursorUnderline);
    Term.shownShape = shape;
    Term.shapeKnown = true;
  }
  // The model's cursor may stand one past a margin for an instant when a
  // late frame interrupts a write.
  MoveTo(Clamp(Con.col, 1, kScreenCols), Clamp(Con.row, 1, kScreenRows));
}

}  // namespace

long long MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void WriteToTerminal(const char* bytes, size_t length) {
  if (Term.boundedWrites) return WriteBounded(bytes, length);
  while (length > 0) {
    ssize_t n = write(Term.outFd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone: nothing more to show
    Term.bytesSent += n;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

namespace {

bool RowHasText(const Cell (&row)[kScreenCols]) {
  for (const Cell& cell : row)
    if (cell.ch != ' ' && cell.ch != 0) return true;
  return false;
}

// The last row (1-25) of what the terminal shows that has a character in
// it; 0 when none has.
int LastShownTextRow() {
  for (int row = kScreenRows; row >= 1; --row)
    if (RowHasText(Term.shown[row - 1])) return row;
  return 0;
}

void SendBounded(std::string_view text) { WriteBounded(text.data(), text.size()); }

// On the normal screen the program's rows stay: the shell's cursor goes
// below them.
void MoveBelowShownText() {
  int last = LastShownTextRow();
  if (last == 0 || Term.termRow > last) {
    if (Term.termCol != 1) SendBounded("\r\n");
  } else if (last < kScreenRows) {
    SendBounded(Term.caps.moveTo[last * kScreenCols]);  // column 1 of the row below
  } else {
    SendBounded(Term.caps.moveTo[(kScreenRows - 1) * kScreenCols]);
    SendBounded("\r\n");
  }
  Term.termCol = 1;
  Term.termRow = 0;
}

// The cells of a row up to its last character as plain text in `out`
// (room for four bytes a cell); returns the length.
size_t PlainRowText(const Cell (&row)[kScreenCols], char* out) {
  int end = kScreenCols;
  while (end > 0 && (row[end - 1].ch == ' ' || row[end - 1].ch == 0)) --end;
  size_t length = 0;
  for (int col = 0; col < end; ++col) {
    if (Term.caps.utf8) {
      std::string_view glyph = GlyphUtf8(row[col].ch);
      std::memcpy(out + length, glyph.data(), glyph.size());
      length += glyph.size();
    } else {
      out[length++] = GlyphNarrow(row[col].ch).ascii;
    }
  }
  return length;
}

}  // namespace

void WriteGivenBack() {
  if (Con.endedByBreak) return SendBounded("^C\r\n");
  int first = 0, last = 0;
  for (int row = 1; row <= kScreenRows; ++row)
    if (RowHasText(Con.cells[row - 1])) {
      if (first == 0) first = row;
      last = row;
    }
  if (first == 0) return;
  char line[kScreenCols * 4 + 2];
  for (int row = first; row <= last; ++row) {
    size_t length = PlainRowText(Con.cells[row - 1], line);
    line[length++] = '\r';
    line[length++] = '\n';
    WriteBounded(line, length);
  }
}

void LeaveProgramScreen(bool giveBack) {
  if (!Term.shownValid) return;
  if (!Term.onAltScreen) return MoveBelowShownText();
  SendBounded(Term.caps.leaveScreen);
  Term.onAltScreen = 0;
  // The shell's own screen and cursor are back: at the start of the line
  // below the user's command.
  Term.termCol = 1;
  Term.termRow = 0;
  if (giveBack) WriteGivenBack();
}

void WriteBounded(const char* bytes, size_t length) {
  constexpr int kStallMs = 500;
  constexpr int kSmallPiece = 64;  // what a terminal that polls writable surely takes
  const bool quick = Term.quickFd >= 0;
  const int fd = quick ? Term.quickFd : Term.outFd;
  int idleTries = 0;  // interrupts and refusals since the last progress
  while (length > 0) {
    if (idleTries > 8) return;
    pollfd out{fd, POLLOUT, 0};
    int ready = poll(&out, 1, kStallMs);
    if (ready < 0 && errno == EINTR) {
      ++idleTries;
      continue;
    }
    if (ready <= 0) return;  // nothing taken for half a second: the reader is gone
    // A blocking descriptor may still wait when handed more than it has room
    // for: only small pieces go to it.
    size_t piece = quick || length < kSmallPiece ? length : kSmallPiece;
    ssize_t n = write(fd, bytes, piece);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      ++idleTries;
      continue;
    }
    if (n <= 0) return;
    idleTries = 0;
    Term.bytesSent += n;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

void PresentFrame() {
  if (!Term.active || Term.restored) return;
  uint64_t changes = Con.changes;
  bool all = !Term.shownValid || Term.resized;
  if (!all && changes == Term.presentedChanges) return;
  frameLength = 0;
  if (all) {
    Term.resized = 0;
    // The first frame (and the first after a stop) takes the alternate
    // screen, where the terminal has one: the user's screen stays as it was.
    if (!Term.onAltScreen && !Term.caps.enterScreen.empty()) {
      Append(Term.caps.enterScreen);
      Term.onAltScreen = 1;
    }
    // The line-drawing set is made ready again with every whole frame: a
    // program run while this one was stopped may have changed it.
    Append(Term.caps.acsEnable);
    Append(Term.caps.clearAll);
    Term.termAttr = -1;
    Term.termAcs = Term.caps.resetEndsAcs ? 0 : -1;
    Term.termCol = Term.termRow = 0;
    Term.shapeKnown = false;
    Term.shownValid = true;
  }
  SendCells(all);
  SendCursor();
  Flush();
  Term.presentedChanges = changes;
  Term.lastPresentMs = MonotonicMs();
}

void HoldTimer(TimerHold& hold) {
  sigset_t held;
  sigemptyset(&held);
  for (int sig : {LateFrameSignal(), SIGTSTP, SIGTTIN, SIGTTOU}) sigaddset(&held, sig);
  sigprocmask(SIG_BLOCK, &held, &hold.saved);
}

void ReleaseTimer(const TimerHold& hold) { sigprocmask(SIG_SETMASK, &hold.saved, nullptr); }
