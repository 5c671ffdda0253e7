// FoundEntry texts and the report line.
#include "tree/entry_format.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace {
constexpr int64_t kPlainDigitsLimit = 999999999999;  // the most that fits 12 columns
constexpr int64_t kMostGroupedUnits = 999999999;      // "999,999,999" and a suffix: 12 columns

// Whole units for sizes beyond plain digits, the smallest first: the first
// whose count of units fits nine digits gives the text.  INT64_MAX is
// 9,223,372 terabytes, so the last always fits.
struct SizeUnit {
  int64_t bytes;
  char suffix;
};
constexpr SizeUnit kSizeUnits[] = {
    {1000000, 'M'},
    {1000000000, 'G'},
    {1000000000000, 'T'},
};

// Decimal digits grouped by "," in threes from the right, written from the
// last digit back into a buffer that holds any int64_t (19 digits, 6 commas).
std::string GroupDigits(int64_t n) {
  char buffer[32];
  char* at = buffer + sizeof buffer;
  uint64_t rest = static_cast<uint64_t>(n < 0 ? 0 : n);
  int inGroup = 0;
  do {
    if (inGroup == 3) {
      *--at = ',';
      inGroup = 0;
    }
    *--at = static_cast<char>('0' + rest % 10);
    rest /= 10;
    ++inGroup;
  } while (rest > 0);
  return std::string(at, static_cast<std::size_t>(buffer + sizeof buffer - at));
}

// Two decimal digits of `value` (a leading zero below 10) at `at`.
void PutTwoDigits(char* at, int value) {
  at[0] = static_cast<char>('0' + (value / 10) % 10);
  at[1] = static_cast<char>('0' + value % 10);
}

// `text` right-justified in `width` (never cut), written at `at`; returns
// the end of what was written.
char* PutRight(char* at, std::string_view text, std::size_t width) {
  if (text.size() < width) {
    std::memset(at, ' ', width - text.size());
    at += width - text.size();
  }
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

char* Put(char* at, std::string_view text) { return PutRight(at, text, 0); }

// The width `text` takes right-justified in `width`.
std::size_t RightWidth(std::string_view text, std::size_t width) { return std::max(text.size(), width); }
}  // namespace

std::string FormatSize(int64_t n) {
  if (n < 1000000000) return GroupDigits(n);
  if (n <= kPlainDigitsLimit) return std::to_string(n);
  for (const SizeUnit& unit : kSizeUnits)
    if (n / unit.bytes <= kMostGroupedUnits) return GroupDigits(n / unit.bytes) + unit.suffix;
  const SizeUnit& largest = kSizeUnits[std::size(kSizeUnits) - 1];
  return GroupDigits(n / largest.bytes) + largest.suffix;
}

void FormatEntry(std::string_view dir, const DirEntryRec& rec, FoundEntry& entry) {
  DateTime stamp;
  UnpackDateTime(rec.time, stamp);
  char date[8] = {0, 0, '-', 0, 0, '-', 0, 0};
  PutTwoDigits(date, stamp.month);
  PutTwoDigits(date + 3, stamp.day);
  PutTwoDigits(date + 6, stamp.year % 100);
  entry.Date.assign(date, sizeof date);
  char time[5] = {0, 0, ':', 0, 0};
  PutTwoDigits(time, stamp.hour);
  PutTwoDigits(time + 3, stamp.minute);
  entry.Time.assign(time, sizeof time);

  entry.Size = FormatSize(rec.size);

  std::string_view name = rec.name;
  std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) {
    entry.Name.assign(name.substr(0, 8));
    entry.Ext = "   ";
  } else {
    entry.Name.assign(name.substr(0, std::min<std::size_t>(dot, 8)));
    entry.Ext.assign(name.substr(dot + 1, 3));
  }
  entry.Name.resize(8, ' ');
  entry.Dir.assign(dir);
}

std::string ReportLine(const FoundEntry& entry) {
  // The line's length first, then every field written in place: one
  // allocation and no growth check per field.
  const std::size_t size = RightWidth(entry.Dir, 26) + 3 + entry.Name.size() + 1 + RightWidth(entry.Ext, 3) + 3 +
                           RightWidth(entry.Size, 12) + 3 + RightWidth(entry.Date, 8) + 2 + RightWidth(entry.Time, 5);
  std::string line(size, ' ');
  char* at = line.data();
  at = PutRight(at, entry.Dir, 26);
  at = Put(at, "   ");
  at = Put(at, entry.Name);
  at = Put(at, ".");
  at = PutRight(at, entry.Ext, 3);
  at = Put(at, "   ");
  at = PutRight(at, entry.Size, 12);
  at = Put(at, "   ");
  at = PutRight(at, entry.Date, 8);
  at = Put(at, "  ");
  PutRight(at, entry.Time, 5);
  return line;
}
