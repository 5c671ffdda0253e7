// The match being handled: one record, overwritten for every match.
#pragma once

#include <string>

struct FoundEntry {
  std::string Dir;   // the directory searched, whole (a path is never cut)
  std::string Name;  // exactly 8 characters, blank-filled on the right
  std::string Ext;   // up to 3 characters after the first "."; three blanks without one
  std::string Size;  // FormatSize of the size, at most 12 characters
  std::string Date;  // MM-DD-YY
  std::string Time;  // HH:MM
};
