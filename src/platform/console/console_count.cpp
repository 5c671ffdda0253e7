// The progress count of long work: digits on the screen at a place the
// caller names, or, in a run that draws nothing, a line on standard error
// that is blanked again.  Timed by the console's clock: the work asks, and
// between two showings a call costs a clock reading.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/console/term_state.h"

namespace {

constexpr long long kCountIntervalMs = 200;  // at most five showings a second

ProgressCount& Count() { return Con.count; }

// Puts the digits over the cells at the count's place; the cells under it
// are kept the first time it reaches them.
void ShowOnScreen(const char* digits, int length, int col, int row, uint8_t attr) {
  ProgressCount& count = Count();
  if (!count.onScreen || count.col != col || count.row != row) {
    count.onScreen = true;
    count.col = col;
    count.row = row;
    count.width = 0;
  }
  int room = kScreenCols - col + 1;
  if (length > room) length = room;
  if (length > kCountCells) length = kCountCells;
  Cell* cells = &Con.cells[row - 1][col - 1];
  for (; count.width < length; ++count.width) count.under[count.width] = cells[count.width];
  for (int i = 0; i < count.width; ++i)
    cells[i] = i < length ? Cell{static_cast<uint8_t>(digits[i]), attr} : count.under[i];
  ++Con.changes;
  TermTick();
}

void WriteError(const char* bytes, size_t length) {
  // A terminal that takes nothing more loses the count, nothing else.
  while (length > 0) {
    ssize_t n = write(STDERR_FILENO, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

void ShowOnStderr(std::string_view label, const char* digits, int length) {
  char line[160];
  size_t used = 0;
  line[used++] = '\r';
  size_t labelLength = label.size() < 100 ? label.size() : 100;
  std::memcpy(line + used, label.data(), labelLength);
  used += labelLength;
  std::memcpy(line + used, digits, static_cast<size_t>(length));
  used += static_cast<size_t>(length);
  WriteError(line, used);
  Count().stderrLength = static_cast<int>(used - 1);
}

}  // namespace

void DecideCountPlace(bool testConsole) {
  Count() = ProgressCount{};
  Count().stderrShows = !testConsole && isatty(STDERR_FILENO);
}

void ConsoleShowCount(long long value, const CountPlace& place) {
  ProgressCount& count = Count();
  bool onScreen = TermActive();
  if (!onScreen && !count.stderrShows) return;
  if (place.col < 1 || place.col > kScreenCols || place.row < 1 || place.row > kScreenRows) return;
  long long now = MonotonicMs();
  if (count.lastMs >= 0 && now - count.lastMs < kCountIntervalMs) return;
  count.lastMs = now;
  char digits[24];
  int length = 0;
  for (long long v = value < 0 ? 0 : value; length == 0 || v > 0; v /= 10) digits[length++] = static_cast<char>('0' + v % 10);
  for (int i = 0; i < length / 2; ++i) std::swap(digits[i], digits[length - 1 - i]);
  if (onScreen)
    ShowOnScreen(digits, length, place.col, place.row, place.attr);
  else
    ShowOnStderr(place.label, digits, length);
}

void ConsoleEndCount() {
  ProgressCount& count = Count();
  if (count.onScreen) {
    std::memcpy(&Con.cells[count.row - 1][count.col - 1], count.under, sizeof(Cell) * count.width);
    ++Con.changes;
    TermTick();
  }
  if (count.stderrLength > 0) {
    char blank[162];
    int length = count.stderrLength < 160 ? count.stderrLength : 160;
    blank[0] = '\r';
    std::memset(blank + 1, ' ', static_cast<size_t>(length));
    blank[length + 1] = '\r';
    WriteError(blank, static_cast<size_t>(length) + 2);
  }
  bool stderrShows = count.stderrShows;
  count = ProgressCount{};
  count.stderrShows = stderrShows;
}

void ConsoleErrorLine(std::string_view line) {
  ConsoleEndCount();
  WriteError(line.data(), line.size());
  WriteError("\n", 1);
}
