// Test helper: a directory whose DOS path is 250 characters long, so that
// any name joined to it passes the 255 characters of a DOS path.
#pragma once

#include <string>

struct LongDirectory {
  std::string host;  // below the drive's root, ending in "/"
  std::string dos;   // "C:\DDDDDDDD\...\ABCD", 250 characters
};

// 27 levels of DDDDDDDD and one ABCD under the root of drive C.
inline LongDirectory DirectoryOf250Characters() {
  LongDirectory dir{"", "C:"};
  for (int i = 0; i < 27; ++i) {
    dir.host += "DDDDDDDD/";
    dir.dos += "\\DDDDDDDD";
  }
  dir.host += "ABCD/";
  dir.dos += "\\ABCD";
  return dir;
}
