// Files and directories that vanish or change behind the program's back:
// between the drive scan and the search, and between the listing and an
// action on the list.  The search goes on with what is there; an action
// shows an error line and touches no other file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "support/reliability_fixture.h"
#include "support/results_fixture.h"

namespace {

using namespace reliability_test;
using search_test::MakeFile;

// The three texts are padded with blanks to 37 columns, so a comparison also catches leftovers of
// a longer message behind the error line.
const std::string kNotFound = "DOS002 File Was Not Found            ";
const std::string kPathNotFound = "DOS003 Path Was Not Found            ";
const std::string kAccessDenied = "DOS005 File Access Denied            ";

class Vanish : public ReliabilityFixture {
 protected:
  // `rel` is a host path with forward slashes and may name subdirectories, as in
  // "GONE/DEEP/C.TXT"; DOS paths are not built here.
  fs::path C(const std::string& rel) const { return root / "c" / rel; }
};

TEST_F(Vanish, ChangesBetweenTheScanAndTheSearch) {
  struct Case {
    std::string label;
    std::function<void(const fs::path& c)> change;
    // Expected report lines in order, each the DOS directory, a blank and the file name; the
    // comparison is exact, so an extra, missing or reordered line fails.
    std::vector<std::string> listed;
  };
  const std::vector<Case> cases = {
      {"nothing changes", [](const fs::path&) {},
       {"C:\\ A.TXT", "C:\\GONE B.TXT", "C:\\GONE\\DEEP C.TXT", "C:\\KEEP D.TXT"}},
      {"a directory removed", [](const fs::path& c) { fs::remove_all(c / "GONE"); }, {"C:\\ A.TXT", "C:\\KEEP D.TXT"}},
      {"a directory replaced by a file",
       [](const fs::path& c) {
         // The name has to be free first, since a file cannot be written where a directory stands.
         fs::remove_all(c / "GONE");
         WriteHost(c / "GONE", "now a file");
       },
       {"C:\\ A.TXT", "C:\\KEEP D.TXT"}},
      {"a directory replaced by a link to one outside the drive",
       [](const fs::path& c) {
         fs::remove_all(c / "GONE");
         // The directory outside also holds DEEP/C.TXT, so a search that followed the link would
         // still list "C:\GONE\DEEP C.TXT" and fail the case.
         fs::create_directory_symlink(c.parent_path() / "outside", c / "GONE");
       },
       {"C:\\ A.TXT", "C:\\KEEP D.TXT"}},
      {"a directory renamed", [](const fs::path& c) { fs::rename(c / "GONE", c / "MOVED"); },
       {"C:\\ A.TXT", "C:\\KEEP D.TXT"}},
      {"a file removed", [](const fs::path& c) { fs::remove(c / "KEEP" / "D.TXT"); },
       {"C:\\ A.TXT", "C:\\GONE B.TXT", "C:\\GONE\\DEEP C.TXT"}},
      {"the whole drive emptied",
       [](const fs::path& c) {
         // Removes only what lies in the drive's root; the root directory itself stays, so the
         // drive still exists but is empty.
         for (const auto& e : fs::directory_iterator(c)) fs::remove_all(e.path());
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(root / "c");
    MakeFile(C("A.TXT"), 1);
    MakeFile(C("GONE/B.TXT"), 2);
    MakeFile(C("GONE/DEEP/C.TXT"), 3);
    MakeFile(C("KEEP/D.TXT"), 4);
    MakeFile(root / "outside" / "SECRET.TXT", 5);
    MakeFile(root / "outside" / "DEEP" / "C.TXT", 5);
    StartDos("C=c;W=w", "w");
    // Starts each case from an empty tree, so no directory collected for the case before can be
    // searched.
    Tree = TreeState{};
    BuildTree("/C");
    // Made while the program waits for a key (as between two pages): the
    // search then reads every directory anew.
    c.change(root / "c");
    NoteUserWait();
    // The search walks the tree built before the change. That is why the renamed directory yields
    // nothing: GONE is no longer there, and MOVED was never collected.
    EXPECT_EQ(SearchBuiltTree("*.TXT", "W:\\MORVAL.OUT"), c.listed);
    // Directories that vanished must not leave an error code behind for the next file operation to
    // be blamed for.
    EXPECT_EQ(IoCode(), 0);
  }
}

// Each action on a row whose file changed after it was listed.  The whole
// drive is compared before and after: only what the case names may differ.
TEST_F(Vanish, ActionsOnFilesThatChangedAfterTheListing) {
  struct Case {
    std::string label;
    std::string file;  // the row acted on (DOS name)
    std::function<void(const fs::path& c)> change;
    void (*action)(uint16_t);
    std::string keys;
    std::string status;                          // row 25 afterwards, from column 1
    std::function<void(std::map<std::string, std::string>&)> expectChange;  // on the snapshot taken after `change`
  };
  // The name is captured by value because the returned function runs long after the parameter is
  // gone.
  auto removeFile = [](const std::string& name) { return [name](const fs::path& c) { fs::remove(c / name); }; };
  // For actions that must fail or be declined: the host has to look exactly as `change` left it.
  auto unchanged = [](std::map<std::string, std::string>&) {};
  const std::vector<Case> cases = {
      {"erase of a deleted file", "ONE.TXT", removeFile("ONE.TXT"), EraseRow, "", kNotFound, unchanged},
      {"erase after another file took the alias", "LONGNA~1.TXT",
       [](const fs::path& c) {
         fs::remove(c / "long name one.txt");
         // The listed row had the alias through "long name one.txt". If the action looked the
         // alias up in a fresh listing, it would erase this file instead; "not found" shows that
         // it does not.
         WriteHost(c / "long name alpha.txt", "alpha");  // first in byte order: a fresh listing names it LONGNA~1.TXT
       },
       EraseRow, "", kNotFound, unchanged},
      {"erase of a file replaced by a link to a file outside the drive", "ONE.TXT",
       [](const fs::path& c) {
         fs::remove(c / "ONE.TXT");
         // The one case that succeeds: the link itself goes, row 25 stays blank, and VICTIM.TXT
         // must survive.
         fs::create_symlink(c.parent_path() / "outside" / "VICTIM.TXT", c / "ONE.TXT");
       },
       EraseRow, "", "                                     ",
       [](std::map<std::string, std::string>& after) { after.erase("c/ONE.TXT"); }},
      {"erase in a directory replaced by a link to one outside the drive", "THREE.TXT",
       [](const fs::path& c) {
         fs::remove_all(c / "SUB");
         // A THREE.TXT exists outside too, so following the link would find a file to erase. The
         // expected code is 3, for the path, not 2, for the file.
         fs::create_directory_symlink(c.parent_path() / "outside", c / "SUB");
       },
       EraseRow, "", kPathNotFound, unchanged},
      {"copy out of a directory replaced by a link to one outside the drive", "THREE.TXT",
       [](const fs::path& c) {
         fs::remove_all(c / "SUB");
         // The outside THREE.TXT has other content; were the link followed, STOLEN.TXT would turn
         // up in the snapshot. The 9 passed to Retype is the length of the name THREE.TXT already
         // in the field.
         fs::create_directory_symlink(c.parent_path() / "outside", c / "SUB");
       },
       CopyRow, results_test::Retype("C:\\STOLEN.TXT", 9), kPathNotFound, unchanged},
      {"rename of a deleted file", "ONE.TXT", removeFile("ONE.TXT"), RenameRow, results_test::Retype("NEW.TXT", 7),
       kNotFound, unchanged},
      {"rename onto a name that appeared meanwhile", "ONE.TXT",
       [](const fs::path& c) { WriteHost(c / "NEW.TXT", "appeared"); }, RenameRow,
       results_test::Retype("NEW.TXT", 7), kAccessDenied, unchanged},
      {"copy of a deleted file", "ONE.TXT", removeFile("ONE.TXT"), CopyRow, results_test::Retype("COPY.TXT", 7),
       kNotFound, unchanged},
      {"copy onto a name that appeared meanwhile, answered no", "ONE.TXT",
       [](const fs::path& c) { WriteHost(c / "COPY.TXT", "appeared"); }, CopyRow,
       results_test::Retype("COPY.TXT", 7) + "n", "             Overlay Existing File [Y/N] ?", unchanged},
      {"browse of a deleted file", "ONE.TXT", removeFile("ONE.TXT"), BrowseRow, "", kNotFound, unchanged},
      {"browse of a file replaced by a directory", "ONE.TXT",
       [](const fs::path& c) {
         fs::remove(c / "ONE.TXT");
         fs::create_directory(c / "ONE.TXT");
       },
       BrowseRow, "", kAccessDenied, unchanged},
      {"browse of a file replaced by a named pipe", "ONE.TXT",
       [](const fs::path& c) {
         fs::remove(c / "ONE.TXT");
         // Opening a pipe for reading normally blocks until a writer comes, so a browse that did
         // so would hang the test. A failed ASSERT leaves only this lambda, not the test.
         ASSERT_EQ(::mkfifo((c / "ONE.TXT").c_str(), 0644), 0);
       },
       BrowseRow, "", kAccessDenied, unchanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Clears "outside" as well, so links, pipes and files planted by one case cannot reach the
    // next.
    fs::remove_all(root);
    WriteHost(C("ONE.TXT"), "one");
    WriteHost(C("TWO.TXT"), "two");
    WriteHost(C("long name one.txt"), "long one");
    WriteHost(C("long name two.txt"), "long two");
    WriteHost(C("SUB/THREE.TXT"), "three");
    WriteHost(root / "outside" / "VICTIM.TXT", "victim");
    WriteHost(root / "outside" / "THREE.TXT", "outside three");
    StartDos("C=c", "c");
    ListMatches("*.TXT");
    // Looked up before the change, while the listing still matches the disk; 0 means the name is
    // not listed.
    const uint16_t row = RowOf(c.file);
    ASSERT_NE(row, 0) << c.file << " is not listed";
    // A copy, not a reference, so that it keeps the old values if the action alters the row.
    const ResultRow before = Results.ResultRows[row];

    c.change(root / "c");
    // Taken after the change, so only the action's own effect can make the later comparison fail.
    std::map<std::string, std::string> expected = HostSnapshot(root);
    c.expectChange(expected);
    Act(c.action, row, c.keys);

    EXPECT_EQ(ScreenRowText(25).substr(0, c.status.size()), c.status);
    EXPECT_EQ(HostSnapshot(root), expected);
    // A blank row 25 marks the successful erase, whose row may change. In all other cases, the
    // declined overlay included, the row must keep its date.
    if (c.status != "                                     ") {
      EXPECT_EQ(Results.ResultRows[row].Date, before.Date) << "the row changed after a failure";
    }
  }
}

}  // namespace
