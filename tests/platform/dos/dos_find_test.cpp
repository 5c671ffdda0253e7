// Finds over real temporary directories: names, attributes, masks, sizes,
// statuses and the stability of the names handed out.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <sys/socket.h>
#include <sys/un.h>
#include <utime.h>

#include "platform/dos.h"
#include "platform/dos/dos_find.h"
#include "platform/dos/dos_hostdir.h"
#include "platform/dos/dos_mounts.h"
#include "platform/dos/dos_names.h"
#include "support/dos_fixture.h"
#include "support/handles_fixture.h"

namespace {

struct Found {
  uint8_t attr;
  int64_t size;
  uint32_t time;
};

// Every entry a find gives, by name; the status that ended it in `status`.
std::map<std::string, Found> FindAll(const std::string& pattern, uint16_t mask, int* status = nullptr) {
  std::map<std::string, Found> out;
  DirEntryRec rec;
  FindFirstEntry(pattern, mask, rec);
  int guard = 0;
  while (FindStatus() == 0 && ++guard < 100000) {
    EXPECT_TRUE(out.emplace(rec.name, Found{rec.attr, rec.size, rec.time}).second) << "twice: " << rec.name;
    FindNextEntry(rec);
  }
  if (status) *status = FindStatus();
  return out;
}

std::string Names(const std::map<std::string, Found>& found) {
  std::string out;
  for (const auto& [name, f] : found) out += (out.empty() ? "" : " ") + name;
  return out;
}

class DosFind : public DosTest {};

TEST_F(DosFind, NamesOfADirectory) {
  PutFile(root / "readme.txt", "x");
  PutFile(root / "My Long Name.jpeg", "x");
  PutFile(root / "My Long Nose.jpeg", "x");
  PutFile(root / "Makefile", "x");
  PutFile(root / "caf\xC3\xA9.txt", "x");
  PutFile(root / "\xE2\x82\xAC uro", "x");
  std::filesystem::create_directory(root / "src");
  EXPECT_EQ(Names(FindAll("C:\\*.*", 63)),
            "CAF\x82.TXT MAKEFILE MYLONG~1.JPE MYLONG~2.JPE README.TXT SRC _URO~1");
  EXPECT_EQ(Names(FindAll("C:\\*", 63)), "MAKEFILE SRC _URO~1");
  EXPECT_EQ(Names(FindAll("c:\\*.jpe", 63)), "MYLONG~1.JPE MYLONG~2.JPE");
  EXPECT_EQ(Names(FindAll("*.TXT", 63)), "CAF\x82.TXT README.TXT");  // relative to the current directory
}

TEST_F(DosFind, StatusesForNoMatchMissingPathAndMissingDrive) {
  PutFile(root / "a.txt", "x");
  struct Case {
    const char* pattern;
    int status;
  };
  const Case cases[] = {
      {"C:\\*.BAT", 18}, {"C:\\NOSUCH\\*.*", 3}, {"C:\\A.TXT\\*.*", 3}, {"Q:\\*.*", 3}, {"C:\\A.TXT", 0},
  };
  for (const Case& c : cases) {
    DirEntryRec rec;
    FindFirstEntry(c.pattern, 63, rec);
    EXPECT_EQ(FindStatus(), c.status) << c.pattern;
  }
}

TEST_F(DosFind, DotEntriesBelowTheRootOnly) {
  std::filesystem::create_directories(root / "sub/inner");
  PutFile(root / "sub/f.txt", "x");
  auto sub = FindAll("C:\\SUB\\*.*", 16);
  EXPECT_EQ(Names(sub), ". .. F.TXT INNER");
  EXPECT_EQ(sub["."].attr & kAttrDirectory, kAttrDirectory);
  EXPECT_EQ(sub[".."].attr & kAttrDirectory, kAttrDirectory);
  EXPECT_EQ(Names(FindAll("C:\\*.*", 16)), "SUB");
  EXPECT_EQ(Names(FindAll("C:\\SUB\\*.TXT", 16)), "F.TXT");
  EXPECT_EQ(Names(FindAll("C:\\SUB\\*.*", 0)), "F.TXT");
}

TEST_F(DosFind, AttributesAndMasks) {
  PutFile(root / "plain.txt", "abc");
  PutFile(root / ".hidden", "abc");
  PutFile(root / "locked.txt", "abc");
  ::chmod((root / "locked.txt").c_str(), 0444);
  std::filesystem::create_directory(root / "dir");
  std::filesystem::create_directory(root / ".hdir");
  std::filesystem::create_directory_symlink(root / "dir", root / "dirlink");
  std::filesystem::create_symlink(root / "plain.txt", root / "filelink");
  std::filesystem::create_symlink(root / "nowhere", root / "broken");
  ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0644), 0);

  auto all = FindAll("C:\\*.*", 63);
  EXPECT_EQ(Names(all), "DIR DIRLINK FILELINK HDIR~1 HIDDEN~1 LOCKED.TXT PIPE PLAIN.TXT")
      << "a broken link is skipped";
  struct Case {
    const char* name;
    uint8_t attr;
    int64_t size;
  };
  const Case cases[] = {
      {"PLAIN.TXT", kAttrArchive, 3},
      {"HIDDEN~1", kAttrArchive | kAttrHidden, 3},
      {"LOCKED.TXT", kAttrArchive | kAttrReadOnly, 3},
      {"DIR", kAttrDirectory, 0},
      {"HDIR~1", kAttrDirectory | kAttrHidden, 0},
      {"DIRLINK", kAttrDirectory | kAttrSystem, 0},
      {"FILELINK", kAttrArchive, 3},
      {"PIPE", kAttrSystem, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(all.count(c.name)) << c.name;
    EXPECT_EQ(all[c.name].attr, c.attr) << c.name;
    EXPECT_EQ(all[c.name].size, c.size) << c.name;
  }
  EXPECT_EQ(Names(FindAll("C:\\*.*", 16)), "DIR FILELINK LOCKED.TXT PLAIN.TXT");
  EXPECT_EQ(Names(FindAll("C:\\*.*", 0)), "FILELINK LOCKED.TXT PLAIN.TXT");
  EXPECT_EQ(Names(FindAll("C:\\*.*", kAttrHidden)), "FILELINK HIDDEN~1 LOCKED.TXT PLAIN.TXT");
  EXPECT_EQ(Names(FindAll("C:\\*.*", kAttrSystem)), "FILELINK LOCKED.TXT PIPE PLAIN.TXT");
  // The drive scan's find: directories only, and only those the mask admits.
  EXPECT_EQ(Names(FindAll("C:\\*.*", kAttrDirectory | kFindDirectoriesOnly)), "DIR");
  EXPECT_EQ(Names(FindAll("C:\\*.*", 63 | kFindDirectoriesOnly)), "DIR DIRLINK HDIR~1");
}

