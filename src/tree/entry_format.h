// Formatting of a match: the FoundEntry texts and the report line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos.h"
#include "tree/found_entry.h"

// The size in decimal with "," between groups of three digits, for n > 0
// ("1", "1,000", "999,999,999").  From 1,000,000,000 on: plain digits while
// they fit 12 columns (up to 999999999999), beyond that whole megabytes
// (n / 10^6) grouped by "," with the suffix "M" ("1,000,000M") up to
// "999,999,999M", then whole gigabytes (n / 10^9) with "G" up to
// "999,999,999G", then whole terabytes (n / 10^12) with "T".  The text never
// has more than 12 characters.
std::string FormatSize(int64_t n);

// Fills `entry` from the directory searched and the search record: Name
// (before the first ".", cut and blank-filled to 8), Ext (up to 3 after it,
// three blanks without one), Size, Date MM-DD-YY and Time HH:MM.
void FormatEntry(std::string_view dir, const DirEntryRec& rec, FoundEntry& entry);

// The report line without its line end: Dir right-justified in 26 (a longer
// Dir written whole), "   ", Name, ".", Ext right-justified in 3, "   ",
// Size right-justified in 12, "   ", Date, "  ", Time.  74 characters when
// Dir has at most 26.
std::string ReportLine(const FoundEntry& entry);
