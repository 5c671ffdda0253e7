// Paging and the key loop: full pages handed over from inside AddResultRow,
// the final page, the highlight's wrapping, ignored keys and Esc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dos.h"
#include "results/results.h"
#include "support/results_fixture.h"
#include "toolkit/screen.h"

using namespace results_test;

namespace {

const std::string kHeader = "  Directory Name              FileName.Ext   File Size   FileDate  File Time    ";

// The one highlighted result row between 4 and `lastRow` (0 when none).
int LitRow(int lastRow = 20) {
  int lit = 0;
  for (int row = 4; row <= lastRow; ++row) {
    if (ScreenCell(3, row).attr == Attr(3, 15)) {
      EXPECT_EQ(lit, 0) << "rows " << lit << " and " << row << " both lit";
      lit = row;
    }
  }
  return lit;
}

using Paging = ResultsScreenTest;

TEST_F(Paging, SeventeenMatchesFillOnePageAndRunItsKeyLoop) {
  ConsolePushKeys(kDown + kEnter);
  AddMatches(17);
  const ListState& list = Results.List;
  EXPECT_EQ(list.MatchCount, 17u);
  EXPECT_EQ(list.LastFilledRow, 20);
  EXPECT_EQ(list.PageRows, 20);
  EXPECT_EQ(list.LastRow, 20);
  EXPECT_EQ(list.FillRow, 3);
  EXPECT_EQ(list.CurRow, 4);
  EXPECT_EQ(ScreenRowText(21), kHeader);
  EXPECT_NE(ScreenRowText(20).find("F17     .TXT"), std::string::npos);
  EXPECT_EQ(LitRow(), 5);  // Down moved the highlight before Enter
}

TEST_F(Paging, EighteenMatchesLeaveOneRowOnTheFinalPage) {
  ConsolePushKeys(kEnter);
  AddMatches(18);
  EXPECT_EQ(Results.List.CurRow, 5);
  EXPECT_EQ(Results.List.FillRow, 4);
  EXPECT_EQ(Results.List.LastFilledRow, 4);
  OpenFinalPage();
  EXPECT_NE(ScreenRowText(4).find("F18     .TXT"), std::string::npos);
  EXPECT_EQ(ScreenRowText(5), kHeader);
  for (int row = 6; row <= 21; ++row) EXPECT_EQ(ScreenRowText(row), std::string(80, ' ')) << "row " << row;
  EXPECT_EQ(Results.List.LastRow, 4);
  EXPECT_TRUE(Results.List.ListEnded);
  EXPECT_EQ(Results.List.PageRows, 4);

  // A single row keeps the highlight on row 4 for both arrows.
  RunKeys(kUp + kDown + kUp);
  EXPECT_EQ(Results.List.CurRow, 4);
  EXPECT_EQ(LitRow(4), 4);
  EXPECT_EQ(ScreenRowText(5), kHeader);
}

TEST_F(Paging, ThirtyFourMatchesHandOverTwoFullPagesAndNoMore) {
  ConsolePushKeys(kEnter + kEnter);
  AddMatches(34);
  EXPECT_EQ(Results.List.MatchCount, 34u);
  EXPECT_EQ(Results.List.LastFilledRow, 20);
  EXPECT_NE(ScreenRowText(4).find("F18     .TXT"), std::string::npos);
  EXPECT_NE(ScreenRowText(20).find("F34     .TXT"), std::string::npos);
  // Both Enters were taken by the two key loops: an Esc now is the next key.
  ConsolePushKeys(kEsc);
  try {
    ListKeys();
    ADD_FAILURE() << "a key typed for a page was left over";
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.code, 1);
  }
}

TEST_F(Paging, NewPageOverwritesTheOldOneRowByRow) {
  ConsolePushKeys(kDown + kDown + kEnter);
  AddMatches(19);
  // Row 4 and 5 hold the new matches; row 6 is still lit from the old page.
  EXPECT_NE(ScreenRowText(4).find("F18     .TXT"), std::string::npos);
  EXPECT_NE(ScreenRowText(5).find("F19     .TXT"), std::string::npos);
  EXPECT_EQ(ScreenCell(3, 5).attr, Attr(0, 7));
  EXPECT_EQ(ScreenCell(3, 6).attr, Attr(3, 15));
  EXPECT_NE(ScreenRowText(6).find("F3      .TXT"), std::string::npos);
}