TEST_F(DosFind, SocketIsSystem) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string path = root / "sock";
  ASSERT_LT(path.size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, path.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  auto all = FindAll("C:\\*.*", 63);
  ::close(fd);
  ASSERT_TRUE(all.count("SOCK"));
  EXPECT_EQ(all["SOCK"].attr, kAttrSystem);
}

TEST_F(DosFind, DevicesAreSystemFiles) {
  StartDrives("C=" + root.path + ";D=/dev", root.path);
  auto dev = FindAll("D:\\NULL", 63);
  ASSERT_TRUE(dev.count("NULL"));
  EXPECT_EQ(dev["NULL"].attr, kAttrSystem);
  EXPECT_TRUE(FindAll("D:\\NULL", 16).empty()) << "a mask without the system bit passes devices over";
}

TEST_F(DosFind, PseudoFilesystemsAreSystemDirectories) {
  StartDrives("C=/", "/");
  auto top = FindAll("C:\\*.*", 63 | kFindDirectoriesOnly);
  ASSERT_TRUE(top.count("PROC"));
  EXPECT_EQ(top["PROC"].attr & (kAttrSystem | kAttrDirectory), kAttrSystem | kAttrDirectory);
  if (top.count("SYS")) {
    EXPECT_EQ(top["SYS"].attr & kAttrSystem, kAttrSystem);
  }
  auto scan = FindAll("C:\\*.*", 16 | kFindDirectoriesOnly);
  EXPECT_FALSE(scan.count("PROC"));
  EXPECT_FALSE(scan.count("SYS"));
  // Below the root, where the scan's find takes the directory read ahead
  // and looked at beside its parent.
  if (IsPseudoMount("/dev/pts")) {
    EXPECT_FALSE(FindAll("C:\\DEV\\*.*", 16 | kFindDirectoriesOnly).count("PTS"));
    auto dev = FindAll("C:\\DEV\\*.*", 63 | kFindDirectoriesOnly);
    ASSERT_TRUE(dev.count("PTS"));
    EXPECT_EQ(dev["PTS"].attr & kAttrSystem, kAttrSystem);
  }
}

