// The lines a run leaves on standard error at its end: each drive of option
// A the search cannot use, once, in every kind of run; and the file and the
// host's reason below a run-time error report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/search_fixture.h"

namespace {

using search_test::MakeFile;

class EndNotes : public search_test::SearchFixture {
 protected:
  // A run as RunProgram makes it, with drive E's directory left out: the
  // fixture's start would make it.
  int RunWithoutE(const std::vector<std::string>& args) {
    ::Run = RunState{};
    search_test::ResetSubsystemStates();
    std::filesystem::create_directories(root / "c");
    std::filesystem::create_directories(root / "w");
    std::string error;
    EXPECT_TRUE(DosStartForTest(Table(), (root / "w").string(), &error)) << error;
    DosSetArgsForTest(args);
    return RunToTheEnd();
  }

  std::string Table() { return "C=" + (root / "c").string() + ";E=" + (root / "e").string() + ";W=" + (root / "w").string(); }
  std::string NotInTable(char letter) {
    return std::string("mrv: drive ") + letter + ": is not in MRV_DRIVES (" + Table() + ")";
  }
};

TEST_F(EndNotes, DrivesTheSearchCannotUseNamedOnceEach) {
  MakeFile(root / "c" / "ONE.TXT", 5);
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> notes;  // "X" stands for the line about drive X
  };
  const std::vector<Case> cases = {
      {{"*.TXT", "/C", "/D"}, {}},
      {{"*.TXT", "/CE", "/D"}, {"E gone"}},
      {{"*.TXT", "/XCx", "/D"}, {"X"}},      // a letter given twice, in both cases, is named once
      {{"*.TXT", "/DQ", "/D"}, {"D", "Q"}},  // in the order given
      {{"*.TXT", "/*", "/D"}, {"D", "E gone", "F", "G"}},
      {{"*.TXT", ",", "/D"}, {}},            // the start directory: no drive named
      {{"*.ZZZ", "/X"}, {"X"}},              // a screen run that matches nothing
      {{"*.TXT", "/CX"}, {"X"}},             // a screen run ended on its last page
  };
  for (const Case& c : cases) {
    std::string shown = c.args[0] + " " + c.args[1];
    // Esc on a last page; a report run reads no keys.
    ConsolePushKeys("\x1b");
    RunWithoutE(c.args);
    std::vector<std::string> expected;
    for (const std::string& n : c.notes)
      expected.push_back(n == "E gone" ? "mrv: drive E: " + (root / "e").string() + ": No such file or directory"
                                       : NotInTable(n[0]));
    EXPECT_EQ(EndNoteLines(), expected) << shown;
    for (int row = 1; row <= 25; ++row)
      EXPECT_EQ(ScreenRowText(row).find("mrv:"), std::string::npos) << shown << ": the note is on the screen";
  }
}

TEST_F(EndNotes, RunTimeErrorNamesTheFileAndTheHostsReason) {
  MakeFile(root / "c" / "ONE.TXT", 5);
  std::filesystem::create_directories(root / "w" / "MORVAL.OUT");
  // The report file is made before option A is looked at: no drive note.
  EXPECT_EQ(RunProgram("C=c;W=w", "w", {"*.TXT", "/CX", "/D"}), 5);
  EXPECT_EQ(EndNoteLines(), (std::vector<std::string>{"mrv: MORVAL.OUT: Is a directory"}));
  bool reported = false;
  for (int row = 1; row <= 25; ++row) reported |= ScreenRowText(row).find("Runtime error 005 at ") == 0;
  EXPECT_TRUE(reported);
}

}  // namespace