TEST_F(Paging, HighlightWrapsAtBothEnds) {
  struct Case {
    int matches;  // 17: a full page; fewer: a final page
    std::string keys;
    int litRow;
  };
  const Case cases[] = {
      {17, kUp, 20},
      {17, Repeat(kDown, 16), 20},
      {17, Repeat(kDown, 17), 4},
      {17, kUp + kDown, 4},
      {5, kUp, 8},
      {5, Repeat(kDown, 4), 8},
      {5, Repeat(kDown, 5), 4},
      {5, kUp + kUp + kDown + kDown, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.matches) + " matches, " + std::to_string(c.keys.size() / 2) + " arrows");
    SetUp();
    if (c.matches == 17) {
      ConsolePushKeys(c.keys + kEnter);
      AddMatches(17);
      EXPECT_EQ(Results.List.MatchCount, 17u);  // no match added by Down on row 20
    } else {
      AddMatches(c.matches);
      OpenFinalPage();
      RunKeys(c.keys);
      EXPECT_EQ(Results.List.CurRow, c.litRow);
    }
    EXPECT_EQ(LitRow(c.matches + 3), c.litRow);
  }
}

TEST_F(Paging, EveryHighlightMoveClearsTheStatusRow) {
  AddMatches(3);
  OpenFinalPage();
  WriteAt(1, 25, 0, 15, "DOS002 File Was Not Found            ");
  RunKeys(kDown);
  EXPECT_EQ(RowSpan(25, 1, 79), std::string(79, ' '));
  EXPECT_EQ(LitRow(6), 5);
}

TEST_F(Paging, KeysThatMeanNothingAreIgnoredWithoutATone) {
  AddMatches(3);
  OpenFinalPage();
  RunKeys(kDown);
  WriteAt(1, 25, 0, 15, "DOS002 File Was Not Found            ");
  const std::vector<Cell> before = Snapshot();
  const int bells = ConsoleBellCount();
  const int tones = ConsoleToneCount();
  // The letters of the extended keys' scan codes as ordinary keys (F5's
  // "?" among them), other ordinary keys, extended keys the list has no use
  // for (F1, Left, Right, Shift-Tab) and the paging keys on the only page
  // (PgUp, PgDn, Home, End).
  RunKeys(std::string("h<=>?IQGOPHS ax\t\b") + ExtendedKey(59) + ExtendedKey(75) + ExtendedKey(77) + ExtendedKey(15) +
          ExtendedKey(73) + ExtendedKey(81) + ExtendedKey(71) + ExtendedKey(79));
  EXPECT_TRUE(SameRows(before, Snapshot()));
  EXPECT_EQ(ConsoleBellCount(), bells);
  EXPECT_EQ(ConsoleToneCount(), tones);
  EXPECT_EQ(Results.List.CurRow, 5);
}

TEST_F(Paging, EnterOnAPageSetsFillRowBackAndReturns) {
  AddMatches(2);
  OpenFinalPage();
  RunKeys("");
  EXPECT_EQ(Results.List.FillRow, 3);
  EXPECT_EQ(Results.List.MatchCount, 2u);
}

TEST_F(Paging, EscEndsTheRunWithExitCodeOneAndTheBanner) {
  for (bool fullPage : {true, false}) {
    SCOPED_TRACE(fullPage ? "full page" : "final page");
    SetUp();
    ConsolePushKeys(kDown + kEsc);
    try {
      if (fullPage) {
        AddMatches(17);
      } else {
        AddMatches(2);
        OpenFinalPage();
        ListKeys();
      }
      ADD_FAILURE() << "Esc did not end the run";
    } catch (const ProgramEnded& end) {
      EXPECT_EQ(end.code, 1);
    }
    const std::string banner = ScreenRowText(1);
    EXPECT_EQ(banner.substr(0, 5), "     ");
    EXPECT_NE(banner.find("MORVAL"), std::string::npos);
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(ScreenRowText(row), std::string(80, ' ')) << "row " << row;
    EXPECT_EQ(CursorCol(), 1);
    EXPECT_EQ(CursorRow(), 24);
    EXPECT_EQ(CurrentForeColor(), 15);
    // ConsoleOut was closed on the way out.
    TextWrite(Toolkit.ConsoleOut, "x");
    EXPECT_NE(IoCode(), 0);
  }
}

}  // namespace