TEST_F(DosFind, SizesPastFourGigabytes) {
  int fd = ::open((root / "big.img").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, 3LL << 30), 0);
  ::close(fd);
  fd = ::open((root / "huge.img").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_EQ(::ftruncate(fd, (5LL << 30) + 7), 0);
  ::close(fd);
  auto all = FindAll("C:\\*.IMG", 16);
  EXPECT_EQ(all["BIG.IMG"].size, 3LL << 30);
  EXPECT_EQ(all["HUGE.IMG"].size, (5LL << 30) + 7);
}

TEST_F(DosFind, PackedTimeInLocalTimeClampedTo1980And2107) {
  setenv("TZ", "UTC", 1);
  tzset();
  struct Case {
    std::time_t when;
    DateTime expect;
  };
  const Case cases[] = {
      {946684800 + 3661 + 86400 * 40, {2000, 2, 10, 1, 1, 0}},
      {0, {1980, 1, 1, 0, 0, 0}},
      {4354819200LL + 86400 * 400, {2107, 12, 31, 23, 59, 58}},
      {946684800 + 59, {2000, 1, 1, 0, 0, 58}},
  };
  PutFile(root / "t.txt", "x");
  for (const Case& c : cases) {
    struct utimbuf times{c.when, c.when};
    ASSERT_EQ(::utime((root / "t.txt").c_str(), &times), 0);
    auto all = FindAll("C:\\T.TXT", 0);
    DateTime got;
    UnpackDateTime(all["T.TXT"].time, got);
    EXPECT_EQ((std::vector<int>{got.year, got.month, got.day, got.hour, got.minute, got.second}),
              (std::vector<int>{c.expect.year, c.expect.month, c.expect.day, c.expect.hour, c.expect.minute,
                                c.expect.second}))
        << c.when;
  }
  unsetenv("TZ");
  tzset();
}

// Times packed one after another, as the files of a directory are, give
// what each gives packed alone, in zones with an offset of odd minutes and
// across their changes of offset, second by second.
TEST(PackDateTime, OneAfterAnotherAsEachAlone) {
  struct Case {
    const char* zone;
    std::time_t around;  // a change of offset, or any time
  };
  const Case cases[] = {
      {"UTC", 1700000000},
      {"Europe/Berlin", 1711846800},        // 31 Mar 2024 01:00 UTC, to summer time
      {"Europe/Berlin", 1729990800},        // 27 Oct 2024 01:00 UTC, back
      {"Australia/Lord_Howe", 1712415600},  // 7 Apr 2024, half an hour back
      {"Asia/Kathmandu", 504901800},        // 1 Jan 1986, +5:30 to +5:45
      {"America/St_Johns", 1710052200},     // -3:30 to -2:30
  };
  for (const Case& c : cases) {
    setenv("TZ", c.zone, 1);
    tzset();
    for (std::time_t t = c.around - 150; t <= c.around + 150; ++t) {
      const uint32_t inTurn = PackDateTime(t);
      PackDateTime(t + 86400 * 400);  // another minute packed between
      EXPECT_EQ(inTurn, PackDateTime(t)) << c.zone << " " << t;
    }
  }
  // The same second in one zone, then in another.
  const std::time_t when = 1700000000;
  setenv("TZ", "UTC", 1);
  tzset();
  const uint32_t inUtc = PackDateTime(when);
  setenv("TZ", "Asia/Kathmandu", 1);
  tzset();
  const uint32_t inKathmandu = PackDateTime(when);
  PackDateTime(when + 86400 * 400);
  EXPECT_EQ(inKathmandu, PackDateTime(when));
  EXPECT_NE(inKathmandu, inUtc);
  unsetenv("TZ");
  tzset();
}

