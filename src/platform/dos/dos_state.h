// The DOS layer's run state and the pieces its source files share.  Nothing
// outside src/platform includes this.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One drive of the table: its letter (upper case) and its host root, an
// absolute path without a trailing '/' except for "/" itself.
struct DosDrive {
  char letter = 'C';
  std::string root;
};

struct DosState {
  std::vector<DosDrive> drives;
  int currentDrive = 0;       // index into drives
  std::string cwdHost;        // the working directory, absolute host path
  std::vector<std::string> words;  // the command tail split into words
  int findStatus = 0;
};

extern DosState Dos;

// The drive table from a MRV_DRIVES text ("C=/;D=/mnt/data"; empty: "C=/").
// False with a one-line message in `error` for a malformed entry.
bool ParseDriveTable(std::string_view text, std::vector<DosDrive>& drives, std::string& error);

// Start-up's tables: the names forgotten, the drive table from `table` (a
// MRV_DRIVES text) and the current drive and directory from the host path
// `cwd`.  False with a one-line message in `error` when either is refused
// (for a working directory on no drive, each drive whose directory is not
// there is named in an end note too).  Every end note is forgotten first.
bool StartTables(std::string_view table, std::string_view cwd, std::string& error);

// The drive whose letter is `letter` in either case; nullptr when none.
const DosDrive* FindDrive(char letter);

// `root` joined with the relative host path `rest` ("" gives `root`).
std::string HostJoin(std::string_view root, std::string_view rest);

// Splits the command tail (the arguments joined by single blanks) into words
// at blanks and control codes.
void SetCommandTail(const std::vector<std::string>& args);

// The pending I/O code, without clearing it.
int PendingIoCode();

// Leaves `code` pending as SetIoCode does and, when it becomes the pending
// code, what failed: "mrv: FILE: REASON", `file` as given (a DOS name) or,
// with `isHostPath`, a host path as ShownPath shows it; the reason is
// HostReason(err), or CodeReason(code) when err is 0.
void SetIoFault(int code, std::string_view file, bool isHostPath, int err);

// The run-time error report about to be made of the pending code is
// explained at the end by what failed for it, when that is known (IoCheck).
void ExplainPendingFault();
