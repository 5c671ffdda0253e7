// Formatting of a match: the size text, the FoundEntry fields and the report line.
#include "tree/entry_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(FormatSize, GroupsDigitsInThrees) {
  struct Case {
    int64_t n;
    const char* text;
  };
  const Case cases[] = {
      {1, "1"},
      {999, "999"},
      {1000, "1,000"},
      {9999, "9,999"},
      {10000, "10,000"},
      {99999, "99,999"},
      {100000, "100,000"},
      {999999, "999,999"},
      {1000000, "1,000,000"},
      {12345678, "12,345,678"},
      {999999999, "999,999,999"},
      // Ten digits and more: plain digits while they fit 12 columns.
      {1000000000, "1000000000"},
      {5368709120, "5368709120"},
      {999999999999, "999999999999"},
      // Beyond: whole megabytes (10^6 bytes), grouped, with "M", while
      // they fit 12 columns; then whole gigabytes, then terabytes.
      {1000000000000, "1,000,000M"},
      {999999999999999, "999,999,999M"},
      {1000000000000000, "1,000,000G"},
      {1125899906842624, "1,125,899G"},  // 1 PiB
      {1234567890123456, "1,234,567G"},
      {999999999999999999, "999,999,999G"},
      {1000000000000000000, "1,000,000T"},
      {INT64_MAX, "9,223,372T"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatSize(c.n), c.text) << "n = " << c.n;
}

// Every size of the 64-bit range fits the 12 columns of the report line and
// the results row: each power of two and of ten, and the size one below.
TEST(FormatSize, FitsTwelveColumnsForEverySize) {
  std::vector<int64_t> sizes = {INT64_MAX};
  for (int bit = 0; bit < 63; ++bit) sizes.push_back(int64_t{1} << bit);
  for (int64_t ten = 10; ten <= INT64_MAX / 10; ten *= 10) sizes.push_back(ten);
  for (std::size_t i = 0, n = sizes.size(); i < n; ++i)
    if (sizes[i] > 1) sizes.push_back(sizes[i] - 1);
  for (int64_t n : sizes) {
    const std::string text = FormatSize(n);
    EXPECT_LE(text.size(), 12u) << "n = " << n << " gives " << text;
    EXPECT_NE(text[0], ',') << "n = " << n << " gives " << text;
  }
}

// A packed DOS date-time: date in the high 16 bits, time in the low 16.
uint32_t Packed(int year, int month, int day, int hour, int minute) {
  uint32_t date = static_cast<uint32_t>(((year - 1980) << 9) | (month << 5) | day);
  uint32_t time = static_cast<uint32_t>((hour << 11) | (minute << 5));
  return (date << 16) | time;
}

TEST(FormatEntry, FillsEveryField) {
  struct Case {
    const char* name;
    int64_t size;
    uint32_t time;
    const char* entryName;
    const char* ext;
    const char* sizeText;
    const char* date;
    const char* clock;
  };
  const Case cases[] = {
      {"COMMAND.COM", 25307, Packed(1987, 3, 17, 12, 0), "COMMAND ", "COM", "25,307", "03-17-87", "12:00"},
      {"READ.ME", 1, Packed(2001, 1, 5, 7, 3), "READ    ", "ME", "1", "01-05-01", "07:03"},
      {"README", 1000, Packed(2005, 12, 31, 23, 59), "README  ", "   ", "1,000", "12-31-05", "23:59"},
      {"AUTOEXEC.BAT", 999999999, Packed(2107, 11, 9, 0, 10), "AUTOEXEC", "BAT", "999,999,999", "11-09-07", "00:10"},
      {"X.A", 42, 0, "X       ", "A", "42", "00-00-80", "00:00"},
      // The split is at the first ".": at most 3 after it, at most 8 before.
      {"A.B.C", 7, Packed(1999, 6, 1, 9, 5), "A       ", "B.C", "7", "06-01-99", "09:05"},
      {"LONGER_NAME", 7, 0, "LONGER_N", "   ", "7", "00-00-80", "00:00"},
  };
  for (const Case& c : cases) {
    DirEntryRec rec;
    rec.name = c.name;
    rec.size = c.size;
    rec.time = c.time;
    FoundEntry entry;
    FormatEntry("C:\\DOS", rec, entry);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(entry.Dir, "C:\\DOS");
    EXPECT_EQ(entry.Name, c.entryName);
    EXPECT_EQ(entry.Ext, c.ext);
    EXPECT_EQ(entry.Size, c.sizeText);
    EXPECT_EQ(entry.Date, c.date);
    EXPECT_EQ(entry.Time, c.clock);
  }
}

FoundEntry Entry(const std::string& dir, const std::string& name, const std::string& ext, const std::string& size) {
  FoundEntry entry;
  entry.Dir = dir;
  entry.Name = name;
  entry.Ext = ext;
  entry.Size = size;
  entry.Date = "03-17-87";
  entry.Time = "12:00";
  return entry;
}

TEST(ReportLine, FixedColumns) {
  const std::string tail = "   03-17-87  12:00";
  struct Case {
    FoundEntry entry;
    std::string line;
  };
  const Case cases[] = {
      {Entry("C:\\DOS", "COMMAND ", "COM", "25,307"),
       std::string(20, ' ') + "C:\\DOS" + "   " + "COMMAND " + "." + "COM" + std::string(9, ' ') + "25,307" + tail},
      {Entry("C:\\", "READ    ", "ME", "1"),
       std::string(23, ' ') + "C:\\" + "   " + "READ    . ME" + "   " + std::string(11, ' ') + "1" + tail},
      {Entry("C:\\", "README  ", "   ", "999,999,999"),
       std::string(23, ' ') + "C:\\" + "   " + "README  .   " + "   " + " 999,999,999" + tail},
      // Exactly 26 characters of Dir fill columns 1 to 26.
      {Entry("C:\\" + std::string(23, 'D'), "A       ", "B", "1,000"),
       "C:\\" + std::string(23, 'D') + "   " + "A       .  B" + "   " + "       1,000" + tail},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReportLine(c.entry), c.line) << "Dir " << c.entry.Dir;
    EXPECT_EQ(ReportLine(c.entry).size(), 74u) << "Dir " << c.entry.Dir;
  }
}

TEST(ReportLine, LongDirectoryShiftsTheLine) {
  std::string dir = "C:\\" + std::string(27, 'X');  // 30 characters
  std::string line = ReportLine(Entry(dir, "README  ", "   ", "5"));
  EXPECT_EQ(line.size(), 78u);
  EXPECT_EQ(line.substr(0, 30), dir);
  EXPECT_EQ(line.substr(30), "   README  .      " + std::string(11, ' ') + "5   03-17-87  12:00");
}

}  // namespace
