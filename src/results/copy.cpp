// Copying the highlighted file to a name the user types.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/dos.h"
#include "results/key_box.h"
#include "results/layout.h"
#include "results/question.h"
#include "results/report.h"
#include "results/results.h"
#include "toolkit/editor.h"
#include "toolkit/screen.h"
#include "toolkit/state.h"

using namespace layout;

namespace {

constexpr int kFileNotFound = 2;
constexpr int kAccessDenied = 5;
constexpr int kFileExists = 80;
constexpr int kWriteFailed = 101;
constexpr std::size_t kCopyBlock = 2048;
constexpr uint16_t kCopyCol = 14;
constexpr uint16_t kCopyFieldWidth = 60;
constexpr std::string_view kOverlayQuestion = "Overlay Existing File [Y/N] ?";

// The target as typed when it names a drive ("D:..."), else under the
// source's directory.
std::string CopyTarget(const ResultRow& r, const std::string& typed) {
  if (typed.size() >= 2 && typed[1] == ':') return typed;
  return RowDirPrefix(r) + typed;
}

// Closes both files; the codes of the closes do not matter here.
void CloseBoth(BlockFile& source, BlockFile& target) {
  FileClose(source);
  IoCode();
  FileClose(target);
  IoCode();
}

// Moves the bytes of the open source into the open target.  Returns 0, or
// the code that stopped the copy: the pending one, or 101 for a write that
// took fewer bytes than were read.
int CopyBytes(BlockFile& source, BlockFile& target) {
  unsigned char buffer[kCopyBlock];
  for (;;) {
    const std::size_t read = FileReadBlock(source, buffer, kCopyBlock);
    if (const int code = IoCode(); code != 0) return code;
    const std::size_t written = FileWriteBlock(target, buffer, read);
    if (const int code = IoCode(); code != 0) return code;
    if (read == 0) return 0;
    if (written != read) return kWriteFailed;
  }
}

// The error line, the key bar, and both files closed.
void FailCopy(int code, BlockFile& source, BlockFile& target) {
  ShowActionError(code);
  CloseBoth(source, target);
}

// Copies the file `sourceName` to `targetName`, asking before an existing
// file is overlaid; failures show their error line.  Nothing is emptied
// without a yes: a target no one was asked about is made new, and refused
// if something took its name meanwhile.
void CopyFile(const std::string& sourceName, const std::string& targetName) {
  BlockFile source;
  BlockFile target;
  FileBind(source, sourceName);
  FileBind(target, targetName);

  // The source is only read, so a read-only file can be copied too.
  FileOpenRead(source, 1);
  if (const int code = IoCode(); code != 0) {
    ShowActionError(code);
    return;
  }
  FileOpen(target, 1);
  if (const int code = IoCode(); code == kFileNotFound) {
    FileCreateNew(target, 1);
    if (const int made = IoCode(); made != 0) return FailCopy(made == kFileExists ? kAccessDenied : made, source, target);
  } else if (code != 0) {
    return FailCopy(code, source, target);
  } else {
    if (!AskYesNo(kOverlayQuestion)) {
      CloseBoth(source, target);
      ShowKeyBar();
      return;
    }
    // Emptying the target would destroy the source when both are one file.
    if (FileSameAs(source, target)) return FailCopy(kAccessDenied, source, target);
    CloseBoth(source, target);
    FileOpenRead(source, 1);
    if (const int code = IoCode(); code != 0) return FailCopy(code, source, target);
    FileCreate(target, 1);
    if (const int code = IoCode(); code != 0) return FailCopy(code, source, target);
  }
  if (const int code = CopyBytes(source, target); code != 0) return FailCopy(code, source, target);
  CloseBoth(source, target);
  ShowKeyBar();
  BlankStatusRow();
}

}  // namespace

void CopyRow(uint16_t row) {
  if (!IsResultRow(row)) return;
  const ResultRow& r = Results.ResultRows[row];
  const std::string shown = DisplayName(r);
  ClearBlock(1, kKeyBarTop, 80, kKeyBarBottom, kBlack, kBlack);
  WriteAt(2, kKeyBarLabelRow, kBlack, kLightCyan, "Copy File :");
  WriteAt(2, kKeyBarBottom, kBlack, kLightCyan, "       To :");
  WriteAt(kCopyCol, kKeyBarLabelRow, kBlack, kWhite, shown);
  EditField(shown, " ", kCopyCol, kKeyBarBottom, kBlack, kWhite, kCopyFieldWidth, 1, 1);
  if (Toolkit.EscExit) {
    ShowKeyBar();
    BlankStatusRow();
    return;
  }

  CopyFile(RowPath(r), CopyTarget(r, Toolkit.FieldResult));
}
