// The mark of a run whose result is incomplete, and the exit codes it
// changes.
#include "platform/dos.h"
#include "platform/dos/dos_state.h"

void MarkResultIncomplete() { Dos.resultIncomplete = true; }

bool ResultIncomplete() { return Dos.resultIncomplete; }

int ListExitCode(long long listed) {
  if (Dos.resultIncomplete) return kExitIncomplete;
  return listed > 0 ? 0 : 1;
}
