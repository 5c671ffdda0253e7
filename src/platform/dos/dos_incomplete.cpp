// The mark of a run whose result is incomplete, and the exit codes it
// changes.
#include "platform/dos/dos_incomplete.h"

#include "platform/dos.h"

namespace {
bool incomplete = false;  // set once for the rest of the run
}  // namespace

void MarkResultIncomplete() { incomplete = true; }

bool ResultIncomplete() { return incomplete; }

int ExitCodeOfResult(int code) { return incomplete && code == 0 ? kExitIncomplete : code; }

int ListExitCode(long long listed) {
  if (incomplete) return kExitIncomplete;
  return listed > 0 ? 0 : 1;
}

void ForgetResultIncomplete() { incomplete = false; }
