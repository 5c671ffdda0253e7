// Erase (Alt-F1 at once, Delete after a yes) and rename from the list, on
// real files of a temporary drive C:.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/console.h"
#include "results/results.h"
#include "support/long_path.h"
#include "support/results_fixture.h"
#include "toolkit/screen.h"

using namespace results_test;

namespace {

const std::string kNotFound = "DOS002 File Was Not Found            ";
const std::string kAccessDenied = "DOS005 File Access Denied            ";

// The files of a host directory, by name.
std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

using FileActions = ResultsDiskTest;

TEST_F(FileActions, EraseRemovesTheFileAndMarksTheRow) {
  struct Case {
    std::string hostDir, dosDir, fileName;
  };
  const Case cases[] = {
      {"", "C:\\", "AUTOEXEC.BAT"},
      {"SUB", "C:\\SUB", "READ.ME"},  // fill blanks before the dot
      {"SUB", "C:\\SUB", "README"},   // no extension
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dosDir + " " + c.fileName);
    SetUp();
    const std::string host = c.hostDir.empty() ? c.fileName : c.hostDir + "/" + c.fileName;
    WriteFile(host, "data");
    WriteFile(c.hostDir.empty() ? "KEEP.TXT" : c.hostDir + "/KEEP.TXT", "keep");
    ListPage(c.dosDir, {c.fileName, "KEEP.TXT"});
    const long long paused = ConsolePausedMs();
    RunKeys(kAltF1);
    EXPECT_FALSE(Exists(host));
    EXPECT_TRUE(Exists(c.hostDir.empty() ? "KEEP.TXT" : c.hostDir + "/KEEP.TXT"));
    EXPECT_EQ(ConsolePausedMs() - paused, 100);  // the flash, no tone
    EXPECT_EQ(Results.ResultRows[4].Date, "*Erased*");
    EXPECT_EQ(Results.ResultRows[4].Mark, "E");
    EXPECT_EQ(RowSpan(4, 58, 65), "*Erased*");
    EXPECT_EQ(ScreenCell(58, 4).attr, Attr(0, 7));
    EXPECT_EQ(Results.List.CurRow, 5);
    EXPECT_EQ(ScreenCell(3, 5).attr, Attr(3, 15));
    // The key box is back in its own colours.
    EXPECT_EQ(RowSpan(23, 2, 13), "ALT F1 Erase");
    EXPECT_EQ(ScreenCell(2, 23).attr, Attr(0, 11));
    EXPECT_EQ(ScreenCell(13, 23).attr, Attr(0, 15));
  }
}

TEST_F(FileActions, SecondEraseOfARowShowsNotFoundWithTwoTonesAndNoFlash) {
  WriteFile("SUB/A.TXT", "a");
  ListPage("C:\\SUB", {"A.TXT", "B.TXT"});
  RunKeys(kAltF1);
  const long long paused = ConsolePausedMs();
  const int bells = ConsoleBellCount();
  RunKeys(kUp + kAltF1);
  EXPECT_EQ(RowSpan(25, 1, 37), kNotFound);
  EXPECT_EQ(ConsoleBellCount() - bells, 2);
  EXPECT_EQ(ConsolePausedMs() - paused, 120);  // two 60 ms sweeps, no 100 ms flash
  EXPECT_EQ(Results.List.CurRow, 4);
  EXPECT_EQ(Results.ResultRows[4].Mark, "E");
}

