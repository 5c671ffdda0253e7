// Packed DOS dates and times.
#include <algorithm>

#include "platform/dos.h"
#include "platform/dos/dos_find.h"

uint32_t PackDateTime(std::time_t when) {
  std::tm t{};
  if (!::localtime_r(&when, &t)) {
    // Beyond the years localtime can count (and it may have written part of
    // `t` before giving up): the clamp of the side the time lies on.
    t = std::tm{};
    t.tm_year = when < 0 ? 0 : 9999 - 1900;
  }
  // Wide: a tm_year near INT_MAX (localtime's last year) plus 1900 would
  // overflow an int.
  long long year = static_cast<long long>(t.tm_year) + 1900;
  if (year < 1980) {
    year = 1980;
    t.tm_mon = 0, t.tm_mday = 1, t.tm_hour = 0, t.tm_min = 0, t.tm_sec = 0;
  } else if (year > 2107) {
    year = 2107;
    t.tm_mon = 11, t.tm_mday = 31, t.tm_hour = 23, t.tm_min = 59, t.tm_sec = 59;
  }
  uint32_t date = static_cast<uint32_t>(((year - 1980) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
  uint32_t time = static_cast<uint32_t>((t.tm_hour << 11) | (t.tm_min << 5) | (std::min(t.tm_sec, 59) / 2));
  return (date << 16) | time;
}

void UnpackDateTime(uint32_t packed, DateTime& out) {
  uint32_t date = packed >> 16;
  uint32_t time = packed & 0xFFFF;
  out.year = 1980 + static_cast<int>(date >> 9);
  out.month = static_cast<int>((date >> 5) & 0x0F);
  out.day = static_cast<int>(date & 0x1F);
  out.hour = static_cast<int>(time >> 11);
  out.minute = static_cast<int>((time >> 5) & 0x3F);
  out.second = static_cast<int>(time & 0x1F) * 2;
}
