// The run sequence in-process: option B, the help page, the prompt and the
// ends of a screen-mode run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/help_page.h"
#include "support/search_fixture.h"

namespace {

using search_test::MakeFile;
using search_test::ReadBytes;

class RunSequenceTest : public search_test::SearchFixture {
 protected:
  // The text of a row with trailing blanks cut.
  static std::string Row(int row) {
    std::string text = ScreenRowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
};

TEST_F(RunSequenceTest, WrongOptionBIsRefusedBeforeAnythingElse) {
  MakeFile(root / "c" / "A.BAT", 5);
  const std::vector<std::vector<std::string>> commandLines = {
      {"*.BAT", "/C", "/X"}, {"*.BAT", "/C", "D"}, {"*.BAT", "/C", "/DD"}, {"*.BAT", "/CDEFGHIJ", "-D"},
  };
  for (const auto& args : commandLines) {
    SCOPED_TRACE(args[2]);
    MakeFile(root / "c" / "MORVAL.OUT", 4);
    EXPECT_EQ(RunProgram("C=c", "c", args), 0);
    EXPECT_EQ(Row(3), "Valid option is [/D] or [\\D]  -  MORVAL Terminated");
    EXPECT_EQ(ScreenCell(1, 3).attr, 0x0F);  // white on black
    EXPECT_EQ(CursorCol(), 1);
    EXPECT_EQ(CursorRow(), 24);
    EXPECT_EQ(std::filesystem::file_size(root / "c" / "MORVAL.OUT"), 4u);  // not emptied
    std::filesystem::remove(root / "c" / "MORVAL.OUT");
    EXPECT_EQ(RunProgram("C=c", "c", args), 0);
    EXPECT_FALSE(ReportExists("c"));  // not created
  }
}

TEST_F(RunSequenceTest, ReportRunEmptiesAnOldReport) {
  MakeFile(root / "c" / "MORVAL.OUT", 4000);
  EXPECT_EQ(RunProgram("C=c", "c", {"*.ZZZ", "/C", "/D"}), 0);
  EXPECT_EQ(Report("c"), "");
}

TEST_F(RunSequenceTest, HelpPageForAQuestionMark) {
  EXPECT_EQ(RunProgram("C=c", "c", {"?", "/C", "/D"}), 0);
  EXPECT_FALSE(ReportExists("c"));
  // Screen blue, sheet light grey with a black shadow below and at the right.
  struct Probe {
    int col, row;
    uint8_t background;
  };
  for (const Probe& p : {Probe{1, 1, 1}, Probe{80, 25, 1}, Probe{3, 12, 1}, Probe{4, 2, 7}, Probe{75, 23, 7},
                         Probe{5, 24, 1}, Probe{6, 24, 0}, Probe{77, 24, 0}, Probe{76, 3, 0}, Probe{76, 2, 1},
                         Probe{78, 12, 1}}) {
    EXPECT_EQ(ScreenCell(p.col, p.row).attr >> 4, p.background) << "cell " << p.col << "," << p.row;
  }
  EXPECT_EQ(ScreenRowText(3).substr(13, 49), kIdentificationLine);
  EXPECT_EQ(ScreenCell(14, 3).attr, 0x70);  // black on light grey
  EXPECT_EQ(ScreenRowText(5).substr(8, 62), "MORVAL Command Format = MRV FileName.Ext /OPTION(A) /OPTION(B)");
  EXPECT_EQ(ScreenCell(9, 5).attr, 0x74);  // red on light grey
  EXPECT_EQ(ScreenRowText(18).substr(4, 69),
            "OPTION (B) : This field determines weher the output is sent.   Using ");
  EXPECT_EQ(ScreenRowText(22).substr(4, 57), "FILE NAMES : All DOS supported file globals are accepted.");
  EXPECT_EQ(CursorCol(), 1);
  EXPECT_EQ(CursorRow(), 24);
}

TEST_F(RunSequenceTest, DoubleQuestionMarkIsAPattern) {
  MakeFile(root / "c" / "AB", 5);
  EXPECT_EQ(RunProgram("C=c", "c", {"??", "/C", "/D"}), 0);
  EXPECT_EQ(ReportFiles(Report("c")), (std::vector<std::string>{"C:\\ AB"}));
}

TEST_F(RunSequenceTest, PromptAskedAgainUntilTheAnswerIsPresent) {
  ConsolePushLine("");
  ConsolePushLine(" ");
  ConsolePushLine("\x01X");
  ConsolePushLine("*.ZZZ");
  EXPECT_EQ(RunProgram("C=c", "c", {}), 0);
  EXPECT_EQ(RunVars().Pattern, "*.ZZZ");
  EXPECT_EQ(RunVars().OptionA, "\\C");  // the current drive, in screen mode
  // No match on the screen: the banner, two blank rows, the message on row 4.
  EXPECT_EQ(Row(4), "No suitable files matched your search parameters");
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Row(3), "");
}

TEST_F(RunSequenceTest, PromptOnEachRowOfAClearedScreen) {
  // Two answers that are asked again; the input then ends (Ctrl-Break).
  ConsolePushLine("");
  ConsolePushLine(" ");
  EXPECT_EQ(RunProgram("C=c", "c", {}), 255);
  const std::string prompt = "MRVLD01r Enter FileName and Ext. to be located :";
  EXPECT_EQ(Row(1), prompt);
  EXPECT_EQ(Row(2), prompt);
  EXPECT_EQ(Row(3).substr(0, prompt.size()), prompt);
  EXPECT_EQ(ScreenCell(1, 1).attr, 0x07);  // light grey on black
}

TEST_F(RunSequenceTest, PromptAnswersTakenUnchanged) {
  for (const char* answer : {"  ", " X", "*.zzz"}) {
    ConsolePushLine(answer);
    EXPECT_EQ(RunProgram("C=c", "c", {}), 0);
    EXPECT_EQ(RunVars().Pattern, answer);
  }
}

TEST_F(RunSequenceTest, QuestionMarkAtThePromptShowsTheHelpPage) {
  ConsolePushLine("");
  ConsolePushLine("?");
  EXPECT_EQ(RunProgram("C=c", "c", {}), 0);
  EXPECT_EQ(ScreenRowText(3).substr(13, 49), kIdentificationLine);
}

TEST_F(RunSequenceTest, ScreenRunOnTheCurrentDriveWithAFinalPage) {
  MakeFile(root / "d" / "ON_D.TXT", 5);
  MakeFile(root / "c" / "ON_C.TXT", 5);
  ConsolePushKeys("\r");  // Enter on the final page
  EXPECT_EQ(RunProgram("C=c;D=d", "d", {"*.TXT"}), 0);
  EXPECT_EQ(RunVars().OptionA, "\\D");
  EXPECT_EQ(Results.List.MatchCount, 1u);
  EXPECT_EQ(Results.ResultRows[4].Dir, "D:\\");
  EXPECT_EQ(Results.List.PageRows, 4);
  EXPECT_TRUE(Results.List.ListEnded);
}

TEST_F(RunSequenceTest, FullPagesEndTheRunWithoutAnEmptyFinalPage) {
  // Keys: one Enter per page handed over; a missing key ends with 255.
  struct Case {
    int matches;
    const char* keys;
    int code;
  };
  for (const Case& c : {Case{17, "\r", 0}, Case{34, "\r\r", 0}, Case{18, "\r\r", 0}, Case{18, "\r", 255},
                        Case{17, "\x1b", 1}}) {
    SCOPED_TRACE(std::to_string(c.matches) + " matches, keys " + std::to_string(std::string(c.keys).size()));
    std::filesystem::remove_all(root / "c");
    for (int i = 0; i < c.matches; ++i) MakeFile(root / "c" / ("F" + std::to_string(i) + ".TXT"), 5);
    ConsoleOpenForTest();
    ConsolePushKeys(c.keys);
    EXPECT_EQ(RunProgram("C=c", "c", {"*.TXT", "/C"}), c.code);
  }
}

TEST_F(RunSequenceTest, FinalPageAfterAFullPageHoldsTheRest) {
  // 18 matches: Enter on the full page, then the keys run out on the final
  // page, which stays on the screen as the run ends.
  for (int i = 0; i < 18; ++i) MakeFile(root / "c" / ("F" + std::to_string(i) + ".TXT"), 5);
  ConsolePushKeys("\r");
  EXPECT_EQ(RunProgram("C=c", "c", {"*.TXT", "/C"}), 255);
  EXPECT_NE(ScreenRowText(4).find(".TXT"), std::string::npos) << ScreenRowText(4);
  EXPECT_EQ(ScreenRowText(5), ScreenRowText(3));  // the column header under the last result
  for (int row = 6; row <= 21; ++row) {
    std::string text = ScreenRowText(row);
    EXPECT_EQ(text.find_first_not_of(std::string(" \0", 2)), std::string::npos) << "row " << row << ": " << text;
  }
  EXPECT_EQ(Results.List.LastRow, 4);
  EXPECT_TRUE(Results.List.ListEnded);
}

TEST_F(RunSequenceTest, NeedsTheScreenUnlessAReportRun) {
  struct Case {
    std::vector<std::string> args;
    bool needScreen;
  };
  const Case cases[] = {
      {{"*.TXT", "/C", "/D"}, false}, {{"*.TXT", ",", "\\d"}, false}, {{"*.TXT", "/C", "/X"}, true},
      {{"?", "/C", "/D"}, true},      {{"*.TXT", "/C"}, true},        {{}, true},
  };
  for (const Case& c : cases) {
    StartDos("C=c", "c");
    DosSetArgsForTest(c.args);
    EXPECT_EQ(RunNeedsScreen(), c.needScreen) << "with " << c.args.size() << " parameters";
  }
}

}  // namespace