TEST_F(FileActions, DeleteAsksAndErasesOnlyOnYes) {
  struct Case {
    std::string label;
    int downs;         // the row lit before Delete: 4 + downs
    std::string answer;
    bool erased;
    int bells;         // the question's tone and one per key it refuses
    int curRowAfter;
  };
  const Case cases[] = {
      {"y", 0, "y", true, 1, 5},
      {"Y on the last row wraps to the top", 1, "Y", true, 1, 4},
      {"n", 0, "n", false, 1, 4},
      {"N", 1, "N", false, 1, 5},
      {"Esc", 0, kEsc, false, 1, 4},
      {"other keys, then y", 0, "x" + kDown + kEnter + "y", true, 4, 5},
      {"other keys, then n", 0, " " + kAltF1 + "n", false, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SetUp();
    WriteFile("SUB/A.TXT", "a");
    WriteFile("SUB/B.TXT", "b");
    ListPage("C:\\SUB", {"A.TXT", "B.TXT"});
    RunKeys(Repeat(kDown, c.downs));
    const int row = 4 + c.downs;
    const std::string target = row == 4 ? "SUB/A.TXT" : "SUB/B.TXT";
    const std::string other = row == 4 ? "SUB/B.TXT" : "SUB/A.TXT";
    const int bells = ConsoleBellCount();
    const long long paused = ConsolePausedMs();
    RunKeys(kDelete + c.answer);
    EXPECT_EQ(Exists(target), !c.erased);
    EXPECT_TRUE(Exists(other));
    EXPECT_EQ(Results.ResultRows[row].Mark, c.erased ? "E" : "*");
    EXPECT_EQ(RowSpan(row, 58, 65), c.erased ? "*Erased*" : "03-17-87");
    EXPECT_EQ(ConsoleBellCount() - bells, c.bells);
    // 60 ms for each tone; the key box flashes only for an erase.
    EXPECT_EQ(ConsolePausedMs() - paused, 60 * c.bells + (c.erased ? 100 : 0));
    EXPECT_EQ(Results.List.CurRow, c.curRowAfter);
    EXPECT_EQ(ScreenCell(3, c.curRowAfter).attr, Attr(3, 15));
    EXPECT_EQ(RowSpan(25, 1, 79), std::string(79, ' '));
    EXPECT_EQ(RowSpan(23, 2, 13), "ALT F1 Erase");
    EXPECT_EQ(CursorShapeNow(), CursorShape::Hidden);
  }
}

TEST_F(FileActions, DeleteQuestionStandsWhereTheOverlayQuestionStands) {
  WriteFile("SUB/A.TXT", "a");
  ListPage("C:\\SUB", {"A.TXT"});
  // The script ends while the question waits: the headless console then acts
  // as Ctrl-Break, whose "^C" and line end at the cursor scroll the screen
  // up one row.  The cursor stands one blank after the question, and after
  // it, in white, the host file, cut from the left to end by column 79; the
  // "^C" at the cursor writes over its first character.
  ConsolePushKeys(kDelete);
  EXPECT_THROW(ListKeys(), ProgramEnded);
  const std::string host = CutFromLeft(Host("SUB/A.TXT").string(), 46);
  EXPECT_EQ(RowSpan(24, 1, 34), std::string(13, ' ') + "Erase file [Y/N] ? ^C");
  EXPECT_EQ(RowSpan(24, 35, 33 + static_cast<int>(host.size())), host.substr(1));
  for (int col = 14; col <= 31; ++col) EXPECT_EQ(ScreenCell(col, 24).attr, Attr(0, 14)) << "column " << col;
  EXPECT_EQ(ScreenCell(35, 24).attr, Attr(0, 15));
  EXPECT_TRUE(Exists("SUB/A.TXT"));
}

TEST_F(FileActions, DeleteOnAnErasedRowShowsNotFoundWithoutAsking) {
  WriteFile("SUB/A.TXT", "a");
  ListPage("C:\\SUB", {"A.TXT", "B.TXT"});
  RunKeys(kAltF1 + kUp);
  WriteFile("SUB/A.TXT", "back again");
  const int bells = ConsoleBellCount();
  // A "y" that the question would take stays for the key loop, which ignores it.
  RunKeys(kDelete + "y");
  EXPECT_EQ(RowSpan(25, 1, 37), kNotFound);
  EXPECT_EQ(ConsoleBellCount() - bells, 2);
  EXPECT_EQ(ReadFile("SUB/A.TXT"), "back again");
}

TEST_F(FileActions, FailedEraseShowsItsCodeAndLeavesTheRow) {
  WriteFile("SUB/LOCKED.TXT", "locked");
  MakeReadOnly("SUB/LOCKED.TXT");
  ListPage("C:\\SUB", {"LOCKED.TXT", "B.TXT"});
  const long long paused = ConsolePausedMs();
  RunKeys(kAltF1);
  EXPECT_TRUE(Exists("SUB/LOCKED.TXT"));
  EXPECT_EQ(RowSpan(25, 1, 37), kAccessDenied);
  EXPECT_EQ(ConsolePausedMs() - paused, 220);  // flash, then two tones
  EXPECT_EQ(Results.ResultRows[4].Mark, "*");
  EXPECT_EQ(Results.ResultRows[4].Date, "03-17-87");
  EXPECT_EQ(Results.List.CurRow, 4);
  EXPECT_EQ(RowSpan(23, 2, 13), "ALT F1 Erase");
}

TEST_F(FileActions, EraseOnALongDirectoryReachesItsOwnFile) {
  // The first 63 characters of the listed directory name another real
  // directory that holds a file of the same name.
  const std::string cutDir = "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGGGG";
  const std::string fullDir = cutDir + "/SUBDIR";
  WriteFile(cutDir + "/VICTIM.TXT", "decoy");
  WriteFile(fullDir + "/VICTIM.TXT", "listed");
  std::string dosDir = "C:\\" + fullDir;
  std::replace(dosDir.begin(), dosDir.end(), '/', '\\');
  ASSERT_EQ(dosDir.size(), 70u);
  ListPage(dosDir, {"VICTIM.TXT"});
  RunKeys(kAltF1);
  EXPECT_FALSE(Exists(fullDir + "/VICTIM.TXT"));
  EXPECT_EQ(ReadFile(cutDir + "/VICTIM.TXT"), "decoy");
  EXPECT_EQ(Results.ResultRows[4].Mark, "E");
}

// A row whose directory is 250 characters long: its row path (263) and
// the copy's and rename's targets are longer than 255 characters.  Cut
// there, each named the file VICTIM, COPY or NEW beside the listed one.
TEST_F(FileActions, ActionsOnADirectoryOf250CharactersReachTheirOwnFile) {
  const auto [host, dos] = DirectoryOf250Characters();
  ASSERT_EQ(dos.size(), 250u);
  struct Case {
    std::string label, keys;
    std::string gone, made;  // the host file no longer there, the one made ("" none)
  };
  const Case cases[] = {
      {"erase", kAltF1, "VICTIM.TXT", ""},
      {"copy", kF3 + Retype("COPY.TXT", 10), "", "COPY.TXT"},
      {"rename", kF2 + Retype("NEW.TXT", 10), "VICTIM.TXT", "NEW.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SetUp();
    WriteFile(host + "VICTIM.TXT", "listed");
    for (const char* decoy : {"VICTIM", "COPY", "NEW"}) WriteFile(host + decoy, "decoy");
    ListPage(dos, {"VICTIM.TXT"});
    RunKeys(c.keys);
    EXPECT_EQ(RowSpan(25, 1, 79), std::string(79, ' '));
    for (const char* decoy : {"VICTIM", "COPY", "NEW"}) EXPECT_EQ(ReadFile(host + decoy), "decoy") << decoy;
    if (!c.gone.empty()) {
      EXPECT_FALSE(Exists(host + c.gone));
    }
    if (!c.made.empty()) {
      EXPECT_EQ(ReadFile(host + c.made), "listed");
    }
  }
  // The browser opens the listed file (the script ends in the browser,
  // which acts as Ctrl-Break there, with the file's first page shown).
  SetUp();
  WriteFile(host + "VICTIM.TXT", "listed");
  WriteFile(host + "VICTIM", "decoy");
  ListPage(dos, {"VICTIM.TXT"});
  ConsolePushKeys(kF4);
  EXPECT_THROW(ListKeys(), ProgramEnded);
  EXPECT_EQ(RowSpan(3, 1, 6), "listed");
}

TEST_F(FileActions, RenameTakesTheTypedNameInTheFilesDirectory) {
  struct Case {
    std::string typed, hostName, name, ext, nameArea;  // hostName: cut to 8.3 as the row shows it
  };
  const Case cases[] = {
      {"NEW.DAT", "NEW.DAT", "NEW", "DAT", "NEW     .DAT"},
      {"nodot", "NODOT", "NODOT", "", "NODOT   .   "},
      {"ABCDEFGHIJ.KL", "ABCDEFGH.KL", "ABCDEFGH", "KL", "ABCDEFGH.KL "},
      {"X.ABCD", "X.ABC", "X", "ABC", "X       .ABC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SetUp();
    WriteFile("SUB/OLDNAME.TXT", "content");
    ListPage("C:\\SUB", {"OLDNAME.TXT", "OTHER.TXT"});
    RunKeys(kF2 + Retype(c.typed, 11));
    EXPECT_FALSE(Exists("SUB/OLDNAME.TXT"));
    const std::vector<std::string> files = FilesIn(Host("SUB"));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], c.hostName);
    EXPECT_EQ(ReadFile("SUB/" + files[0]), "content");
    EXPECT_EQ(Results.ResultRows[4].Name, c.name);
    EXPECT_EQ(Results.ResultRows[4].Ext, c.ext);
    EXPECT_EQ(RowSpan(4, 31, 42), c.nameArea);
    for (int col = 31; col <= 42; ++col) EXPECT_EQ(ScreenCell(col, 4).attr, Attr(3, 15)) << "column " << col;
    EXPECT_EQ(RowSpan(23, 2, 13), "ALT F1 Erase");
    EXPECT_EQ(CursorShapeNow(), CursorShape::Hidden);
  }
}

TEST_F(FileActions, RenamePromptShowsTheDisplayName) {
  WriteFile("SUB/READ.ME", "x");
  ListPage("C:\\SUB", {"READ.ME"});
  // The script ends inside the editor, which acts as Ctrl-Break there ("^C"
  // at the cursor, moved past the prompt first): the prompt is on the screen
  // as the editor shows it.
  ConsolePushKeys(Repeat(ExtendedKey(77), 12));
  EXPECT_THROW(RenameRow(4), ProgramEnded);
  std::string prompt = "Rename file :               As :             ";
  prompt.replace(14, 7, "READ.ME");  // column 16
  prompt.replace(33, 7, "READ.ME");  // the field, column 35
  EXPECT_EQ(RowSpan(23, 2, 46), prompt);
  EXPECT_EQ(ScreenCell(2, 23).attr, Attr(0, 11));
  EXPECT_EQ(ScreenCell(16, 23).attr, Attr(0, 15));
  EXPECT_EQ(ScreenCell(35, 23).attr, Attr(0, 15));
  EXPECT_EQ(RowSpan(22, 1, 80), std::string(80, '\0'));
  EXPECT_EQ(RowSpan(24, 1, 80), std::string(80, '\0'));
}

TEST_F(FileActions, RenameEscapeOrRefusalChangesNothing) {
  struct Case {
    std::string label, keys;
    bool targetExists;
  };
  const Case cases[] = {
      {"Esc in the field", kF2 + "ZZZ" + kEsc, false},
      {"existing target", kF2 + Retype("TAKEN.TXT", 11), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SetUp();
    WriteFile("SUB/OLDNAME.TXT", "old");
    if (c.targetExists) WriteFile("SUB/TAKEN.TXT", "taken");
    ListPage("C:\\SUB", {"OLDNAME.TXT"});
    const int bells = ConsoleBellCount();
    RunKeys(c.keys);
    EXPECT_EQ(ReadFile("SUB/OLDNAME.TXT"), "old");
    EXPECT_EQ(FilesIn(Host("SUB")).size(), c.targetExists ? 2u : 1u);
    if (c.targetExists) {
      EXPECT_EQ(ReadFile("SUB/TAKEN.TXT"), "taken");
      EXPECT_EQ(RowSpan(25, 1, 37), kAccessDenied);
      EXPECT_EQ(ConsoleBellCount() - bells, 1);  // rename adds no second tone
    } else {
      EXPECT_EQ(RowSpan(25, 1, 79), std::string(79, ' '));
    }
    EXPECT_EQ(Results.ResultRows[4].Name, "OLDNAME ");
    EXPECT_EQ(Results.ResultRows[4].Ext, "TXT");
    EXPECT_EQ(RowSpan(4, 31, 42), "OLDNAME .TXT");
    EXPECT_EQ(RowSpan(23, 2, 13), "ALT F1 Erase");
    EXPECT_EQ(CursorShapeNow(), CursorShape::Hidden);
  }
}

// A typed name is cut to 8.3 by the file services; the row shows the name
// the file got (and its directory), so erase and browse on the row reach
// the renamed file and nothing else.  A name that is taken once cut, or
// that DOS would not take, leaves everything as it was.
TEST_F(FileActions, ARenamedRowReachesTheRenamedFileAndOnlyIt) {
  struct Case {
    std::string typed;
    std::string decoy;    // a file there before, under C:\ ("" for none)
    std::string renamed;  // the host file afterwards, "" when refused
    std::string dir, name, ext;  // the row afterwards
    std::string status;   // row 25 after the rename ("" blank)
  };
  const Case cases[] = {
      {"LONGFILEN.TXT", "SUB/longfile.txt", "", "C:\\SUB", "A       ", "DAT", kAccessDenied},
      {"A.TEXT", "SUB/a.tex", "", "C:\\SUB", "A       ", "DAT", kAccessDenied},
      {"NOTES.TXTT", "SUB/notes.txt", "", "C:\\SUB", "A       ", "DAT", kAccessDenied},
      {"abcdefghij.tx", "SUB/abcdefgh.t", "SUB/ABCDEFGH.TX", "C:\\SUB", "ABCDEFGH", "TX", ""},
      {"..\\X.DA", "x", "X.DA", "C:\\", "X", "DA", ""},
      {"..\\SUB\\N.LONG", "SUB/n", "SUB/N.LON", "C:\\SUB", "N", "LON", ""},  // 13 cells
      {".DAT", "SUB/.DAT", "", "C:\\SUB", "A       ", "DAT", "DOS003 Path Was Not Found            "},
      {"A\x0b" "B.TXT", "", "", "C:\\SUB", "A       ", "DAT", "DOS003 Path Was Not Found            "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SetUp();
    WriteFile("SUB/A.DAT", "mine");
    if (!c.decoy.empty()) WriteFile(c.decoy, "decoy");
    ListPage("C:\\SUB", {"A.DAT", "OTHER.TXT"});
    RunKeys(kF2 + Retype(c.typed, 5));
    const ResultRow& r = Results.ResultRows[4];
    EXPECT_EQ(r.Dir, c.dir);
    EXPECT_EQ(r.Name, c.name);
    EXPECT_EQ(r.Ext, c.ext);
    EXPECT_EQ(RowSpan(25, 1, 79), c.status.empty() ? std::string(79, ' ') : c.status + std::string(79 - c.status.size(), ' '));
    if (c.renamed.empty()) {
      EXPECT_EQ(ReadFile("SUB/A.DAT"), "mine");
    } else {
      EXPECT_FALSE(Exists("SUB/A.DAT"));
      EXPECT_EQ(ReadFile(c.renamed), "mine");
      EXPECT_EQ(RowSpan(4, 3, 2 + static_cast<int>(c.dir.size())), c.dir);
    }
    // The row names its own file: the browser opens it, erase removes it.
    TextFile viewed;
    TextBind(viewed, RowPath(r));
    TextOpenRead(viewed);
    ASSERT_EQ(IoCode(), 0) << RowPath(r);
    EXPECT_EQ(TextReadLine(viewed), "mine");
    TextClose(viewed);
    RunKeys(kAltF1);
    EXPECT_EQ(r.Mark, "E");
    EXPECT_FALSE(Exists(c.renamed.empty() ? "SUB/A.DAT" : c.renamed));
    if (!c.decoy.empty()) {
      EXPECT_EQ(ReadFile(c.decoy), "decoy");
    }
  }
}

}  // namespace
