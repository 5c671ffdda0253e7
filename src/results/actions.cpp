// The file actions of the list on the highlighted row: erase (at once, or
// after a yes), rename and browse.  (Copy has its own file.)
#include <algorithm>
#include <string>

#include "browser/browse.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "results/key_box.h"
#include "results/layout.h"
#include "results/question.h"
#include "results/report.h"
#include "results/results.h"
#include "toolkit/editor.h"
#include "toolkit/error_line.h"
#include "toolkit/screen.h"
#include "toolkit/state.h"
#include "toolkit/text.h"

using namespace layout;

namespace {

constexpr int kFileNotFound = 2;
constexpr std::string_view kRenamePrompt = "Rename file :               As :             ";
constexpr uint16_t kRenameNameCol = 16;
constexpr uint16_t kRenameFieldCol = 35;
constexpr uint16_t kRenameFieldWidth = 13;
constexpr std::string_view kEraseQuestion = "Erase file [Y/N] ?";

bool IsErased(const ResultRow& r) { return r.Mark.size() == 1 && r.Mark[0] == kErasedMark; }

// The code of a row whose host path was not found (2 when none is pending).
int NamesNoFileCode() {
  const int code = IoCode();
  return code != 0 ? code : kFileNotFound;
}

// The erase box lit in black and blue on light grey for a moment, then back.
void FlashEraseBox() {
  const KeyBox& box = kKeyBoxes[0];
  DrawKeyBox(box, kLightGrey, kBlack, kBlue);
  Pause(100);
  DrawKeyBox(box, kBlack, kWhite, kLightCyan);
}

// Name and Ext of a row from the name the user typed for it.
void TakeTypedName(ResultRow& r, const std::string& typed) {
  const std::size_t dot = typed.find('.');
  if (dot == std::string::npos) {
    r.Name = UpperText(typed.substr(0, 8));
    r.Ext.clear();
  } else {
    r.Name = UpperText(typed.substr(0, std::min<std::size_t>(dot, 8)));
    r.Ext = UpperText(typed.substr(dot + 1, 3));
  }
}

// The name area of the highlighted row in the highlight's colours.
void DrawLitName(uint16_t row, const ResultRow& r) {
  WriteAt(kNameCol, row, kCyan, kWhite, kNameTemplate);
  WriteAt(kNameCol, row, kCyan, kWhite, r.Name);
  WriteAt(kExtCol, row, kCyan, kWhite, r.Ext);
}

// The entry of a result row whose file is still listed; for a row erased
// from the list, code 2 reported and none.
ResultRow* ListedRow(uint16_t row) {
  if (!IsResultRow(row)) return nullptr;
  ResultRow& r = Results.ResultRows[row];
  if (IsErased(r)) {
    ReportCode(kFileNotFound);
    return nullptr;
  }
  return &r;
}

}  // namespace

void ReportCode(int code) {
  ShowErrorLine(code, 1, kStatusRow, kBlack, kWhite, 1);
  ErrorBeep();
  ShowKeyBar();
}

void ShowActionError(int code) {
  ShowErrorLine(code, 1, kStatusRow, kBlack, kWhite, 1);
  ShowKeyBar();
}

void EraseRow(uint16_t row) {
  ResultRow* listed = ListedRow(row);
  if (!listed) return;
  ResultRow& r = *listed;
  FlashEraseBox();
  BlockFile file;
  FileBind(file, RowPath(r));
  FileErase(file);
  if (const int code = IoCode(); code != 0) {
    ReportCode(code);
    return;
  }
  r.Date = "*Erased*";
  r.Mark.assign(1, kErasedMark);
  DrawRowPlain(Results.List.CurRow);
  RowDown(RowDownFrom::UserMove);
  DrawRowLit(Results.List.CurRow);
  ShowKeyBar();
}

void EraseRowAsked(uint16_t row) {
  if (!IsResultRow(row)) return;
  // A row already erased has no file left to ask about: its code 2 at once;
  // so has a row whose file is gone.  The question names the host file.
  if (!IsErased(Results.ResultRows[row])) {
    const std::string host = ShownHostPath(Results.ResultRows[row]);
    if (host.empty()) {
      ReportCode(NamesNoFileCode());
      return;
    }
    const bool yes = AskYesNo(kEraseQuestion, host);
    CursorOff();
    BlankStatusRow();
    if (!yes) return;
  }
  EraseRow(row);
}

void RenameRow(uint16_t row) {
  if (!IsResultRow(row)) return;
  ResultRow& r = Results.ResultRows[row];
  const std::string shown = DisplayName(r);
  ClearBlock(1, kKeyBarTop, 80, kKeyBarBottom, kBlack, kBlack);
  WriteAt(2, kKeyBarLabelRow, kBlack, kLightCyan, kRenamePrompt);
  WriteAt(kRenameNameCol, kKeyBarLabelRow, kBlack, kWhite, shown);
  EditField(shown, " ", kRenameFieldCol, kKeyBarLabelRow, kBlack, kWhite, kRenameFieldWidth, 1, 1);
  if (Toolkit.EscExit) {
    CursorOff();
    ShowKeyBar();
    return;
  }
  BlockFile file;
  FileBind(file, RowDirPrefix(r) + shown);
  FileRename(file, RowDirPrefix(r) + Toolkit.FieldResult);
  if (const int code = IoCode(); code != 0) {
    ShowActionError(code);
    CursorOff();
    return;
  }
  // The row takes the name the file got, as the file services cut it, and
  // its directory when the name led elsewhere ("..\\X.DAT"), so that every
  // later action on the row reaches this file.
  const std::string renamed = FileNameOf(file);
  const std::size_t cut = renamed.rfind('\\');
  const std::string dir = renamed.substr(0, cut == 2 ? 3 : cut);
  TakeTypedName(r, renamed.substr(cut + 1));
  if (dir != r.Dir) {
    r.Dir = dir;
    DrawRowLit(Results.List.CurRow);
  } else {
    DrawLitName(Results.List.CurRow, r);
  }
  CursorOff();
  ShowKeyBar();
}

void ShowHostPath(uint16_t row) {
  const ResultRow* r = ListedRow(row);
  if (!r) return;
  const std::string host = ShownHostPath(*r);
  if (host.empty()) {
    ReportCode(NamesNoFileCode());
    return;
  }
  WriteAtPadded(1, kStatusRow, kBlack, kWhite, CutFromLeft(host, kStatusWidth), kStatusWidth);
  CursorOff();
  Results.HostPathShown = true;
}

void BrowseRow(uint16_t row) {
  const ResultRow* r = ListedRow(row);
  if (!r) return;
  if (const int code = Browse(RowPath(*r)); code != 0) {
    ReportCode(code);
    return;
  }
  // The page as it stood, after the browser has cleared the screen.
  DrawPage(Results.List.CurRow);
}
