// Names that someone else has planted where the program creates a file: the
// report file MORVAL.OUT and the target of a copy as a link (to a file
// outside the drive, or to nothing), a named pipe, a directory.  The program
// refuses with a code, never waits, and never writes outside the drive.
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

struct Planted {
  std::string label;
  std::function<void(const fs::path& at, const fs::path& outside)> plant;
};

// What can stand where a file is to be created.
const std::vector<Planted> kPlanted = {
    {"a link to a file outside the drive",
     [](const fs::path& at, const fs::path& outside) { fs::create_symlink(outside / "VICTIM.TXT", at); }},
    {"a link to nothing outside the drive",
     [](const fs::path& at, const fs::path& outside) { fs::create_symlink(outside / "NEW.TXT", at); }},
    {"a link to a file of the drive",
     [](const fs::path& at, const fs::path&) { fs::create_symlink(at.parent_path() / "SOURCE.TXT", at); }},
    {"a named pipe", [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
    {"a directory", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
};

class PlantedNames : public ReliabilityFixture {};

TEST_F(PlantedNames, TheReportFileIsRefusedWithCode5) {
  for (const Planted& p : kPlanted) {
    SCOPED_TRACE(p.label);
    fs::remove_all(root);
    MakeFile(root / "c" / "A.TXT", 1);
    WriteHost(root / "outside" / "VICTIM.TXT", "victim");
    fs::create_directories(root / "w");
    p.plant(root / "w" / "MORVAL.OUT", root / "outside");
    const auto outsideBefore = HostSnapshot(root / "outside");
    EXPECT_EQ(RunProgram("C=c;W=w", "w", {"*.TXT", "/C", "/D"}), 5);
    EXPECT_EQ(HostSnapshot(root / "outside"), outsideBefore);
  }
}

// The target typed for a copy is one of the planted names: refused with
// code 5 before any question (a "y" typed after it changes nothing), so no
// copy is written through a link, wherever it points.
TEST_F(PlantedNames, ACopyNeverWritesThroughAPlantedName) {
  for (const Planted& p : kPlanted) {
    SCOPED_TRACE(p.label);
    fs::remove_all(root);
    WriteHost(root / "c" / "SOURCE.TXT", "source");
    WriteHost(root / "outside" / "VICTIM.TXT", "victim");
    p.plant(root / "c" / "TARGET.TXT", root / "outside");
    ConsoleOpenForTest();
    StartDos("C=c", "c");
    ListMatches("SOURCE.TXT");
    const auto before = HostSnapshot(root);
    Act(CopyRow, 4, results_test::Retype("TARGET.TXT", 10) + "y");
    EXPECT_EQ(HostSnapshot(root), before);
    EXPECT_EQ(ScreenRowText(25).substr(0, 25), "DOS005 File Access Denied");
  }
}

// Every file service that writes refuses a link at the name itself with
// code 5, wherever it points (outside the drive, nowhere, a file of the
// drive): create, create new, open for writing and rename onto it; erase
// removes the link alone (a link to nothing it does not find: 2).  Nothing else on the host changes.
TEST_F(PlantedNames, NoFileServiceWritesThroughALinkAtTheName) {
  const std::vector<std::pair<std::string, fs::path>> links = {
      {"outside", "../outside/VICTIM.TXT"}, {"nowhere", "../outside/NEW.TXT"}, {"inside", "KEEP.TXT"}};
  for (const auto& [label, target] : links) {
    SCOPED_TRACE(label);
    fs::remove_all(root);
    WriteHost(root / "c" / "KEEP.TXT", "keep");
    WriteHost(root / "c" / "A.TXT", "a");
    WriteHost(root / "outside" / "VICTIM.TXT", "victim");
    fs::create_symlink(target, root / "c" / "LINK.TXT");
    StartDos("C=c", "c");
    const auto before = HostSnapshot(root);
    TextFile text;
    TextBind(text, "C:\\LINK.TXT");
    TextCreate(text);
    EXPECT_EQ(IoCode(), 5) << "TextCreate";
    BlockFile file;
    FileBind(file, "C:\\LINK.TXT");
    FileCreate(file, 1);
    EXPECT_EQ(IoCode(), 5) << "FileCreate";
    FileCreateNew(file, 1);
    EXPECT_EQ(IoCode(), 5) << "FileCreateNew";
    FileOpen(file, 1);
    EXPECT_EQ(IoCode(), 5) << "FileOpen";
    BlockFile other;
    FileBind(other, "C:\\A.TXT");
    FileRename(other, "C:\\LINK.TXT");
    EXPECT_EQ(IoCode(), 5) << "FileRename";
    EXPECT_EQ(HostSnapshot(root), before);
    // A link to nothing is never listed, and erase finds no file there.
    FileErase(file);
    EXPECT_EQ(IoCode(), label == "nowhere" ? 2 : 0) << "FileErase";
    auto after = before;
    if (label != "nowhere") after.erase("c/LINK.TXT");
    EXPECT_EQ(HostSnapshot(root), after) << "erase takes the link, nothing it points at";
  }
}

}  // namespace

namespace {

using namespace reliability_test;

// Names typed into the copy and rename fields (rename has 13 cells) that
// climb out of the drive with ".." or name a drive that is not there stay
// inside the drive (".." at a drive's root is the root) or are refused.
TEST_F(PlantedNames, TypedNamesNeverLeaveTheDrive) {
  struct Case {
    void (*action)(uint16_t);
    std::string typed;
    std::string landsAt;  // host path below the drive, "" when refused
  };
  const std::vector<Case> cases = {
      {CopyRow, "..\\..\\..\\OUT.TXT", "OUT.TXT"},
      {CopyRow, "C:\\..\\..\\OUT.TXT", "OUT.TXT"},
      {CopyRow, "C:..\\OUT.TXT", "OUT.TXT"},
      {CopyRow, "Q:\\OUT.TXT", ""},
      {RenameRow, "..\\..\\OUT.TXT", "OUT.TXT"},
      {CopyRow, "..\\SUB\\..\\..\\OUT.TXT", "OUT.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    fs::remove_all(root);
    WriteHost(root / "c" / "SUB" / "SOURCE.TXT", "source");
    WriteHost(root / "outside" / "KEEP.TXT", "keep");
    ConsoleOpenForTest();
    StartDos("C=c", "c/SUB");
    ListMatches("SOURCE.TXT");
    const auto outside = HostSnapshot(root / "outside");
    Act(c.action, 4, results_test::Retype(c.typed, 10));
    EXPECT_EQ(HostSnapshot(root / "outside"), outside);
    for (const auto& e : fs::directory_iterator(root))
      EXPECT_TRUE(e.path().filename() == "c" || e.path().filename() == "outside") << e.path() << " made beside the drive";
    if (!c.landsAt.empty()) {
      EXPECT_EQ(search_test::ReadBytes(root / "c" / c.landsAt), "source");
    } else {
      EXPECT_EQ(ScreenRowText(25).substr(0, 6), "DOS015");
    }
  }
}

}  // namespace
