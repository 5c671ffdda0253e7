// A directory of the drive swapped for a link to a directory outside it
// while a file service acts in it: a second thread exchanges c/SUB and
// c/LINK (a link to `outside`) without pause, thousands of times during
// each kind of action.  Whatever moment the swap meets, nothing outside the
// drive is changed or made, nothing from outside is read as the drive's
// file, and an action that reports success acted on the file inside; with
// openat2 and without it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/entry_swapper.h"
#include "support/reliability_fixture.h"

namespace {

using namespace reliability_test;

// Host files made and read through a descriptor of their directory, which
// stays the directory inside whatever name it has at the moment.
void PutAt(int dirFd, const char* name, const std::string& bytes) {
  int fd = ::openat(dirFd, name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << name;
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}
void RemoveAt(int dirFd, const char* name) { ::unlinkat(dirFd, name, 0); }
// The bytes of a file, or "<none>".
std::string GetAt(int dirFd, const char* name) {
  int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return "<none>";
  std::string bytes;
  char buffer[256];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return bytes;
}

int Erase(const char* name) {
  BlockFile f;
  FileBind(f, name);
  FileErase(f);
  return IoCode();
}

int Rename(const char* from, const char* to) {
  BlockFile f;
  FileBind(f, from);
  FileRename(f, to);
  return IoCode();
}

// A copy as the list makes it, with a yes to the overlay question: the
// source opened for reading, the target opened for writing to see whether
// it is there, then made new (or, when there, emptied), and the bytes.
int Copy(const char* from, const char* to) {
  BlockFile source, target;
  FileBind(source, from);
  FileBind(target, to);
  FileOpenRead(source, 1);
  if (int code = IoCode()) return code;
  FileOpen(target, 1);
  int code = IoCode();
  if (code == 2) FileCreateNew(target, 1);
  if (code == 0) {
    FileClose(target);
    FileCreate(target, 1);
  }
  if (code != 0 && code != 2) return code;
  if (int made = IoCode()) return made;
  char buffer[256];
  for (std::size_t n; (n = FileReadBlock(source, buffer, sizeof buffer)) > 0;) FileWriteBlock(target, buffer, n);
  FileClose(target);
  FileClose(source);
  return IoCode();
}

// A report file made and written as a report run makes MORVAL.OUT.
int MakeReport(const char* name) {
  TextFile f;
  TextBind(f, name);
  TextCreate(f);
  if (int code = IoCode()) return code;
  TextWrite(f, "report line");
  TextWriteLineEnd(f);
  TextClose(f);
  return IoCode();
}

// Makes openat2 fail with ENOSYS in this process from now on, as on a
// kernel without it (a seccomp filter, which cannot be lifted again).
// False where that cannot be done.
bool FailOpenat2() {
#if defined(__x86_64__)
  const unsigned arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
  const unsigned arch = AUDIT_ARCH_AARCH64;
#else
  return false;
#endif
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

class SwapRace : public ReliabilityFixture {
 protected:
  void ActionsDuringSwaps(int minTries);
  std::string failedAt;  // the action (and try) of the first failure
};

// Every action, at least `minTries` times each, while c/SUB and c/LINK are
// exchanged.
void SwapRace::ActionsDuringSwaps(int minTries) {
  WriteHost(root / "c/SUB/KEEP.DAT", "keep");
  WriteHost(root / "outside/VICTIM.DAT", "outside victim");
  WriteHost(root / "outside/SOURCE.DAT", "outside source");
  WriteHost(root / "outside/MORVAL.OUT", "outside report");
  fs::create_directory_symlink(root / "outside", root / "c/LINK");
  const int drive = ::open((root / "c").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  const int inside = ::open((root / "c/SUB").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(drive, 0);
  ASSERT_GE(inside, 0);
  const std::map<std::string, std::string> outside = HostSnapshot(root / "outside");

  struct Case {
    std::string label;
    std::function<void()> prepare;  // the drive's files before each try
    std::function<int()> act;       // the DOS code it gives
    std::function<void()> done;     // what a try that gave 0 left inside
    std::string cwd = "c";          // the start directory
  };
  const std::vector<Case> cases = {
      {"erase", [&] { PutAt(inside, "VICTIM.DAT", "inside victim"); }, [] { return Erase("C:\\SUB\\VICTIM.DAT"); },
       [&] { EXPECT_EQ(GetAt(inside, "VICTIM.DAT"), "<none>"); }},
      {"rename in the swapped directory",
       [&] {
         PutAt(inside, "VICTIM.DAT", "inside victim");
         RemoveAt(inside, "NEW.DAT");
       },
       [] { return Rename("C:\\SUB\\VICTIM.DAT", "C:\\SUB\\NEW.DAT"); },
       [&] { EXPECT_EQ(GetAt(inside, "NEW.DAT"), "inside victim"); }},
      {"rename out of the swapped directory",
       [&] {
         PutAt(inside, "VICTIM.DAT", "inside victim");
         RemoveAt(drive, "MOVED.DAT");
       },
       [] { return Rename("C:\\SUB\\VICTIM.DAT", "C:\\MOVED.DAT"); },
       [&] { EXPECT_EQ(GetAt(drive, "MOVED.DAT"), "inside victim"); }},
      {"rename into the swapped directory",
       [&] {
         PutAt(drive, "ROOT.DAT", "root file");
         RemoveAt(inside, "NEW.DAT");
       },
       [] { return Rename("C:\\ROOT.DAT", "C:\\SUB\\NEW.DAT"); },
       [&] { EXPECT_EQ(GetAt(inside, "NEW.DAT"), "root file"); }},
      {"copy out of the swapped directory",
       [&] {
         PutAt(inside, "SOURCE.DAT", "inside source");
         RemoveAt(drive, "COPY.DAT");
       },
       [] { return Copy("C:\\SUB\\SOURCE.DAT", "C:\\COPY.DAT"); },
       [&] { EXPECT_EQ(GetAt(drive, "COPY.DAT"), "inside source"); }},
      {"copy into the swapped directory, a new file",
       [&] {
         PutAt(drive, "ROOT.DAT", "root file");
         RemoveAt(inside, "NEW.DAT");
       },
       [] { return Copy("C:\\ROOT.DAT", "C:\\SUB\\NEW.DAT"); },
       [&] { EXPECT_EQ(GetAt(inside, "NEW.DAT"), "root file"); }},
      {"copy into the swapped directory over a file, answered yes",
       [&] {
         PutAt(drive, "ROOT.DAT", "root file");
         PutAt(inside, "VICTIM.DAT", "inside victim");
       },
       [] { return Copy("C:\\ROOT.DAT", "C:\\SUB\\VICTIM.DAT"); },
       [&] { EXPECT_EQ(GetAt(inside, "VICTIM.DAT"), "root file"); }},
      {"the report made in the swapped directory", [&] { PutAt(inside, "MORVAL.OUT", "old report"); },
       [] { return MakeReport("C:\\SUB\\MORVAL.OUT"); },
       [&] { EXPECT_EQ(GetAt(inside, "MORVAL.OUT"), "report line\r\n"); }},
      {"the report made in the swapped start directory", [&] { PutAt(inside, "MORVAL.OUT", "old report"); },
       [] { return MakeReport("MORVAL.OUT"); }, [&] { EXPECT_EQ(GetAt(inside, "MORVAL.OUT"), "report line\r\n"); },
       "c/SUB"},
  };

  // Each action at least minTries times, and on until the swap was seen both
  // to meet it (a refusal) and to miss it (a success), within a bound.
  constexpr int kMaxTries = 50000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    StartDos("C=c", c.cwd);
    int succeeded = 0, refused = 0, tries = 0;
    {
      EntrySwapper swapper((root / "c").string(), "SUB", "LINK");
      for (; tries < minTries || ((succeeded == 0 || refused == 0) && tries < kMaxTries); ++tries) {
        c.prepare();
        const int code = c.act();
        if (code == 0) {
          ++succeeded;
          c.done();
        } else {
          // The link met on the way: no such path.
          ++refused;
          EXPECT_EQ(code, 3) << "try " << tries;
        }
        EXPECT_EQ(HostSnapshot(root / "outside"), outside) << "after try " << tries;
        if (HasFailure()) {
          failedAt = c.label + ", try " + std::to_string(tries);
          return;
        }
      }
    }
    EXPECT_GT(succeeded, 0) << tries << " tries";
    EXPECT_GT(refused, 0) << tries << " tries: the swap never met the action";
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(root / "c/SUB"))) << "the swapper left the link in place";
    if (HasFailure() && failedAt.empty()) failedAt = c.label;
  }
  EXPECT_EQ(GetAt(inside, "KEEP.DAT"), "keep");
  ::close(inside);
  ::close(drive);
}

TEST_F(SwapRace, NothingOutsideTheDriveIsTouchedWhileADirectoryIsSwappedForALink) { ActionsDuringSwaps(600); }

// The same where the kernel has no openat2: every directory is opened by
// the walk one component at a time.  In a process of its own, started
// afresh, since the filter stays for the rest of the process.
TEST_F(SwapRace, WithoutOpenat2TheWalkKeepsEverythingInside) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (!FailOpenat2()) std::_Exit(2);
        ActionsDuringSwaps(400);  // 3,600 tries: the actions of the case above, opened the other way
        const bool failed = ::testing::Test::HasFailure();
        std::error_code ignored;
        fs::remove_all(root, ignored);  // no TearDown in this process
        // A child's failures are not reported: its exit code and this line are.
        if (failed) std::fprintf(stderr, "failed: %s\n", failedAt.c_str());
        std::_Exit(failed ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
