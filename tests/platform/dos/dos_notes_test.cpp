// What the DOS layer leaves for standard error at the end: the file and the
// host's reason below a run-time error report, the drives a search cannot
// use, the drives that stop the start; and the host path behind a DOS name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dos.h"
#include "support/dos_fixture.h"

namespace {

class DosNotes : public DosTest {
 protected:
  // The DOS name a find hands out for the only entry of `dir` (a DOS path).
  std::string OnlyName(const std::string& dir) {
    DirEntryRec rec;
    FindFirstEntry(dir + "\\*.*", 0x3F, rec);
    while (FindStatus() == 0 && (rec.name == "." || rec.name == "..")) FindNextEntry(rec);
    EXPECT_EQ(FindStatus(), 0) << dir;
    return dir + "\\" + rec.name;
  }

  // Runs the I/O check after `act` and returns the lines the end would
  // write; the check must end the program.
  std::vector<std::string> NotesAfter(const std::function<void()>& act) {
    act();
    try {
      IoCheck();
      ADD_FAILURE() << "nothing was pending";
    } catch (const ProgramEnded&) {
    }
    return EndNoteLines();
  }
};

TEST_F(DosNotes, RunTimeErrorExplainedByTheFileAndTheHostsReason) {
  std::filesystem::create_directories(root / "MORVAL.OUT");
  PutFile(root / "ro.txt", "x");
  ::chmod((root / "ro.txt").c_str(), 0444);
  PutFile(root / "sub/ro.txt", "x");
  ::chmod((root / "sub/ro.txt").c_str(), 0444);
  ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("ro.txt", (root / "link.txt").c_str()), 0);
  std::filesystem::create_directories(root / "odd/\x1b[2J");
  struct Case {
    const char* what;
    bool create;          // TextCreate, else TextOpenRead
    std::string name;     // the DOS name; empty: the only entry of C:\ODD
    std::string cwd;      // the working directory, relative to the drive
    std::string note;
  };
  const std::vector<Case> cases = {
      {"a directory", true, "C:\\MORVAL.OUT", "", "mrv: MORVAL.OUT: Is a directory"},
      {"a read-only file", true, "C:\\RO.TXT", "", "mrv: ro.txt: Permission denied"},
      {"below the working directory", true, "C:\\SUB\\RO.TXT", "", "mrv: sub/ro.txt: Permission denied"},
      {"outside the working directory", true, "C:\\RO.TXT", "sub", "mrv: " + (root / "ro.txt") + ": Permission denied"},
      {"a FIFO to write", true, "C:\\PIPE", "", "mrv: pipe: Not a plain file"},
      {"a FIFO to read", false, "C:\\PIPE", "", "mrv: pipe: Not a plain file"},
      {"a link in the name's place", true, "C:\\LINK.TXT", "", "mrv: link.txt: Too many levels of symbolic links"},
      {"no such directory", true, "C:\\NODIR\\X.TXT", "", "mrv: C:\\NODIR\\X.TXT: No such file or directory"},
      {"no such file", false, "C:\\NONE.TXT", "", "mrv: C:\\NONE.TXT: No such file or directory"},
      {"no such drive", false, "Q:\\X.TXT", "", "mrv: Q:\\X.TXT: No such drive in MRV_DRIVES"},
      {"control codes in the host name", true, "", "", "mrv: odd/\\x1B[2J: Is a directory"},
  };
  for (const Case& c : cases) {
    StartDrives("C=" + root.path, c.cwd.empty() ? root.path : root / c.cwd);
    std::string name = c.name.empty() ? OnlyName("C:\\ODD") : c.name;
    TextFile f;
    TextBind(f, name);
    EXPECT_EQ(NotesAfter([&] { c.create ? TextCreate(f) : TextOpenRead(f); }), std::vector<std::string>{c.note})
        << c.what;
  }
}

TEST_F(DosNotes, OnlyTheFailureOfThePendingCodeIsExplained) {
  std::filesystem::create_directories(root / "A.DIR");
  std::filesystem::create_directories(root / "B.DIR");
  TextFile a, b;
  TextBind(a, "C:\\A.DIR");
  TextBind(b, "C:\\B.DIR");
  // The first failure stays pending, and so does its file.
  EXPECT_EQ(NotesAfter([&] {
              TextCreate(a);
              TextCreate(b);
            }),
            std::vector<std::string>{"mrv: A.DIR: Is a directory"});
  // A failure read and handled is forgotten with its code: a later code
  // without a file has no explanation.
  StartDrives("C=" + root.path, root.path);
  EXPECT_EQ(NotesAfter([&] {
              TextCreate(a);
              EXPECT_EQ(IoCode(), 5);
              SetIoCode(101);
            }),
            std::vector<std::string>{});
}

