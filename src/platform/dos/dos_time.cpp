// Packed DOS dates and times.
#include <algorithm>
#include <ctime>

#include "platform/dos.h"
#include "platform/dos/dos_find.h"

namespace {
// The last minute packed on this thread: the files of a directory were
// mostly written within a few minutes, and localtime is the dearest part
// of looking at a file.  Since 1980 every zone's offset is whole minutes
// and changes on a whole minute, so one minute of time_t is one minute of
// local time with the same date, hour and minute.
struct PackedMinute {
  bool known = false;
  // The zone it was packed in (a tzset with another TZ changes these).
  long zone = 0;
  const char* zoneName = nullptr;
  std::time_t start = 0;  // its second 0
  uint32_t packed = 0;    // the date and time of that second
};

uint32_t PackLocal(std::time_t when, std::tm& t) {
  t = std::tm{};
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
}  // namespace

uint32_t PackDateTime(std::time_t when) {
  static thread_local PackedMinute last;
  if (last.known && when >= last.start && when - last.start < 60 && last.zone == ::timezone &&
      last.zoneName == ::tzname[0])
    return last.packed | static_cast<uint32_t>((when - last.start) / 2);
  std::tm t;
  const uint32_t packed = PackLocal(when, t);
  // Kept only for a minute within the years the date holds and on a whole
  // minute of time_t (no leap second, no offset of odd seconds).
  const long long year = static_cast<long long>(t.tm_year) + 1900;
  const std::time_t start = when - t.tm_sec;
  if (year >= 1980 && year <= 2107 && t.tm_sec >= 0 && t.tm_sec <= 59 && start % 60 == 0) {
    last.known = true;
    last.zone = ::timezone;
    last.zoneName = ::tzname[0];
    last.start = start;
    last.packed = packed & ~0x1Fu;
  }
  return packed;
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
