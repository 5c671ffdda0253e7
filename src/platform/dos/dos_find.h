// Pieces of the find shared between its source files.
#pragma once

#include <cstdint>
#include <ctime>
#include <string_view>

// The 8-byte name and 3-byte extension fields of a name or pattern,
// upper-cased and blank-padded; '*' fills the rest of its field with '?'.
void NameFields(std::string_view name, char fields[11]);

// True when every field byte of the pattern is '?' or equal.
bool FieldsMatch(const char pattern[11], const char name[11]);

// FieldsMatch(pattern, fields of `name`), without making the fields: a
// find matches every entry of a directory against its pattern.
bool NameMatches(const char pattern[11], std::string_view name);

// The packed DOS date (high 16 bits) and time of a host time, in local
// time, clamped to 1980-01-01 00:00:00 .. 2107-12-31 23:59:58.
uint32_t PackDateTime(std::time_t when);
