// The start of the program, the run-time error report and its end.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// Sanitizer builds: the leak check runs at exit, which _Exit skips.
#include "platform/sanitizers.h"
#ifdef MRV_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/dos/dos_incomplete.h"
#include "platform/dos/dos_notes.h"
#include "platform/dos/dos_state.h"

namespace {
// Four hexadecimal digits.
void Hex4(char* out, unsigned value) {
  static const char kDigits[] = "0123456789ABCDEF";
  for (int i = 3; i >= 0; --i, value >>= 4) out[i] = kDigits[value & 0xF];
}

// A location that names the calling source line: a hash of the file name as
// the segment, the line as the offset, as "SSSS:OOOO" in `out` (10 bytes).
void Location(const std::source_location& where, char* out) {
  unsigned segment = 0;
  for (const char* p = where.file_name(); *p; ++p) segment = (segment * 31u + static_cast<unsigned char>(*p)) & 0xFFFF;
  Hex4(out, segment);
  out[4] = ':';
  Hex4(out + 5, where.line() & 0xFFFF);
  out[9] = 0;
}
}  // namespace

void DosStart(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  SetCommandTail(args);
  const char* table = std::getenv("MRV_DRIVES");
  char cwd[PATH_MAX];
  std::string error;
  if (!::getcwd(cwd, sizeof cwd)) {
    error = "mrv: cannot read the working directory";
  } else if (StartTables(table ? table : "", cwd, error)) {
    return;
  }
  std::fprintf(stderr, "%s\n", error.c_str());
  EndProgram(2);
}

void IoCheck(std::source_location where) {
  if (PendingIoCode() == 0) return;
  ExplainPendingFault();
  RunError(IoCode(), where);
}

void RunError(int code, std::source_location where) {
  // No heap here: this also reports that the heap is exhausted.
  char location[10];
  Location(where, location);
  char report[48];
  std::snprintf(report, sizeof report, "Runtime error %03d at %s.", code % 1000, location);
  // The report goes to the screen even when the console had an error of its
  // own: write it through the model directly.
  ConsoleForgetBreak();
  ConWrite(report);
  ConWrite("\r\n");
  if (!ConsoleHasTerminal()) ConsoleErrorLine(report);
  if (code == 203) NoteOutOfMemory();
  EndProgram(code);
}

void EndProgram(int code) {
  code = ExitCodeOfResult(code);
  TextFlushAll();
  if (ConsoleIsForTest()) throw ProgramEnded{code};
  ConsolePresent();
  ConsoleRestore();
  std::fflush(stdout);
  WriteEndNotes();
#ifdef MRV_LEAK_CHECK
  // What is still reachable (the tree, the names seen) is not a leak; only
  // memory nothing points to any more is reported, and a leak ends the
  // process with the sanitizer's exit code.
  __lsan_do_leak_check();
#endif
  std::_Exit(code);
}
