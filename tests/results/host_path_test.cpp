// F5 and the Delete question: the host file of the highlighted row, on row
// 25, in its printable form, cut from the left past 79 columns; the next
// key clears it and then acts.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dos.h"
#include "results/results.h"
#include "support/results_fixture.h"
#include "toolkit/screen.h"

using namespace results_test;

namespace {

constexpr uint8_t kScanF5 = 63;

class HostPath : public ResultsDiskTest {
 protected:
  // Lists the plain files of DOS directory `dosDir` as a find hands them
  // out (aliases, twins and all) as the final page; returns how many.
  static int ListFound(const std::string& dosDir) {
    DirEntryRec rec;
    int count = 0;
    for (FindFirstEntry(dosDir + "\\*.*", 0, rec); FindStatus() == 0; FindNextEntry(rec)) {
      AddResultRow(Match(dosDir, rec.name));
      ++count;
    }
    OpenFinalPage();
    return count;
  }

  // Row 25 after F5 on `row`, columns 1 to 79.
  static std::string PathShownFor(int row) {
    Results.List.CurRow = static_cast<uint16_t>(row);
    EXPECT_TRUE(ListKey(0, kScanF5));
    return RowSpan(25, 1, 79);
  }

  // `text` padded with blanks to 79 columns.
  static std::string Padded(const std::string& text) { return text + std::string(79 - text.size(), ' '); }
};

// Each row of an alias, of two case twins and of a name with a control
// byte shows its own host file: erasing the row removes exactly the file
// shown, and no row shows another row's file.
TEST_F(HostPath, EachRowShowsItsOwnHostFile) {
  struct Case {
    std::string label, hostDir, dosDir;
    std::vector<std::string> hostNames;
  };
  const Case cases[] = {
      {"aliases", "LONG", "C:\\LONG", {"My Long Name.txt", "My Long Other.txt"}},
      {"case twins", "TWIN", "C:\\TWIN", {"readme.txt", "README.TXT", "ReadMe.txt"}},
      {"a control byte and invalid UTF-8", "CTRL", "C:\\CTRL",
       {std::string("bad\x01") + "name.txt", "caf\xE9.txt", "plain.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SetUp();
    std::set<std::string> files;
    for (const std::string& name : c.hostNames) {
      WriteFile(c.hostDir + "/" + name, name);
      files.insert(Host(c.hostDir + "/" + name).string());
    }
    const int rows = ListFound(c.dosDir);
    ASSERT_EQ(rows, static_cast<int>(c.hostNames.size()));
    std::vector<std::string> shown;
    for (int row = 4; row < 4 + rows; ++row) {
      shown.push_back(PathShownFor(row));
      EXPECT_EQ(ScreenCell(1, 25).attr, Attr(0, 15));
    }
    for (int i = 0; i < rows; ++i) {
      const int row = 4 + i;
      SCOPED_TRACE("row " + std::to_string(row) + ": " + shown[static_cast<std::size_t>(i)]);
      // The printable form of each host path: the control byte as \x01,
      // the byte that is no UTF-8 as \xE9.
      std::string expected;
      for (const std::string& file : files) {
        std::string printable = file;
        for (const char* bad : {"\x01", "\xE9"})
          if (const std::size_t at = printable.find(bad); at != std::string::npos)
            printable.replace(at, 1, bad[0] == '\x01' ? "\\x01" : "\\xE9");
        if (Padded(printable) == shown[static_cast<std::size_t>(i)]) expected = file;
      }
      ASSERT_FALSE(expected.empty()) << "no host file of the row";
      Results.List.CurRow = static_cast<uint16_t>(row);
      ASSERT_TRUE(ListKey(0, 104));  // Alt-F1
      files.erase(expected);
      for (const std::string& file : files) EXPECT_TRUE(std::filesystem::exists(file)) << file;
      EXPECT_FALSE(std::filesystem::exists(expected));
    }
  }
}

// A host path longer than 79 columns: "..." and its last 76 characters on
// row 25; the Delete question keeps its last 43 after "..." in columns 34
// to 79.  Characters code page 437 has
// are shown as its glyphs, others as their UTF-8 bytes.
TEST_F(HostPath, LongPathsAreCutFromTheLeft) {
  const std::string deep = "a directory with a long name/and another one below it/and a third";
  const std::string name = "\xC3\xBC" "ber \xE6\xBC\xA2 ends here.txt";  // ü, a CJK character
  WriteFile(deep + "/" + name, "x");
  // The DOS path of the deep directory, as a find names its parts.
  std::string dosDir = "C:";
  for (std::size_t from = 0; from <= deep.size();) {
    std::size_t to = deep.find('/', from);
    if (to == std::string::npos) to = deep.size();
    DirEntryRec rec;
    FindFirstEntry(dosDir + "\\*.*", kAttrDirectory, rec);
    ASSERT_EQ(FindStatus(), 0);
    while (FindStatus() == 0 && (rec.name == "." || rec.name == "..")) FindNextEntry(rec);
    ASSERT_EQ(FindStatus(), 0);
    dosDir += "\\" + rec.name;
    from = to + 1;
  }
  ASSERT_EQ(ListFound(dosDir), 1);
  const std::string whole = Host(deep).string() + "/\x81" "ber \\xE6\\xBC\\xA2 ends here.txt";
  ASSERT_GT(whole.size(), 79u);
  EXPECT_EQ(PathShownFor(4), "..." + whole.substr(whole.size() - 76));

  ConsolePushKeys(kDelete);
  EXPECT_THROW(ListKeys(), ProgramEnded);
  // Read back on row 24: the "^C" at the cursor (column 33) stands
  // over the first character of the name.
  const std::string asked = "..." + whole.substr(whole.size() - 43);
  EXPECT_EQ(RowSpan(24, 14, 79), "Erase file [Y/N] ? ^C" + asked.substr(1));
}

// The next key clears the path and then acts as usual; F5 on an erased row,
// or on a row whose file is gone, shows the DOS error line instead.
TEST_F(HostPath, TheNextKeyClearsItAndActs) {
  WriteFile("SUB/A.TXT", "a");
  WriteFile("SUB/B.TXT", "b");
  ListPage("C:\\SUB", {"A.TXT", "B.TXT"});
  EXPECT_EQ(PathShownFor(4), Padded(Host("SUB/A.TXT").string()));
  const int bells = ConsoleBellCount();
  EXPECT_TRUE(ListKey('x', 0));  // a key the list ignores: it only clears
  EXPECT_EQ(RowSpan(25, 1, 79), std::string(79, ' '));
  EXPECT_EQ(Results.List.CurRow, 4);
  PathShownFor(4);
  EXPECT_TRUE(ListKey(0, 80));  // Down, as usual
  EXPECT_EQ(Results.List.CurRow, 5);
  EXPECT_EQ(ScreenCell(3, 5).attr, Attr(3, 15));
  EXPECT_EQ(ConsoleBellCount(), bells);

  // An error line stays until the highlight moves, as every error line does.
  const std::string notFound = "DOS002 File Was Not Found            ";
  ListKey(0, 104);  // B.TXT erased, highlight back on row 4
  EXPECT_EQ(PathShownFor(5), Padded(notFound));
  std::filesystem::remove(Host("SUB/A.TXT"));
  EXPECT_EQ(PathShownFor(4), Padded(notFound));
  EXPECT_TRUE(ListKey('x', 0));
  EXPECT_EQ(RowSpan(25, 1, 37), notFound);
  // Delete on the row whose file is gone: the same line, no question.
  ListKey(0, 83);
  EXPECT_EQ(RowSpan(25, 1, 37), notFound);
  EXPECT_EQ(Results.ResultRows[4].Mark, "*");
}

}  // namespace
