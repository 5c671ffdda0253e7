// The mark of a run whose result is incomplete, and the exit code it gives.
#include "platform/dos/dos_incomplete.h"

#include "platform/dos.h"

namespace {
constexpr int kIncompleteCode = 99;
bool incomplete = false;  // set once for the rest of the run
}  // namespace

void MarkResultIncomplete() { incomplete = true; }

int ExitCodeOfResult(int code) { return incomplete && code == 0 ? kIncompleteCode : code; }

void ForgetResultIncomplete() { incomplete = false; }
