// FoundEntry texts and the report line.
#include "tree/entry_format.h"

#include <algorithm>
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

// Decimal digits grouped by "," in threes from the right.
std::string GroupDigits(int64_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Two decimal digits, a leading zero below 10.
void AppendTwoDigits(std::string& out, int value) {
  out += static_cast<char>('0' + (value / 10) % 10);
  out += static_cast<char>('0' + value % 10);
}

// `text` right-justified in `width` (never cut), appended to `out`.
void AppendRight(std::string& out, std::string_view text, std::size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out += text;
}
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
  entry.Date.clear();
  AppendTwoDigits(entry.Date, stamp.month);
  entry.Date += '-';
  AppendTwoDigits(entry.Date, stamp.day);
  entry.Date += '-';
  AppendTwoDigits(entry.Date, stamp.year % 100);
  entry.Time.clear();
  AppendTwoDigits(entry.Time, stamp.hour);
  entry.Time += ':';
  AppendTwoDigits(entry.Time, stamp.minute);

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
  std::string line;
  line.reserve(74 + (entry.Dir.size() > 26 ? entry.Dir.size() - 26 : 0));
  AppendRight(line, entry.Dir, 26);
  line += "   ";
  line += entry.Name;
  line += '.';
  AppendRight(line, entry.Ext, 3);
  line += "   ";
  AppendRight(line, entry.Size, 12);
  line += "   ";
  AppendRight(line, entry.Date, 8);
  line += "  ";
  AppendRight(line, entry.Time, 5);
  return line;
}
