// Copy and browse from the list, on real files of a temporary drive C:.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/console.h"
#include "results/results.h"
#include "support/handles_fixture.h"
#include "support/results_fixture.h"
#include "toolkit/error_line.h"
#include "toolkit/screen.h"

using namespace results_test;

namespace {

// Messages on row 25 are padded with blanks to 37 columns, so comparing columns 1 to 37 also shows
// that nothing of a longer earlier text stands behind them.
const std::string kNotFound = "DOS002 File Was Not Found            ";
const std::string kAccessDenied = "DOS005 File Access Denied            ";
const std::string kQuestion = "Overlay Existing File [Y/N] ?";
const std::string kHeader = "  Directory Name              FileName.Ext   File Size   FileDate  File Time    ";

// Bytes of every value, `size` long.
std::string Bytes(std::size_t size) {
  std::string out(size, '\0');
  // The step of 7 runs through all 256 values in each 256 bytes, and i / 256 shifts each further
  // run by one. Byte 2048 is therefore 8 where byte 0 is 0, so a block written twice or out of
  // order shows up.
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  return out;
}

class ListActions : public ResultsDiskTest {
 protected:
  // The copy prompt is drawn over the left of row 23, so finding both ends of the key bar there
  // and a hidden cursor shows that input is over.
  void ExpectKeyBarBack() const {
    EXPECT_EQ(RowSpan(23, 2, 13), "ALT F1 Erase");
    EXPECT_EQ(RowSpan(23, 66, 78), " CR  Continue");
    EXPECT_EQ(CursorShapeNow(), CursorShape::Hidden);
  }
};

TEST_F(ListActions, CopyFollowsTheTargetRulesAndTheOverlayAnswer) {
  struct Case {
    std::string label;
    std::size_t sourceSize;
    bool readOnlySource;
    std::string existing;  // a file that is there before, under C:\ (content "old")
    bool readOnlyExisting;
    std::string keys;       // after F3
    std::string copiedTo;   // where the source's bytes must be afterwards ("": nowhere new)
    int statusCol;          // where row 25 shows `status`
    std::string status;     // "": row 25 blank
    std::size_t filesInSub; // plain files in C:\SUB afterwards
  };
  // The 7 passed to Retype is the length of SRC.TXT, the name the field starts with; Enter alone
  // therefore aims the copy at its own source. Sizes go around the 2048 of the second case: 4097
  // is two such blocks and one byte. A read-only target is refused without the question, so its
  // keys hold no answer.
  const Case cases[] = {
      {"new name", 5000, false, "", false, Retype("DUP.TXT", 7), "SUB/DUP.TXT", 1, "", 2},
      {"exactly one block", 2048, false, "", false, Retype("DUP.TXT", 7), "SUB/DUP.TXT", 1, "", 2},
      {"lower case typed", 10, false, "", false, Retype("dup.txt", 7), "SUB/DUP.TXT", 1, "", 2},
      {"into a subdirectory", 3000, false, "SUB/INNER/KEEP", false, Retype("INNER\\IN.TXT", 7),
       "SUB/INNER/IN.TXT", 1, "", 1},
      {"name with a drive", 100, false, "", false, Retype("C:\\TOP.TXT", 7), "TOP.TXT", 1, "", 1},
      {"read-only source", 4097, true, "", false, Retype("RO.TXT", 7), "SUB/RO.TXT", 1, "", 2},
      {"overlay yes", 5000, false, "SUB/OLD.TXT", false, Retype("OLD.TXT", 7) + "y", "SUB/OLD.TXT", 1, "", 2},
      {"overlay no", 5000, false, "SUB/OLD.TXT", false, Retype("OLD.TXT", 7) + "N", "", 14, kQuestion, 2},
      {"overlay other keys, then Esc", 5000, false, "SUB/OLD.TXT", false,
       Retype("OLD.TXT", 7) + "x" + kDown + kEsc, "", 14, kQuestion, 2},
      {"onto itself", 5000, false, "", false, kEnter + "Y", "", 1, kAccessDenied, 1},
      {"read-only target", 5000, false, "SUB/OLD.TXT", true, Retype("OLD.TXT", 7), "", 1, kAccessDenied, 2},
      {"Esc in the field", 5000, false, "", false, "X" + kEsc, "", 1, "", 1},
      {"missing directory", 5000, false, "", false, Retype("NO\\X.TXT", 7), "", 1,
       "DOS003 Path Was Not Found            ", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // gtest has already run SetUp once before the body; each case runs it again because the file
    // count and the row 4 checks need a fresh drive and list.
    SetUp();
    const std::string source = Bytes(c.sourceSize);
    WriteFile("SUB/SRC.TXT", source);
    if (c.readOnlySource) MakeReadOnly("SUB/SRC.TXT");
    if (!c.existing.empty()) WriteFile(c.existing, "old");
    if (c.readOnlyExisting) MakeReadOnly(c.existing);
    ListPage("C:\\SUB", {"SRC.TXT", "NEXT.TXT"});
    RunKeys(kDown + kUp);
    // Must follow the arrow keys, since a move of the highlight blanks row 25. With text left
    // there, the blank check proves that the copy itself clears the row.
    WriteAt(1, 25, 0, 15, "left over");

    RunKeys(kF3 + c.keys);

    EXPECT_TRUE(ReadFile("SUB/SRC.TXT") == source) << "source changed";
    if (!c.copiedTo.empty()) {
      EXPECT_TRUE(ReadFile(c.copiedTo) == source) << c.copiedTo << " holds " << ReadFile(c.copiedTo).size() << " bytes";
    }
    // Covers the cases where the old file must survive: a declined or refused overlay, and KEEP
    // beside a copy into INNER. In "overlay yes" both names are equal and the check is skipped.
    if (!c.existing.empty() && c.existing != c.copiedTo) {
      EXPECT_EQ(ReadFile(c.existing), "old");
    }
    std::size_t filesInSub = 0;
    // Adds 0 or 1 for each entry and does not go into subdirectories, so the copy made in INNER is
    // not counted and that case expects 1.
    for (const auto& e : std::filesystem::directory_iterator(Host("SUB"))) filesInSub += e.is_regular_file();
    EXPECT_EQ(filesInSub, c.filesInSub);

    if (c.status.empty()) {
      EXPECT_EQ(RowSpan(25, 1, 79), std::string(79, ' '));
    } else {
      EXPECT_EQ(RowSpan(25, c.statusCol, c.statusCol + static_cast<int>(c.status.size()) - 1), c.status);
    }
    if (c.status == kQuestion) {
      EXPECT_EQ(ScreenCell(14, 25).attr, Attr(0, 14));
    }
    // The list is as it was.
    EXPECT_EQ(Results.List.CurRow, 4);
    EXPECT_EQ(ScreenCell(3, 4).attr, Attr(3, 15));
    EXPECT_EQ(RowSpan(4, 31, 42), "SRC     .TXT");
    EXPECT_EQ(Results.ResultRows[4].Mark, "*");
    ExpectKeyBarBack();
  }
}

// A target that lands on an existing host file under whatever DOS name
// asks first: one of two case twins (README~1.TXT and README~2.TXT, neither
// is README.TXT), or a name cut to 8.3 onto an existing one.  Only a yes
// writes, and only into the file the name leads to.
TEST_F(ListActions, CopyOntoATwinOrACutNameAsksFirst) {
  struct Case {
    std::string typed, answer;
    std::string written;  // the file that holds the source afterwards ("" none)
  };
  // LONGFILEN is cut to eight characters and TXTT to three, which gives LONGFILE.TXT and
  // NOTES.TXT, the names of two lower case files already there.
  const Case cases[] = {
      {"README.TXT", "n", ""},
      {"README.TXT", "y", "SUB/README.TXT"},
      {"LONGFILEN.TXT", "n", ""},
      {"LONGFILEN.TXT", "Y", "SUB/longfile.txt"},
      {"NOTES.TXTT", "y", "SUB/notes.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed + " " + c.answer);
    SetUp();
    // readme.txt and README.TXT can exist together only on a host file system that tells case
    // apart; elsewhere the count of 5 below would fail.
    const std::vector<std::string> others = {"SUB/readme.txt", "SUB/README.TXT", "SUB/longfile.txt", "SUB/notes.txt"};
    WriteFile("SUB/SRC.TXT", "source");
    for (const std::string& other : others) WriteFile(other, "old");
    ListPage("C:\\SUB", {"SRC.TXT"});
    ConsolePushKeys(kF3 + Retype(c.typed, 7));
    ConsolePushKeys(c.answer + kEnter);
    ListKeys();
    for (const std::string& other : others) EXPECT_EQ(ReadFile(other), other == c.written ? "source" : "old") << other;
    EXPECT_EQ(ReadFile("SUB/SRC.TXT"), "source");
    if (c.written.empty()) {
      EXPECT_EQ(RowSpan(25, 14, 13 + static_cast<int>(kQuestion.size())), kQuestion);
    }
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(Host("SUB"))) files += e.is_regular_file();
    EXPECT_EQ(files, 5u) << "nothing new made beside them";
  }
}

// Under ulimit -n 4 the copy cannot open the source's directory: the error
// line says 4 (a code outside the table of texts), not "Path Was Not Found".
TEST_F(ListActions, CopyWithNoHandleLeftShowsCode4) {
  WriteFile("SUB/SRC.TXT", "source");
  ListPage("C:\\SUB", {"SRC.TXT"});
  {
    HandlesUsedUp noneLeft;
    RunKeys(kF3 + Retype("DUP.TXT", 7));
  }
  const std::string expected = ErrorText(4);
  EXPECT_EQ(RowSpan(25, 1, static_cast<int>(expected.size())), expected);
  // Pins the wording as well, since the check of row 25 compares the screen only with what
  // ErrorText itself returns. The code has no leading zeros here, unlike DOS002.
  EXPECT_EQ(expected.substr(0, 5), "DOS4 ");
  EXPECT_FALSE(Exists("SUB/DUP.TXT"));
  ExpectKeyBarBack();
}

TEST_F(ListActions, CopyTonesOnlyWhereTheyBelong) {
  struct Case {
    std::string label, keys;
    int bells;
  };
  // The question sounds once, and once more for each key it refuses: "ab" then "n" gives 1 + 2 + 0
  // = 3. An error line after a copy adds one tone.
  const Case cases[] = {
      {"plain copy", Retype("DUP.TXT", 7), 0},
      {"question, two wrong keys, no", Retype("OLD.TXT", 7) + "ab" + "n", 3},
      {"onto itself", kEnter + "y", 2},  // the question, then the error line
      {"source gone", Retype("DUP.TXT", 7), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SetUp();
    if (c.label != "source gone") WriteFile("SUB/SRC.TXT", "src");
    WriteFile("SUB/OLD.TXT", "old");
    ListPage("C:\\SUB", {"SRC.TXT"});
    const int bells = ConsoleBellCount();
    RunKeys(kF3 + c.keys);
    EXPECT_EQ(ConsoleBellCount() - bells, c.bells);
    if (c.label == "source gone") {
      EXPECT_EQ(RowSpan(25, 1, 37), kNotFound);
    }
    EXPECT_EQ(ReadFile("SUB/OLD.TXT"), "old");
  }
}

TEST_F(ListActions, CopyPromptShowsTheDisplayName) {
  WriteFile("SUB/SRC.TXT", "src");
  ListPage("C:\\SUB", {"SRC.TXT"});
  // The script ends while the field waits, the cursor moved past the names:
  // the headless console then acts as Ctrl-Break ("^C" at the cursor).
  ConsolePushKeys(kF3 + Repeat(ExtendedKey(77), 20));
  EXPECT_THROW(ListKeys(), ProgramEnded);
  // The cells between the parts hold character 0, not blanks. They are built with std::string(1,
  // '\0') because a plain literal would end at its first zero when turned into a string.
  EXPECT_EQ(RowSpan(23, 1, 22), std::string(1, '\0') + "Copy File :" + std::string(1, '\0') + "SRC.TXT" +
                                   std::string(2, '\0'));
  EXPECT_EQ(RowSpan(24, 2, 20), "       To :" + std::string(1, '\0') + "SRC.TXT");
  EXPECT_EQ(ScreenCell(2, 23).attr, Attr(0, 11));
  EXPECT_EQ(ScreenCell(14, 23).attr, Attr(0, 15));
  EXPECT_EQ(ScreenCell(14, 24).attr, Attr(0, 15));
}

TEST_F(ListActions, BrowseOfAMissingFileLeavesThePage) {
  WriteFile("SUB/A.TXT", "a\r\n");
  WriteFile("SUB/B.TXT", "b\r\n");
  ListPage("C:\\SUB", {"A.TXT", "B.TXT", "C.TXT"});
  RunKeys(kDown);
  const std::vector<Cell> before = Snapshot();
  std::filesystem::remove(Host("SUB/B.TXT"));
  const int bells = ConsoleBellCount();
  RunKeys(kF4);
  EXPECT_TRUE(SameRows(before, Snapshot(), 24));
  EXPECT_EQ(RowSpan(25, 1, 37), kNotFound);
  EXPECT_EQ(ConsoleBellCount() - bells, 2);
  EXPECT_EQ(Results.List.CurRow, 5);
}

TEST_F(ListActions, BrowseRefusesAnErasedRowWithoutLookingAtTheDisk) {
  WriteFile("SUB/A.TXT", "a\r\n");
  ListPage("C:\\SUB", {"A.TXT", "B.TXT"});
  RunKeys(kAltF1 + kUp);
  // Alt-F1 moved the highlight to row 5 and Up brought it back. With the file there again, a look
  // at the disk would find it, so the refusal can only come from the row.
  WriteFile("SUB/A.TXT", "back again\r\n");
  const std::vector<Cell> before = Snapshot();
  RunKeys(kF4);
  EXPECT_TRUE(SameRows(before, Snapshot(), 24));
  EXPECT_EQ(RowSpan(25, 1, 37), kNotFound);
}

TEST_F(ListActions, BrowseThenRedrawsThePageAsItWas) {
  struct Case {
    int matches, downs, headerRow;
  };
  // headerRow is 4 + matches: 5 names fill rows 4 to 8, and 17 fill rows 4 to 20. Two downs light
  // row 6, sixteen the last row, 20.
  for (const Case c : {Case{5, 2, 9}, Case{17, 16, 21}}) {
    SCOPED_TRACE(std::to_string(c.matches) + " matches");
    SetUp();
    std::vector<std::string> names;
    for (int n = 1; n <= c.matches; ++n) {
      names.push_back("F" + std::to_string(n) + ".TXT");
      WriteFile("SUB/" + names.back(), "line of F" + std::to_string(n) + "\r\n");
    }
    // The Esc belongs to the browser and returns to the list; in the list itself it would end the
    // run.
    const std::string keys = Repeat(kDown, c.downs) + kF4 + kEsc;
    if (c.matches == 17) {
      // The 17th match fills the page and AddResultRow then runs the key loop itself, so the keys
      // have to be queued before the rows are added. A shorter page waits for RunKeys.
      ConsolePushKeys(keys + kEnter);
      for (const std::string& name : names) AddResultRow(Match("C:\\SUB", name));
    } else {
      ListPage("C:\\SUB", names);
      RunKeys(keys);
    }
    const int litRow = 4 + c.downs;
    EXPECT_EQ(RowSpan(1, 20, 60), "MORVAL Rel. 2.1  Disk File Search Utility");
    EXPECT_EQ(ScreenRowText(3), kHeader);
    for (int row = 4; row < c.headerRow; ++row) {
      // Name is kept padded to eight cells, so it makes up the 12 columns read together with the
      // dot and "TXT".
      EXPECT_EQ(RowSpan(row, 31, 42), Results.ResultRows[row].Name + "." + Results.ResultRows[row].Ext);
      EXPECT_EQ(ScreenCell(3, row).attr, row == litRow ? Attr(3, 15) : Attr(0, 7)) << "row " << row;
    }
    EXPECT_EQ(ScreenRowText(c.headerRow), kHeader);
    for (int row = c.headerRow + 1; row <= 21; ++row)
      EXPECT_EQ(ScreenRowText(row), std::string(80, ' ')) << "row " << row;
    EXPECT_EQ(RowSpan(25, 1, 79), std::string(79, ' '));
    ExpectKeyBarBack();
    // On a full page Enter has already set CurRow back to 4, so only the short page can still be
    // asked for the lit row.
    if (c.matches == 5) {
      EXPECT_EQ(Results.List.CurRow, litRow);
    }
  }
}

}  // namespace
