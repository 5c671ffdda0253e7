// The run sequence: pattern, options, report file or first screen, the
// search, and the four ends of a run.
#include "driver/run_sequence.h"

#include <algorithm>
#include <string>
#include <vector>

#include "driver/help_page.h"
#include "driver/run_state.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/text_codes.h"
#include "results/results.h"
#include "toolkit/bounded.h"
#include "toolkit/screen.h"
#include "toolkit/state.h"
#include "tree/dir_search.h"
#include "tree/drive_scan.h"
#include "tree/tree_state.h"

namespace {
constexpr uint16_t kFullPageRow = 20;

void OpenConsoleOut() {
  BindConsole(Toolkit.ConsoleOut);
  TextCreate(Toolkit.ConsoleOut);
  IoCheck();
}

void CloseConsoleOut() {
  TextClose(Toolkit.ConsoleOut);
  IoCheck();
}

// The prompt on a cleared screen, asked again on the next row until the
// answer is present text.
void AskForPattern() {
  SetBackColor(kBlack);
  ClearScreen();
  SetForeColor(kLightGrey);
  SetBackColor(kBlack);
  do {
    TextWrite(Toolkit.ConsoleOut, kPromptText);
    IoCheck();
    AssignBounded(Run.Pattern, ConReadLine());
    IoCheck();
  } while (!IsPresent(Run.Pattern));
}

void TakePattern() {
  if (ArgCount() >= 1) {
    AssignBounded(Run.Pattern, ArgText(1));
  } else {
    AskForPattern();
  }
}

void SetListStartValues() {
  ListState& list = Results.List;
  list.CurRow = 4;
  list.FillRow = 3;
  list.LastRow = 20;
  list.ListEnded = false;
  list.LastFilledRow = 0;
  list.MatchCount = 0;
  list.PageRows = 0;
}

// The banner, then a message in white on black at the cursor of the
// standard output.
void BannerInWhite() {
  SetTextMode(3);
  ShowBanner();
  SetForeColor(kWhite);
  SetBackColor(kBlack);
}

[[noreturn]] void RefuseOptionB() {
  BannerInWhite();
  MoveCursor(1, 3);
  ConWrite(kOptionBRefusedText);
  MoveCursor(1, 24);
  EndProgram(0);
}

void CreateReportFile() {
  Run.ReportPath = JoinPath(Run.StartDir, "MORVAL.OUT");
  TextBind(Run.ReportFile, Run.ReportPath);
  TextCreate(Run.ReportFile);
  IoCheck();
}

// Option B is looked at before anything else is decided: a wrong one ends
// the run before any report file is created.
void SettleOptionB() {
  if (!IsPresent(Run.OptionB)) return;
  if (!IsReportOption(Run.OptionB)) RefuseOptionB();
  CreateReportFile();
}

void DrawFirstScreen() {
  SetBackColor(kBlack);
  ClearScreen();
  ShowTitle();
  ShowHeader(3);
  ShowHeader(4);
}

void SettleOptionA() {
  if (!IsPresent(Run.OptionA)) {
    Run.OptionA.assign(1, '\\');
    Run.OptionA += Run.StartDir.substr(0, 1);
  } else if (Run.OptionA == "/*" || Run.OptionA == "\\*") {
    Run.OptionA = "/CDEFG";
  }
}

// Each drive of option A that the search cannot use is named on standard
// error at the end, once per letter.
void NoteUnusableDrives() {
  if (ArgText(2) == ",") return;
  std::vector<std::string> named;
  for (const std::string& drive : DriveTexts(Run.OptionA)) {
    std::string upper = drive;
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (std::find(named.begin(), named.end(), upper) != named.end()) continue;
    named.push_back(upper);
    if (std::string note = DriveNote(drive); !note.empty()) AddEndNote(note);
  }
}

// Tree mode or one-directory mode, decided on parameter 2 itself.
void RunSearch() {
  Tree.Pattern = Run.Pattern;
  Tree.ReportMode = IsPresent(Run.OptionB);
  Tree.Report = &Run.ReportFile;
  Tree.ListMode = Run.Listing;
  Tree.List = &Run.ListOut;
  Tree.ListEnd = Run.ListEnd;
  Tree.ListPrintable = Run.ListPrintable;
  if (ArgText(2) == ",") {
    Tree.Dir = Run.StartDir;
    Tree.SearchSpec = JoinPath(Tree.Dir, Tree.Pattern);
    SearchDir();
  } else {
    WriteAt(1, 25, kBlack, kBlinkingWhite, kBuildingText);
    ExpectTreeSearch();
    BuildTree(Run.OptionA);
    SearchTree(Tree.DirTree);
  }
}

// The end of a screen-mode run: the no-match message, the end after a
// dismissed full page, or the final partial page handed to the user.
void EndScreenRun() {
  ListState& list = Results.List;
  if (list.MatchCount == 0) {
    BannerInWhite();
    ConWrite(" \r\n");
    ConWrite(" \r\n");
    ConWrite(kNoMatchText);
    EndProgram(0);
  }
  if (list.LastFilledRow >= kFullPageRow) {
    SetTextMode(3);
    ShowBanner();
    CloseConsoleOut();
    EndProgram(0);
  }
  OpenPage(PageEnd::Final);
  ListKeys();
  ShowBanner();
}

// A host path listing: the search of a DOS run without a screen or a
// report; exit code 0 when something matched, 1 when nothing did (99 when
// the result is incomplete).
[[noreturn]] void RunListing() {
  AssignBounded(Run.Pattern, ArgText(1));
  AssignBounded(Run.OptionA, ArgText(2));
  SettleOptionA();
  NoteUnusableDrives();
  TextCreate(Run.ListOut);
  IoCheck();
  RunSearch();
  TextClose(Run.ListOut);
  IoCheck();
  EndProgram(ListExitCode(Tree.Listed));
}

[[noreturn]] void EndRun() {
  if (IsPresent(Run.OptionB)) {
    TextClose(Run.ReportFile);
    IoCheck();
  }
  ShowBanner();
  CloseConsoleOut();
  EndProgram(0);
}
}  // namespace

bool IsReportOption(std::string_view option) {
  return option == "/D" || option == "\\D" || option == "/d" || option == "\\d";
}

bool RunNeedsScreen() {
  bool reportRun = ArgCount() >= 1 && ArgText(1) != "?" && IsReportOption(ArgText(3));
  return !reportRun;
}

void RunSequence() {
  OpenConsoleOut();
  Run.StartDir = GetCurrentDir(0);  // a path: never cut (see JoinPath)
  ResetRows();
  if (Run.Listing) RunListing();
  TakePattern();
  if (Run.Pattern == "?") ShowHelp();
  SetListStartValues();
  AssignBounded(Run.OptionA, ArgText(2));
  AssignBounded(Run.OptionB, ArgText(3));
  SettleOptionB();
  bool screenMode = !IsPresent(Run.OptionB);
  if (screenMode) DrawFirstScreen();
  SettleOptionA();
  NoteUnusableDrives();
  RunSearch();
  if (screenMode) EndScreenRun();
  EndRun();
}
