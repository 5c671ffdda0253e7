// The run variables: alive for the whole run, owned by the run sequence.
#pragma once

#include <string>

#include "platform/dos.h"

struct RunState {
  std::string StartDir;    // current directory of the current drive: "C:\" or "C:\DOS\UTIL"
  std::string Pattern;     // parameter 1 or the prompt's answer, at most 255
  std::string OptionA;     // parameter 2, rewritten by the defaults before the search
  std::string OptionB;     // parameter 3; report mode when present
  std::string ReportPath;  // full DOS name of MORVAL.OUT
  TextFile ReportFile;     // open for writing in report mode, before the search to the end
  // A host path listing (--list): the paths go to ListOut (bound by the
  // caller, normally to the standard output), each ended by ListEnd, in
  // the printable form when ListPrintable (the output is a terminal).
  bool Listing = false;
  char ListEnd = '\n';
  bool ListPrintable = false;
  TextFile ListOut;
};

extern RunState Run;