// Times no filesystem here stores, beyond the years localtime counts: they
// clamp like every time before 1980 or after 2107.
TEST(PackDateTime, TimesBeyondLocaltimeClamp) {
  setenv("TZ", "UTC", 1);
  tzset();
  struct Case {
    std::time_t when;
    uint32_t packed;
  };
  const uint32_t first = PackDateTime(0);                    // 01-01-80 00:00:00
  const uint32_t last = PackDateTime(4354819200LL + 86400);  // 12-31-07 23:59:58
  const Case cases[] = {
      {std::time_t{1} << 62, last},
      {std::numeric_limits<std::time_t>::max(), last},
      {std::time_t{67768036191676799}, last},  // the last second localtime counts
      {std::time_t{67768036191676800}, last},  // the first it refuses
      {-(std::time_t{1} << 62), first},
      {std::numeric_limits<std::time_t>::min(), first},
      {-1, first},
  };
  for (const Case& c : cases) EXPECT_EQ(PackDateTime(c.when), c.packed) << c.when;
  DateTime got;
  UnpackDateTime(last, got);
  EXPECT_EQ((std::vector<int>{got.year, got.month, got.day, got.hour, got.minute}),
            (std::vector<int>{2107, 12, 31, 23, 59}));
  unsetenv("TZ");
  tzset();
}

TEST_F(DosFind, AliasesStayWithTheirFilesAfterChanges) {
  PutFile(root / "My Long Name.jpeg", "name");
  PutFile(root / "My Long Nose.jpeg", "nose");
  PutFile(root / "My Long Note.jpeg", "note");
  ASSERT_EQ(Names(FindAll("C:\\*.*", 16)), "MYLONG~1.JPE MYLONG~2.JPE MYLONG~3.JPE");
  // Another program renames and erases files; the names shown keep their files.
  std::filesystem::remove(root / "My Long Name.jpeg");
  std::filesystem::rename(root / "My Long Nose.jpeg", root / "My Long Ant.jpeg");
  PutFile(root / "My Long A.jpeg", "new");
  auto after = FindAll("C:\\*.*", 16);
  EXPECT_EQ(Names(after), "MYLONG~3.JPE MYLONG~4.JPE MYLONG~5.JPE");
  struct Case {
    const char* dos;
    const char* content;  // empty: must not open
  };
  const Case cases[] = {
      {"C:\\MYLONG~1.JPE", ""},
      {"C:\\MYLONG~2.JPE", ""},
      {"C:\\mylong~3.jpe", "note"},
      {"C:\\MYLONG~4.JPE", "new"},
      {"C:\\MYLONG~5.JPE", "nose"},
  };
  for (const Case& c : cases) {
    TextFile f;
    TextBind(f, c.dos);
    TextOpenRead(f);
    int code = IoCode();
    if (*c.content == 0) {
      EXPECT_EQ(code, 2) << c.dos;
      continue;
    }
    ASSERT_EQ(code, 0) << c.dos;
    EXPECT_EQ(TextReadLine(f), c.content) << c.dos;
    TextClose(f);
  }
}

TEST_F(DosFind, ShortNameShownKeepsItsFileWhenACaseTwinAppears) {
  PutFile(root / "readme.txt", "lower");
  ASSERT_EQ(Names(FindAll("C:\\*.*", 16)), "README.TXT");
  PutFile(root / "README.TXT", "upper");
  EXPECT_EQ(Names(FindAll("C:\\*.*", 16)), "README.TXT README~1.TXT");
  TextFile f;
  TextBind(f, "C:\\README.TXT");
  TextOpenRead(f);
  ASSERT_EQ(IoCode(), 0);
  EXPECT_EQ(TextReadLine(f), "lower");
  TextClose(f);
}

TEST_F(DosFind, VanishedOrUnreadableDirectoryGivesNothing) {
  std::filesystem::create_directories(root / "gone");
  PutFile(root / "gone/a.txt", "x");
  ASSERT_EQ(Names(FindAll("C:\\*.*", 16)), "GONE");
  std::filesystem::remove_all(root / "gone");
  int status = 0;
  EXPECT_TRUE(FindAll("C:\\GONE\\*.*", 16, &status).empty());
  EXPECT_EQ(status, 3);
  // A directory replaced by a file under the same name.
  PutFile(root / "gone", "now a file");
  EXPECT_TRUE(FindAll("C:\\GONE\\*.*", 16, &status).empty());
  EXPECT_EQ(status, 3);
  EXPECT_EQ(ScreenRowText(1), std::string(80, ' '));
}