TEST_F(DosNotes, DrivesTheSearchCannotUse) {
  std::filesystem::create_directories(root / "d");
  PutFile(root / "file", "x");
  const std::string table = "C=" + root.path + ";D=" + (root / "d") + ";E=" + (root / "gone") + ";F=" + (root / "file");
  StartDrives(table, root.path);
  const std::string notIn = ": is not in MRV_DRIVES (" + table + ")";
  struct Case {
    std::string drive, note;
  };
  const std::vector<Case> cases = {
      {"C", ""},
      {"d", ""},
      {"E", "mrv: drive E: " + (root / "gone") + ": No such file or directory"},
      {"f", "mrv: drive F: " + (root / "file") + ": Not a directory"},
      {"Q", "mrv: drive Q" + notIn},
      {"q", "mrv: drive Q" + notIn},
      {"1", "mrv: drive 1" + notIn},
      {"/", "mrv: drive /" + notIn},
  };
  for (const Case& c : cases) EXPECT_EQ(DriveNote(c.drive), c.note) << c.drive;
}

TEST_F(DosNotes, AStartOnNoDriveNamesTheDirectoriesThatAreNotThere) {
  PutFile(root / "file", "x");
  std::string error;
  // "/" lies on E: the start goes on, the missing root is no matter yet;
  // without E it stops and names each root that is not there.
  EXPECT_TRUE(DosStartForTest("C=" + (root / "nope") + ";E=/", "/", &error)) << error;
  EXPECT_EQ(EndNoteLines(), std::vector<std::string>{});
  EXPECT_FALSE(DosStartForTest("C=" + (root / "nope") + ";D=" + (root / "file"), root.path, &error));
  EXPECT_EQ(error, "mrv: the working directory " + root.path + " is on no drive of MRV_DRIVES");
  EXPECT_EQ(EndNoteLines(), (std::vector<std::string>{"mrv: drive C: " + (root / "nope") + ": No such file or directory",
                                                      "mrv: drive D: " + (root / "file") + ": Not a directory"}));
}

TEST_F(DosNotes, OutOfMemoryIsSaidInPlainWords) {
  try {
    RunError(203);
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.code, 203);
  }
  EXPECT_EQ(EndNoteLines(), std::vector<std::string>{"mrv: out of memory"});
}

TEST_F(DosNotes, HostPathBehindADosName) {
  // Each file holds its host name, so a path that leads elsewhere shows.
  const std::vector<std::string> names = {"README.TXT", "readme.txt", "My Long Name.txt", "caf\xe9.txt",
                                          "two\nlines.txt"};
  for (const std::string& name : names) PutFile(root / ("sub/" + name), name);
  DirEntryRec rec;
  std::vector<std::string> found;
  for (FindFirstEntry("C:\\SUB\\*.*", 0x27, rec); FindStatus() == 0; FindNextEntry(rec))
    if (rec.name != "." && rec.name != "..") found.push_back("C:\\SUB\\" + rec.name);
  ASSERT_EQ(found.size(), names.size());
  std::vector<std::string> paths;
  for (const std::string& dos : found) {
    std::string host = HostPathOfName(dos);
    EXPECT_EQ(IoCode(), 0) << dos;
    ASSERT_EQ(host.rfind(root / "sub/", 0), 0u) << dos << " -> " << host;
    EXPECT_EQ(GetFile(host), host.substr(host.rfind('/') + 1)) << dos << " -> " << host;
    paths.push_back(host);
  }
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(std::unique(paths.begin(), paths.end()), paths.end()) << "two names lead to one file";
  EXPECT_EQ(HostPathOfName("C:\\SUB"), root / "sub");
  // The entry a find handed out last is asked for by its name in another
  // directory: that directory's own file.
  PutFile(root / "a/x.txt", "a");
  PutFile(root / "b/x.txt", "b");
  FindFirstEntry("C:\\A\\X.TXT", 0x27, rec);
  ASSERT_EQ(FindStatus(), 0);
  EXPECT_EQ(HostPathOfName("C:\\B\\X.TXT"), root / "b/x.txt");
  EXPECT_EQ(HostPathOfName("C:\\A\\X.TXT"), root / "a/x.txt");
  // Names that lead nowhere (the last find was of C:\A: these are looked up
  // again, not answered as a find saw them).
  struct Case {
    std::string dos;
    int code;
  };
  std::filesystem::remove(root / "sub/README.TXT");
  std::string goneAlias;
  for (const std::string& dos : found)
    if (HostPathOfName(dos).empty() && IoCode() == 2) goneAlias = dos;
  EXPECT_FALSE(goneAlias.empty()) << "the name of a removed file still leads somewhere";
  for (const Case& c : std::vector<Case>{{"C:\\SUB\\NONE.TXT", 2}, {"C:\\NODIR\\X.TXT", 3}, {"Q:\\X.TXT", 15}}) {
    EXPECT_EQ(HostPathOfName(c.dos), "") << c.dos;
    EXPECT_EQ(IoCode(), c.code) << c.dos;
  }
}

TEST_F(DosNotes, StandardOutputTakesBytesAndStaysOpen) {
  std::string captured = root / "stdout";
  std::fflush(stdout);
  int saved = ::dup(STDOUT_FILENO);
  int fd = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ::dup2(fd, STDOUT_FILENO);
  ::close(fd);
  TextFile out;
  BindStandardOutput(out);
  TextCreate(out);
  TextWrite(out, std::string("/a/caf\xe9\n/b\0", 11));
  TextClose(out);
  int code = IoCode();
  bool stillOpen = ::write(STDOUT_FILENO, "!", 1) == 1;
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(GetFile(captured), std::string("/a/caf\xe9\n/b\0!", 12));
}

}  // namespace
