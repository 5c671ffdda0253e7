// The pending I/O code: the first DOS error code of the file operations
// since the program last asked for it, and what failed for it.
#include "platform/dos.h"
#include "platform/dos/dos_notes.h"
#include "platform/dos/dos_state.h"

namespace {
int pendingCode = 0;
std::string faultNote;  // "mrv: FILE: REASON" for the pending code, if known
}  // namespace

int IoCode() {
  int code = pendingCode;
  pendingCode = 0;
  faultNote.clear();
  return code;
}

int PendingIoCode() { return pendingCode; }

void SetIoCode(int code) {
  if (pendingCode == 0) pendingCode = code;
}

void SetIoFault(int code, std::string_view file, bool isHostPath, int err) {
  if (pendingCode != 0 || code == 0) return;
  pendingCode = code;
  faultNote = "mrv: " + (isHostPath ? ShownPath(file) : Printable(file)) + ": " +
              (err != 0 ? HostReason(err) : CodeReason(code));
}

void ExplainPendingFault() {
  if (pendingCode != 0 && !faultNote.empty()) SetReportNote(faultNote);
}