TEST_F(DosFind, NestedFindsRunSideBySide) {
  for (const char* d : {"a/x", "a/y", "b/z"}) std::filesystem::create_directories(root / d);
  std::vector<std::string> walk;
  DirEntryRec outer;
  FindFirstEntry("C:\\*.*", 16, outer);
  while (FindStatus() == 0) {
    DirEntryRec inner;
    FindFirstEntry("C:\\" + outer.name + "\\*.*", 16 | kFindDirectoriesOnly, inner);
    while (FindStatus() == 0) {
      if (inner.name[0] != '.') walk.push_back(outer.name + "\\" + inner.name);
      FindNextEntry(inner);
    }
    FindNextEntry(outer);
  }
  EXPECT_EQ(walk, (std::vector<std::string>{"A\\X", "A\\Y", "B\\Z"}));
}

// A find's directory is resolved from the nodes of the path before as far
// as the two texts agree: every path, taken in this order (each beside,
// below or above the one before it), must give what reading it whole gives.
TEST_F(DosFind, EachPathGivesTheDirectoryItsWholeTextGives) {
  for (const char* d : {"a/b/c", "a/bc", "ab", "Sub Dir/deep"}) std::filesystem::create_directories(root / d);
  PutFile(root / "a/file.txt", "x");
  const char* paths[] = {
      "C:\\A\\B\\C\\*.*", "C:\\A\\B\\*.*", "C:\\A\\BC\\*.*", "C:\\AB\\*.*",  "C:\\A\\B\\C\\*.*",
      "C:\\A\\B\\..\\BC\\*.*", "C:\\A\\.\\B\\*.*", "C:/A/B/C/*.TXT", "C:\\A\\\\B\\*.*", "c:\\a\\b\\*.*",
      "C:\\ A \\B\\*.*", "C:\\SUBDIR~1\\DEEP\\*.*", "C:\\A\\NOPE\\*.*", "C:\\A\\B\\*.*", "C:\\A\\FILE.TXT\\*.*",
      "C:\\A\\B\\", "C:\\", "C:\\   ", "C:\\*.*", "C:\\..\\A\\*.*", "Z:\\A\\*.*", "C:\\A\\B\\C",
      "C:\\A\\B\\C\\*.*", "C:\\A.\\B\\*.*", "C:\\AB.\\*.*", "C:\\A\\BCXXXXXXXX\\*.*", "C:\\A\\B.\\C\\*.*",
      "C:\\.A\\*.*", "C:\\A..B\\*.*", "C:\\A\\BC.X.Y\\*.*", "C:\\A\\B\\C.\\*.*",
  };
  auto check = [](const char* p) {
    PathPart last;
    int code = 0;
    std::string host;
    HostDir* got = ResolveLastDir(p, last, code, host);
    DosPathParts whole;
    int wholeCode = 0;
    HostDir* want = nullptr;
    if (SplitDosPath(p, whole, wholeCode)) {
      if (whole.parts.empty()) wholeCode = 18;
      else want = ResolveDirParts(whole, whole.parts.size() - 1, wholeCode);
    }
    EXPECT_EQ(got, want) << p << (got ? " gave " + HostPathOf(*got) : std::string(" gave none"))
                         << (want ? ", whole " + HostPathOf(*want) : std::string(", whole none"));
    if (!got && !want) {
      EXPECT_EQ(code, wholeCode) << p;
    }
    if (got && want) {
      EXPECT_EQ(last.upper, whole.parts.back().upper) << p;
      EXPECT_EQ(host, HostPathOf(*want)) << p;
    }
  };
  for (const char* p : paths) check(p);
  // A drive whose root is the host's root.
  StartDrives("C=" + root.path + ";D=/", root.path);
  for (const char* p : {"D:\\TMP\\*.*", "D:\\*.*", "D:\\TMP\\..\\TMP\\*.*", "D:\\..\\TMP\\*.*"}) check(p);
}

// The first line of the file a DOS name opens, "-" when it opens none.
std::string FirstLine(const std::string& dosName) {
  TextFile f;
  TextBind(f, dosName);
  TextOpenRead(f);
  if (IoCode() != 0) return "-";
  std::string line = TextReadLine(f);
  TextClose(f);
  return line;
}

