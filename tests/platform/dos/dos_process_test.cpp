// The drive table, error codes, the I/O check and the run-time error report.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <new>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/dos/dos_state.h"
#include "support/dos_fixture.h"

namespace {

// Blank text stands for the single drive C=/. Otherwise entries are separated by ';', empty ones
// are skipped, letters are upper-cased and blanks around the parts are dropped. Roots must be
// absolute and are tidied, so "/tmp//./" becomes /tmp, while "/" keeps its slash. A refusal quotes
// the offending entry or names the repeated drive.
TEST(DosDriveTable, GoodAndMalformedEntries) {
  struct Case {
    const char* text;
    const char* drives;   // "C=/;D=/mnt" as parsed, or empty when refused
    const char* message;  // a piece of the message when refused
  };
  const Case cases[] = {
      {"", "C=/", nullptr},
      {"   ", "C=/", nullptr},
      {"C=/", "C=/", nullptr},
      {"c=/;d=/tmp/", "C=/;D=/tmp", nullptr},
      {"C=/;;D=/tmp;", "C=/;D=/tmp", nullptr},
      {" E = /tmp//./ ", "E=/tmp", nullptr},
      {"C", "", "'C' has no '='"},
      {"C=/;D", "", "'D' has no '='"},
      {"C=relative/dir", "", "'C=relative/dir' needs an absolute"},
      {"C=", "", "'C=' needs an absolute"},
      {"CD=/", "", "'CD=/' does not start with one drive letter"},
      {"1=/", "", "'1=/' does not start"},
      {"=/tmp", "", "'=/tmp' does not start"},
      {"C=/;c=/tmp", "", "drive C twice"},
  };
  for (const Case& c : cases) {
    std::vector<DosDrive> drives;
    std::string error;
    bool ok = ParseDriveTable(c.text, drives, error);
    std::string parsed;
    // The parsed drives are turned back into text in table order, so one string comparison checks
    // letters, roots and order together.
    for (const DosDrive& d : drives) {
      if (!parsed.empty()) parsed += ';';
      parsed.append(1, d.letter).append("=").append(d.root);
    }
    if (c.message) {
      EXPECT_FALSE(ok) << c.text;
      EXPECT_NE(error.find(c.message), std::string::npos) << c.text << ": " << error;
      EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    } else {
      EXPECT_TRUE(ok) << c.text << ": " << error;
      EXPECT_EQ(parsed, c.drives) << c.text;
    }
  }
}

// With the working directory at data/deep all three roots contain it, and E wins as the longest. A
// root matches only at a path separator: data is a prefix of database as text, yet that directory
// falls to C.
TEST(DosDriveTable, CurrentDriveIsTheLongestRootMatch) {
  TempDir t;
  std::filesystem::create_directories(t / "data/deep");
  std::filesystem::create_directories(t / "database");
  std::string error;
  std::string table = "C=" + t.path + ";D=" + (t / "data") + ";E=" + (t / "data/deep");
  ASSERT_TRUE(DosStartForTest(table, t / "data/deep", &error)) << error;
  EXPECT_EQ(GetCurrentDir(0), "E:\\");
  ASSERT_TRUE(DosStartForTest(table, t / "data", &error)) << error;
  EXPECT_EQ(GetCurrentDir(0), "D:\\");
  ASSERT_TRUE(DosStartForTest(table, t / "database", &error)) << error;
  EXPECT_EQ(GetCurrentDir(0), "C:\\DATABASE") << "a longer name is not below a root";
  // The only root lies below the working directory instead of above it, so no drive holds it and
  // the start fails.
  EXPECT_FALSE(DosStartForTest("C=" + (t / "data"), t.path, &error));
  EXPECT_NE(error.find("on no drive"), std::string::npos) << error;
  EXPECT_FALSE(DosStartForTest("C=nowhere", t.path, &error));
}

// The writing flag matters for EIO, which is 100 on a read and 101 on a write. A full disk, a file
// too big and an exceeded quota all give 101.
TEST(DosCodes, ErrnoTable) {
  struct Case {
    int err;
    bool writing;
    int code;
  };
  const Case cases[] = {
      {ENOENT, false, 2}, {ENOTDIR, false, 3}, {EMFILE, false, 4}, {ENFILE, false, 4},  {EACCES, false, 5},
      {EPERM, true, 5},   {EROFS, true, 5},    {EISDIR, false, 5}, {EEXIST, true, 5},   {EBADF, false, 6},
      {ENOMEM, false, 8}, {EXDEV, true, 17},   {ENOSPC, true, 101}, {EFBIG, true, 101}, {EDQUOT, true, 101},
      {EIO, false, 100},  {EIO, true, 101},    {0, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DosCodeFromErrno(c.err, c.writing), c.code) << "errno " << c.err << (c.writing ? " writing" : "");
}

TEST(DosCodes, FirstCodeStaysUntilRead) {
  // Reading clears the code. One left by an earlier test would otherwise stay pending and hide the
  // codes set here.
  IoCode();
  SetIoCode(2);
  SetIoCode(5);
  EXPECT_EQ(IoCode(), 2);
  EXPECT_EQ(IoCode(), 0);
}

TEST(DosRunError, ReportOnScreenAndExitCode) {
  ConsoleOpenForTest();
  IoCode();
  SetIoCode(5);
  testing::internal::CaptureStderr();
  try {
    IoCheck();
    ADD_FAILURE() << "IoCheck returned with a code pending";
  } catch (const ProgramEnded& e) {
    EXPECT_EQ(e.code, 5);
  }
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.substr(0, 21), "Runtime error 005 at ") << "no terminal: the report goes to standard error too";
  // 21 characters up to "at ", nine for the address (four hex digits, a colon, four more), then a
  // full stop and a line end make 32.
  EXPECT_EQ(err.size(), 32u) << err;
  EXPECT_EQ(err.substr(30), ".\n");
  std::string row = ScreenRowText(1);
  ASSERT_EQ(row.substr(0, 21), "Runtime error 005 at ");
  for (int i : {21, 22, 23, 24, 26, 27, 28, 29}) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(row[i]))) << row;
  EXPECT_EQ(row[25], ':');
  EXPECT_EQ(row.substr(30, 2), ". ");
  EXPECT_EQ(CursorRow(), 2) << "a line end follows";
  EXPECT_EQ(CursorCol(), 1);
  // The check took the pending code when it raised the error, so nothing is left to read and the
  // next check returns.
  EXPECT_EQ(IoCode(), 0);
  IoCheck();  // nothing pending: returns
}

TEST(DosRunError, HeapExhaustionEndsWith203) {
  ConsoleOpenForTest();
  InstallHeapGuard();
  std::new_handler guard = std::get_new_handler();
  ASSERT_NE(guard, nullptr);
  int ended = 0;
  try {
    // Calling the installed handler directly tests the guard without using up real memory. If it
    // returned, ended would stay 0 and the comparison with 203 would fail.
    guard();  // what operator new calls when the heap is exhausted
  } catch (const ProgramEnded& e) {
    ended = e.code;
  }
  // The handler is global to the process; removing it gives later tests the ordinary
  // std::bad_alloc again.
  std::set_new_handler(nullptr);
  EXPECT_EQ(ended, 203);
  EXPECT_EQ(ScreenRowText(1).substr(0, 21), "Runtime error 203 at ");
}

}  // namespace
