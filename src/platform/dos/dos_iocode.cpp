// The pending I/O code: the first DOS error code of the file operations
// since the program last asked for it.
#include "platform/dos.h"
#include "platform/dos/dos_state.h"

namespace {
int pendingCode = 0;
}  // namespace

int IoCode() {
  int code = pendingCode;
  pendingCode = 0;
  return code;
}

int PendingIoCode() { return pendingCode; }

void SetIoCode(int code) {
  if (pendingCode == 0) pendingCode = code;
}