TEST_F(DosFind, NamesAreForgottenByARestart) {
  PutFile(root / "My Long Zoo.jpeg", "zoo");
  ASSERT_EQ(Names(FindAll("C:\\*.*", 16)), "MYLONG~1.JPE");
  PutFile(root / "My Long Ant.jpeg", "ant");
  EXPECT_EQ(Names(FindAll("C:\\*.*", 16)), "MYLONG~1.JPE MYLONG~2.JPE");
  EXPECT_EQ(FirstLine("C:\\MYLONG~1.JPE"), "zoo");
  StartDrives("C=" + root.path, root.path);
  // Fresh names in byte order: the ant is ~1 now.
  EXPECT_EQ(FirstLine("C:\\MYLONG~1.JPE"), "ant");
  EXPECT_EQ(FirstLine("C:\\MYLONG~2.JPE"), "zoo");
}

// Names once handed out by a directories-only find (the drive scan) must not
// change how the other entries are named by a later full find: the file
// "abc" beside the directory "ABC" shares its form, so both get aliases, in
// the host names' byte order, as on a first full read.
TEST_F(DosFind, CaseTwinsKeepTheirAliasesAfterADirectoriesOnlyFind) {
  std::filesystem::create_directories(root / "ABC");
  PutFile(root / "abc", "file");
  ASSERT_EQ(Names(FindAll("C:\\*.*", kFindDirectoriesOnly | kAttrDirectory)), "ABC~1");
  EXPECT_EQ(Names(FindAll("C:\\*.*", 63)), "ABC~1 ABC~2");
  EXPECT_EQ(FirstLine("C:\\ABC~2"), "file");
}

}  // namespace

namespace {

// A file whose first alias has all 999,999 tails taken (here by names
// handed out before, for files since gone) has no name: no find shows it,
// no name opens it, and the rest of the directory is listed as before.
TEST_F(DosFind, AFileWithNoAliasLeftIsPassedOver) {
  PutFile(root / "long name.txt", "no name left");
  PutFile(root / "other.txt", "other");
  DosPathParts path;
  int code = 0;
  ASSERT_TRUE(SplitDosPath("C:\\X", path, code));
  HostDir* dir = ResolveDirParts(path, 0, code);
  ASSERT_NE(dir, nullptr);
  for (unsigned tail = 1; tail <= kMaxAliasTail; ++tail)
    dir->pins.Add(MakeAlias("long name.txt", tail).view(), "gone " + std::to_string(tail));
  int status = 0;
  EXPECT_EQ(Names(FindAll("C:\\*.*", 63, &status)), "OTHER.TXT");
  EXPECT_EQ(status, 18);
  EXPECT_EQ(Names(FindAll("C:\\L*.*", 63, &status)), "");
  EXPECT_EQ(status, 18);
  for (const char* name : {"C:\\LONGNA~1.TXT", "C:\\L~999999.TXT", "C:\\LONG NAME.TXT"}) {
    TextFile f;
    TextBind(f, name);
    TextOpenRead(f);
    EXPECT_EQ(IoCode(), 2) << name;
  }
}

}  // namespace

namespace {

// A find with no file handle left ends with 4, in a directory read before
// and in one not read yet; with handles back it lists again.
TEST_F(DosFind, NoHandleLeftIsCode4) {
#ifdef __SANITIZE_ADDRESS__
  // The sanitizers check a find's shared record with a pipe of their own,
  // which fails without handles and is then reported as a fault.
  GTEST_SKIP() << "the sanitizers need file handles of their own";
#endif
  PutFile(root / "seen/a.txt", "a");
  PutFile(root / "fresh/b.txt", "b");
  ASSERT_EQ(Names(FindAll("C:\\SEEN\\*.*", 0)), "A.TXT");
  {
    HandlesUsedUp noneLeft;
    for (const char* pattern : {"C:\\SEEN\\*.*", "C:\\FRESH\\*.*"}) {
      DirEntryRec rec;
      FindFirstEntry(pattern, 0, rec);
      EXPECT_EQ(FindStatus(), 4) << pattern;
    }
  }
  EXPECT_EQ(Names(FindAll("C:\\FRESH\\*.*", 0)), "B.TXT");
}

}  // namespace
