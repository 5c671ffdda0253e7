// Test helpers for the reliability tests: whole runs and pieces of runs on
// fixture trees (from search_fixture.h), a filesystem that fills up, an
// ordinary user's rights for a while, and snapshots of a host tree to show
// that nothing but the named file was touched.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <grp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "results/results.h"
#include "support/file_size_limit.h"
#include "support/search_fixture.h"
#include "toolkit/state.h"
#include "tree/dir_search.h"
#include "tree/drive_scan.h"
#include "tree/tree_state.h"

namespace reliability_test {

namespace fs = std::filesystem;

// Every entry below `root` (relative path) with what it is: a plain file's
// bytes, "<dir>", "<link> target", or "<other>".
inline std::map<std::string, std::string> HostSnapshot(const fs::path& root) {
  std::map<std::string, std::string> entries;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path rel = it->path().lexically_relative(root);  // a link is keyed by its own name
    if (it->is_symlink(ec)) {
      entries[rel.string()] = "<link> " + fs::read_symlink(it->path(), ec).string();
    } else if (it->is_directory(ec)) {
      entries[rel.string()] = "<dir>";
    } else if (it->is_regular_file(ec)) {
      entries[rel.string()] = search_test::ReadBytes(it->path());
    } else {
      entries[rel.string()] = "<other>";  // a pipe is never opened: that would wait for a writer
    }
  }
  return entries;
}

// A plain file with these bytes, its directories made.
inline void WriteHost(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// How a filesystem is made to fill up: a small tmpfs mounted on the
// directory (needs the right to mount), or a limit on the size of every file
// the process writes (RLIMIT_FSIZE, SIGXFSZ ignored so a write past it fails
// with EFBIG instead of killing the process).
enum class FullDiskKind { SmallTmpfs, FileSizeLimit };

inline const char* FullDiskName(FullDiskKind kind) {
  return kind == FullDiskKind::SmallTmpfs ? "SmallTmpfs" : "FileSizeLimit";
}

// A directory that takes at most `bytes` of file data while Fill is in
// force.  The tmpfs is mounted at once (and stays till the end); the file
// size limit holds only from Fill to Lift, so the fixture's own files can
// be written before and the test's output after.
class FullDisk {
 public:
  FullDisk(FullDiskKind kind, const fs::path& dir, std::size_t bytes) : kind_(kind), dir_(dir), bytes_(bytes) {
    fs::create_directories(dir);
    if (kind == FullDiskKind::SmallTmpfs) {
      const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
      mounted_ = ::mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }
  }
  ~FullDisk() {
    Lift();
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  // False when this kind cannot be had here (no right to mount).
  bool Available() const { return kind_ == FullDiskKind::FileSizeLimit || mounted_; }

  // From now on writes past the capacity fail.
  void Fill() {
    if (kind_ == FullDiskKind::FileSizeLimit && !limit_) limit_.emplace(bytes_);
  }

  // Writes may grow files again (the tmpfs stays full).
  void Lift() { limit_.reset(); }

 private:
  FullDiskKind kind_;
  fs::path dir_;
  std::size_t bytes_;
  bool mounted_ = false;
  std::optional<FileSizeLimit> limit_;
};

// The rights of an ordinary user (nobody) for the file operations of this
// process, while the object lives.  Effective ids only: the saved root id
// brings them back.
class OrdinaryUser {
 public:
  static constexpr uid_t kNobody = 65534;
  OrdinaryUser() {
    if (::geteuid() != 0) return;  // already an ordinary user
    groups_.resize(static_cast<std::size_t>(std::max(0, ::getgroups(0, nullptr))));
    groups_.resize(static_cast<std::size_t>(std::max(0, ::getgroups(static_cast<int>(groups_.size()), groups_.data()))));
    // No supplementary groups: root's group must not open what others cannot.
    active_ = ::setgroups(0, nullptr) == 0 && ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
  }
  ~OrdinaryUser() {
    if (!active_) return;
    // Later tests must not run as nobody.
    if (::seteuid(0) != 0 || ::setegid(0) != 0 || ::setgroups(groups_.size(), groups_.data()) != 0) std::abort();
  }
  OrdinaryUser(const OrdinaryUser&) = delete;
  OrdinaryUser& operator=(const OrdinaryUser&) = delete;
  // True when rights are now those of an ordinary user.
  bool Ordinary() const { return active_ || ::geteuid() != 0; }

 private:
  bool active_ = false;
  std::vector<gid_t> groups_;
};

// Runs of the program and of its pieces on fixture trees.
class ReliabilityFixture : public search_test::SearchFixture {
 protected:
  // The toolkit's start values, with ConsoleOut open as at start-up.
  static void OpenConsoleOut() {
    Toolkit = ToolkitState{};
    BindConsole(Toolkit.ConsoleOut);
    TextCreate(Toolkit.ConsoleOut);
    ASSERT_EQ(IoCode(), 0);
  }

  // The program's screen-mode search of drive C for `pattern` without its
  // run sequence: the tree built and searched, every match stored in
  // ResultRows (fewer than 17, so no page is handed over), the final page
  // opened as the run does.  Afterwards the file actions can be called on
  // the rows, as the key loop would.
  void ListMatches(const std::string& pattern) {
    OpenConsoleOut();
    Results = ResultsState{};
    ResetRows();
    Tree = TreeState{};
    Tree.Pattern = pattern;
    BuildTree("/C");
    SearchTree(Tree.DirTree);
    ListState& list = Results.List;
    ASSERT_LT(list.MatchCount, 17) << "the fixture lists too much for one page";
    ShowHeader(list.CurRow);
    list.PageRows = list.FillRow;
    BlankTail();
    list.CurRow = 4;
    DrawRowLit(4);
    ShowKeyBar();
  }

  // The row of ResultRows whose file has this DOS name ("NAME.EXT"); 0 when
  // none.
  static uint16_t RowOf(const std::string& dosName) {
    for (uint16_t row = 4; row <= Results.List.FillRow; ++row)
      if (DisplayName(Results.ResultRows[row]) == dosName) return row;
    return 0;
  }

  // A report-mode search of the tree built before, into `report` (a DOS
  // name), with the pattern; the report's lines as "DIR NAME.EXT".
  std::vector<std::string> SearchBuiltTree(const std::string& pattern, const std::string& report) {
    OpenConsoleOut();
    TextFile file;
    TextBind(file, report);
    TextCreate(file);
    EXPECT_EQ(IoCode(), 0);
    Tree.Pattern = pattern;
    Tree.ReportMode = true;
    Tree.Report = &file;
    SearchTree(Tree.DirTree);
    TextClose(file);
    EXPECT_EQ(IoCode(), 0);
    Tree.Report = nullptr;
    return ReportFiles(search_test::ReadBytes(HostOf(report)));
  }

  // The host path of a DOS name on the drives of StartDos (tests' own
  // files: drive letter and backslashes as the fixture laid them out).
  fs::path HostOf(const std::string& dosName) const {
    std::string rest = dosName.substr(3);
    for (char& c : rest)
      if (c == '\\') c = '/';
    return root / std::string(1, static_cast<char>(std::tolower(dosName[0]))) / rest;
  }

  // Runs one file action on `row` with these keys scripted; a script that
  // runs out ends the program (255), which fails the test.
  static void Act(void (*action)(uint16_t), uint16_t row, const std::string& keys) {
    ConsolePushKeys(keys);
    try {
      action(row);
    } catch (const ProgramEnded& end) {
      ADD_FAILURE() << "the action ended the program with " << end.code;
    }
  }
};

}  // namespace reliability_test
