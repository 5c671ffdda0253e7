// Reading ahead on worker threads changes when the host is asked, never what
// a find gives: the same entries, names, sizes and statuses for every pool
// size, as a direct read at that moment would give them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/dos.h"
#include "platform/dos/dos_readahead.h"
#include "platform/dos/dos_readjobs.h"
#include "support/dos_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr uint16_t kScan = kFindDirectoriesOnly | kAttrDirectory;
constexpr uint16_t kEverything = 63;

// Every entry a find gives, one line each: name, attributes, size, time;
// the status it ended with last.
std::string Listed(const std::string& pattern, uint16_t mask) {
  std::string out;
  DirEntryRec rec;
  FindFirstEntry(pattern, mask, rec);
  for (int guard = 0; FindStatus() == 0 && guard < 100000; ++guard) {
    out += rec.name + " " + std::to_string(rec.attr) + " " + std::to_string(rec.size) + " " +
           std::to_string(rec.time) + "\n";
    FindNextEntry(rec);
  }
  return out + "status " + std::to_string(FindStatus()) + "\n";
}

// The drive scan as the program makes it: one directories-only find per
// directory, depth first, twelve levels; the paths found.
void Scan(const std::string& dir, int depth, std::vector<std::string>& paths) {
  paths.push_back(dir);
  DirEntryRec rec;
  FindFirstEntry(dir + "\\*.*", kScan, rec);
  while (FindStatus() == 0) {
    if (rec.name != "." && rec.name != "..") {
      std::string path = dir + "\\" + rec.name;
      if (depth < 12) Scan(path, depth + 1, paths);
      else paths.push_back(path);
    }
    FindNextEntry(rec);
  }
}

// A whole run's finds: the scan of drive C, then a search of every
// directory in path order with `pattern`; everything they gave.  With
// `waited` the run waits for a key between the two (so every directory is
// read again for the search).
std::string ScanAndSearch(const std::string& pattern, bool waited = false) {
  std::vector<std::string> paths;
  Scan("C:", 1, paths);
  if (waited) NoteUserWait();
  std::sort(paths.begin(), paths.end());
  std::string out;
  for (const std::string& p : paths) out += p + "\n" + Listed(p + "\\" + pattern, kEverything);
  return out;
}

class ReadAhead : public DosTest {
 protected:
  void TearDown() override {
    HoldReadAheadForTest(false);
    SetReadAheadBudgetForTest(0);
    SetLooksAheadBudgetForTest(0);
    SetReadAheadThreads(ThreadsFor(nullptr, 4));
    DosTest::TearDown();
  }

  // A fresh run with `threads` threads in all.
  void Restart(int threads) {
    SetReadAheadThreads(threads);
    StartDrives("C=" + root.path, root.path);
  }

  // A tree with what naming and the scan must get right: aliases and case
  // twins, hidden and linked directories, links to files and to nothing, a
  // name in code page 437, a chain deeper than the scan goes, a wide
  // directory.
  void MakeTree() {
    for (const char* name : {"readme.txt", "My Long Name.jpeg", "My Long Nose.jpeg", "abc", "caf\xC3\xA9.txt",
                             "src/main.c", "src/Main.C", "src/ABC/x.txt", "src/abc.txt", ".hidden/in.txt",
                             "Sub Dir/one two.txt", "Sub Dir/deeper/leaf.txt"})
      PutFile(root / name, std::string(std::string(name).size(), 'x'));
    std::string chain = root / "deep";
    for (int i = 0; i < 14; ++i) {
      chain += "/d" + std::to_string(i);
      PutFile(chain + "/f.txt", std::string(static_cast<std::size_t>(i + 1), 'y'));
    }
    for (int i = 0; i < 300; ++i) PutFile(root / ("wide/entry number " + std::to_string(i) + ".txt"), "w");
    fs::create_directory_symlink(root / "src", root / "linked");
    fs::create_symlink(root / "readme.txt", root / "link.txt");
    fs::create_symlink(root / "nowhere", root / "broken.txt");
  }
};

TEST(ReadAheadThreads, FromTheSetting) {
  struct Case {
    const char* setting;
    int cores;
    int threads;
  };
  const Case cases[] = {{nullptr, 1, 1}, {nullptr, 2, 2}, {nullptr, 3, 3}, {nullptr, 6, 6},  {nullptr, 8, 8},  {nullptr, 9, 8},
                        {nullptr, 64, 8}, {"", 15, 8},    {"1", 15, 1},    {"3", 2, 3},     {"0", 4, 4},
                        {"-2", 4, 4},     {"4x", 4, 4},   {"999", 4, 256}, {"2", 2, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(ThreadsFor(c.setting, c.cores), c.threads) << (c.setting ? c.setting : "(unset)") << " on " << c.cores;
}

// The change epoch moves at every moment files may have changed without the
// run seeing it: every key handed out, every file the program creates,
// opens to write, erases or renames.  Reading files and directories leaves
// it where it is, so what was read in it is used again.
TEST_F(ReadAhead, TheEpochMovesAtEveryKeyAndEveryWrite) {
  struct Case {
    const char* what;
    std::function<void()> act;
    bool moves;
  };
  auto block = [](const char* name, void (*open)(BlockFile&, int)) {
    return [name, open] {
      BlockFile f;
      FileBind(f, name);
      open(f, 1);
      FileClose(f);
    };
  };
  auto text = [](const char* name, void (*open)(TextFile&)) {
    return [name, open] {
      TextFile f;
      TextBind(f, name);
      open(f);
      TextClose(f);
    };
  };
  const Case cases[] = {
      {"a key read",
       [] {
         ConsolePushKeys("x");
         ReadKeyChar();
       },
       true},
      {"a look for a key", [] { KeyWaiting(); }, false},
      {"a text file created", text("C:\\NEW.TXT", TextCreate), true},
      {"a text file read", text("C:\\OLD.TXT", TextOpenRead), false},
      {"a file created", block("C:\\MADE.DAT", FileCreate), true},
      {"a new file created", block("C:\\FRESH.DAT", FileCreateNew), true},
      {"a file opened to write", block("C:\\OLD.TXT", FileOpen), true},
      {"a file opened to read", block("C:\\OLD.TXT", FileOpenRead), false},
      {"a file erased",
       [] {
         BlockFile f;
         FileBind(f, "C:\\GONE.TXT");
         FileErase(f);
       },
       true},
      {"a file renamed",
       [] {
         BlockFile f;
         FileBind(f, "C:\\OLD.TXT");
         FileRename(f, "C:\\RENAMED.TXT");
       },
       true},
      {"a directory listed", [] { Listed("C:\\*.*", kEverything); }, false},
  };
  for (const Case& c : cases) {
    fs::remove_all(root / "renamed.txt");
    PutFile(root / "old.txt", "old");
    PutFile(root / "gone.txt", "gone");
    Restart(1);
    const unsigned before = ChangeEpoch();
    c.act();
    EXPECT_EQ(IoCode(), 0) << c.what;
    EXPECT_EQ(ChangeEpoch() != before, c.moves) << c.what;
  }
}

TEST_F(ReadAhead, SameFindsForEveryPoolSize) {
  MakeTree();
  // Every directory read by the search itself: a key read between the scan
  // and the search.
  Restart(1);
  const std::string all = ScanAndSearch("*.*", true);
  const std::string txt = ScanAndSearch("*.TXT", true);
  ASSERT_NE(all.find("MYLONG~2.JPE 32 17 "), std::string::npos) << all;
  // Twelve levels: DEEP and D0 to D10.
  ASSERT_NE(all.find("C:\\DEEP\\D0\\D1\\D2\\D3\\D4\\D5\\D6\\D7\\D8\\D9\\D10\n"), std::string::npos) << all;
  ASSERT_EQ(all.find("\\D11\n"), std::string::npos) << all;
  ASSERT_EQ(all.find("C:\\LINKED\n"), std::string::npos) << all;
  // With no key read between them the search takes the scan's listings
  // (and the look ahead at them); after one it reads every directory again.
  for (bool waited : {false, true}) {
    for (int threads : {1, 2, 4, 8}) {
      Restart(threads);
      EXPECT_EQ(ScanAndSearch("*.*", waited), all) << threads << " threads, waited " << waited;
      EXPECT_EQ(ScanAndSearch("*.TXT", waited), txt) << threads << " threads, waited " << waited;
    }
  }
}

// A search expected before the scan (ExpectFinds) is looked at as the scan
// reads each directory, on one thread; the finds give what they give
// without the hint, for every pool size, also when the search takes
// another pattern than the one expected, or a mask that lists directories
// only.
TEST_F(ReadAhead, AnExpectedSearchGivesTheSameFinds) {
  MakeTree();
  fs::create_directory(root / "empty");
  PutFile(root / "wide/MORE.TXT", "");
  Restart(1);
  const std::string all = ScanAndSearch("*.*", true);
  const std::string txt = ScanAndSearch("*.TXT", true);
  ASSERT_NE(txt.find("LINK.TXT 32 10 "), std::string::npos) << txt;
  ASSERT_EQ(txt.find("BROKEN.TXT"), std::string::npos) << txt;
  struct Case {
    const char* expected;
    uint16_t mask;
  };
  const Case cases[] = {{"*.*", kEverything}, {"*.TXT", kEverything}, {"*.txt", kEverything},
                        {"C:\\WIDE\\*.TXT", kEverything}, {"A*.?", kEverything}, {"*.TXT", 0},
                        {"*.*", kScan}};
  for (int threads : {1, 2, 4}) {
    for (const Case& c : cases) {
      for (const char* searched : {"*.*", "*.TXT"}) {
        Restart(threads);
        ExpectFinds(c.expected, c.mask);
        EXPECT_EQ(ScanAndSearch(searched), searched[2] == '*' ? all : txt)
            << "expected " << c.expected << " mask " << c.mask << ", searched " << searched << ", " << threads
            << " threads";
      }
    }
  }
  // Past the budget of looks (here within the root), a read
  // takes none, and the listing the scan keeps names every entry.
  for (const char* searched : {"*.*", "*.TXT"}) {
    Restart(1);
    SetLooksAheadBudgetForTest(2);
    ExpectFinds("*.TXT", kEverything);
    EXPECT_EQ(ScanAndSearch(searched), searched[2] == '*' ? all : txt) << "searched " << searched;
  }
}

// Handles open in this process now.
int OpenHandles() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
  return n - 1;  // the iterator's own
}

// With one handle to spare, the workers' opens fail and the
// descriptors held for later opens run the handles out: each directory is
// read all the same (by the main thread, once the pool has let go of what
// it holds and shrunk), so the finds give what they give with no limit.
TEST_F(ReadAhead, OneHandleToSpareLosesNothing) {
#ifdef __SANITIZE_ADDRESS__
  // The sanitizers test whether memory can be read (UndefinedBehaviorSanitizer's
  // check of a vtable among them) by writing it into a pipe of their own; with
  // one handle to spare that pipe cannot be made, and the check reports an
  // "invalid vptr" that is not there.  The Release and ThreadSanitizer runs
  // keep the test.
  GTEST_SKIP() << "the sanitizers need file handles of their own";
#endif
  MakeTree();
  Restart(1);
  const std::string all = ScanAndSearch("*.*");
  for (int threads : {1, 3, 6}) {
    Restart(threads);
    rlimit saved{};
    ::getrlimit(RLIMIT_NOFILE, &saved);
    rlimit low = saved;
    low.rlim_cur = static_cast<rlim_t>(OpenHandles() + 1);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    const std::string limited = ScanAndSearch("*.*");
    const bool metLimit = ShortOfHandles();
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(limited, all) << threads << " threads";
    // One thread holds each directory open for the opens below it: the
    // second level already meets the limit.  (Workers may or may not.)
    if (threads == 1) {
      EXPECT_TRUE(metLimit) << "the limit was never met, so this shows nothing";
    }
    EXPECT_FALSE(ResultIncomplete()) << threads << " threads";
  }
}

// The pool let go of its descriptors and shrunk while the workers read
// ahead the subdirectories of the root: halved at each call (5, 2, 1, none),
// the descriptors closed at the first, and then nothing is left to let go
// of.  The finds give what they give without it.
TEST_F(ReadAhead, LettingGoInTheMiddleOfAScanLosesNothing) {
  MakeTree();
  Restart(1);
  const std::string all = ScanAndSearch("*.*");
  Restart(6);
  DirEntryRec root;
  FindFirstEntry("C:\\*.*", kScan, root);  // the root read, its subdirectories queued
  ASSERT_EQ(FindStatus(), 0);
  for (int call = 1; call <= 3; ++call) EXPECT_TRUE(EaseOwnLimit()) << "call " << call;
  EXPECT_FALSE(EaseOwnLimit()) << "no worker and no descriptor left";
  EXPECT_TRUE(ShortOfHandles());
  EXPECT_EQ(ScanAndSearch("*.*"), all);
}

// The scan frees the job of each directory below one whose finds have all
// ended, as it goes: at its end the drive root's is left alone, and a
// second scan, which finds no job for what was freed, gives the same.
TEST_F(ReadAhead, TheScanLetsGoOfWhatItIsDoneWith) {
  MakeTree();
  for (int threads : {1, 4}) {
    Restart(threads);
    std::vector<std::string> first, second;
    Scan("C:", 1, first);
    EXPECT_EQ(ReadJobsAliveForTest(), 1u) << threads << " threads";
    Scan("C:", 1, second);
    EXPECT_EQ(second, first) << threads << " threads";
    EXPECT_NE(std::find(first.begin(), first.end(), "C:\\DEEP\\D0\\D1\\D2\\D3\\D4\\D5\\D6\\D7\\D8\\D9\\D10"),
              first.end())
        << threads << " threads";
  }
}

// The search's plan takes the scanned directories in the order of their
// DOS paths, byte by byte: a directory whose name is a prefix of a
// sibling's comes before it, and its subtree before the sibling's only
// where the sibling's next character sorts after the separator ('_').
TEST_F(ReadAhead, ThePlanFollowsTheSearchsOrder) {
  for (const char* name : {"alpha/sub/x.txt", "alpha1/sub/x.txt", "alpha.x/in/x.txt", "alpha_b/in/x.txt",
                           "alph/deeper/x.txt", "b/a1/x.txt", "b/a/x.txt", "b/a.b/x.txt", "Long Name/x.txt",
                           "Long Nose/x.txt", "readme.txt"})
    PutFile(root / name, "x");
  for (int threads : {1, 4}) {
    Restart(threads);
    std::vector<std::string> paths;
    Scan("C:", 1, paths);
    paths.front() = "C:\\";  // the root as a DOS path
    std::sort(paths.begin(), paths.end());
    ASSERT_EQ(paths.size(), 17u) << threads << " threads";
    Listed("C:\\*.TXT", kEverything);
    EXPECT_EQ(SearchPlanForTest(), paths) << threads << " threads";
  }
}

// The workers stop reading ahead while what they read waits to be taken
// past a budget, and go on as the scan takes it: with a budget of a few
// entries they stop and start all the time, and the finds stay the same.
TEST_F(ReadAhead, ABudgetMuchSmallerThanTheTree) {
  MakeTree();
  Restart(1);
  const std::string all = ScanAndSearch("*.*");
  for (int64_t budget : {1, 7, 64}) {
    Restart(8);
    SetReadAheadBudgetForTest(budget);
    for (int round = 0; round < 3; ++round) {
      StartDrives("C=" + root.path, root.path);
      EXPECT_EQ(ScanAndSearch("*.*"), all) << "budget " << budget << ", round " << round;
    }
  }
}

// Names handed out before the scan stay with their files, though the
// workers name each listing without knowing them; pins added between the
// scan and the search leave the search's names as a direct read gives them,
// also when a key read between them has the directory read afresh ahead.
TEST_F(ReadAhead, PinnedNamesStayWithTheirFiles) {
  for (int threads : {1, 4}) {
    for (int variant = 0; variant < 4; ++variant) {
      const bool waited = variant == 1;
      const bool expected = variant >= 2;  // the search expected before the scan
      const bool lookedUp = variant != 3;  // a name looked up between the scan and the search
      const std::string label = std::to_string(threads) + " threads" + (waited ? ", waited" : "") +
                                (expected ? ", expected" : "") + (lookedUp ? "" : ", nothing looked up");
      fs::remove_all(root / "d");
      PutFile(root / "d/long name b.txt", "bb");
      Restart(threads);
      if (expected) ExpectFinds("*.*", kEverything);
      EXPECT_EQ(Listed("C:\\D\\LONG*.*", kEverything).substr(0, 13), "LONGNA~1.TXT ") << label;
      // A file that sorts first: a listing named afresh would give it ~1.
      PutFile(root / "d/long name a.txt", "a");
      PutFile(root / "d/other name.txt", "ooo");
      std::vector<std::string> paths;
      Scan("C:", 1, paths);
      // Between the scan and the search a name is looked up in the directory.
      if (lookedUp) {
        TextFile f;
        TextBind(f, "C:\\D\\OTHERN~1.TXT");
        TextOpenRead(f);
        EXPECT_EQ(IoCode(), 0) << label;
        TextClose(f);
      }
      if (waited) NoteUserWait();
      std::string searched = Listed("C:\\D\\*.*", kEverything);
      EXPECT_NE(searched.find("LONGNA~1.TXT 32 2 "), std::string::npos) << label << "\n" << searched;
      EXPECT_NE(searched.find("LONGNA~2.TXT 32 1 "), std::string::npos) << label << "\n" << searched;
      EXPECT_NE(searched.find("OTHERN~1.TXT 32 3 "), std::string::npos) << label << "\n" << searched;
      // A second search reads the directory directly.
      EXPECT_EQ(Listed("C:\\D\\*.*", kEverything), searched) << label;
    }
  }
}

// A directory that changed before its read ahead opened it gives the
// status a direct read gives: the workers are held so the change comes first.
TEST_F(ReadAhead, ChangesBeforeTheReadGiveTheDirectStatus) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> change;
  };
  const Case cases[] = {
      {"removed", [](const TempDir& r) { fs::remove_all(r / "kid"); }},
      {"replaced by a file",
       [](const TempDir& r) {
         fs::remove_all(r / "kid");
         PutFile(r / "kid", "now a file");
       }},
      {"replaced by a link to a directory outside",
       [](const TempDir& r) {
         fs::remove_all(r / "kid");
         fs::create_directory_symlink(r / "../", r / "kid");
       }},
  };
  for (int threads : {1, 4}) {
    for (const Case& c : cases) {
      fs::remove_all(root / "kid");
      PutFile(root / "kid/grandkid/x.txt", "x");
      Restart(threads);
      HoldReadAheadForTest(true);
      EXPECT_NE(Listed("C:\\*.*", kScan).find("KID "), std::string::npos) << c.what;
      c.change(root);
      HoldReadAheadForTest(false);
      EXPECT_EQ(Listed("C:\\KID\\*.*", kScan), "status 3\n") << c.what << ", " << threads << " threads";
    }
  }
}

// In screen mode the program waits for the user between two pages, and the
// user or another program changes files meanwhile: the search then gives
// what a direct read gives at that moment, also for directories whose
// entries were looked at ahead before the page.
TEST_F(ReadAhead, ChangesBetweenPagesAreSeen) {
  struct Case {
    const char* what;
    const char* dir;  // searched after the change
    std::function<void(const TempDir&)> change;
    bool programDidIt;  // by the program's own file services (no wait needed)
    const char* listed;
    const char* unlisted;
  };
  auto copyInto = [](const char* target) {
    return [target](const TempDir&) {
      BlockFile from, to;
      FileBind(from, "C:\\A\\A1.TXT");
      FileOpenRead(from, 1);
      FileBind(to, target);
      FileCreate(to, 1);
      char bytes[16];
      std::size_t n = FileReadBlock(from, bytes, sizeof bytes);
      FileWriteBlock(to, bytes, n);
      FileClose(to);
      FileClose(from);
    };
  };
  const Case cases[] = {
      {"created from outside", "B", [](const TempDir& r) { PutFile(r / "b/new.txt", "12345"); }, false, "NEW.TXT 32 5 ",
       nullptr},
      {"erased from outside", "C", [](const TempDir& r) { fs::remove(r / "c/old.txt"); }, false, nullptr, "OLD.TXT "},
      {"renamed from outside", "D",
       [](const TempDir& r) { fs::rename(r / "d/before.txt", r / "d/after.txt"); }, false, "AFTER.TXT ",
       "BEFORE.TXT "},
      {"grown from outside", "B", [](const TempDir& r) { PutFile(r / "b/keep.txt", "1234567"); }, false,
       "KEEP.TXT 32 7 ", nullptr},
      {"copied by the program", "E", copyInto("C:\\E\\COPIED.TXT"), true, "COPIED.TXT 32 2 ", nullptr},
      {"copied over a file by the program", "B", copyInto("C:\\B\\KEEP.TXT"), true, "KEEP.TXT 32 2 ", nullptr},
      {"erased by the program", "C",
       [](const TempDir&) {
         BlockFile f;
         FileBind(f, "C:\\C\\OLD.TXT");
         FileErase(f);
       },
       true, nullptr, "OLD.TXT "},
      {"renamed by the program", "D",
       [](const TempDir&) {
         BlockFile f;
         FileBind(f, "C:\\D\\BEFORE.TXT");
         FileRename(f, "C:\\D\\AFTER.TXT");
       },
       true, "AFTER.TXT ", "BEFORE.TXT "},
  };
  for (int threads : {1, 4}) {
    for (const Case& c : cases) {
      for (const char* dir : {"a", "b", "c", "d", "e"}) fs::remove_all(root / dir);
      PutFile(root / "a/a1.txt", "aa");
      PutFile(root / "b/keep.txt", "b");
      PutFile(root / "c/old.txt", "c");
      PutFile(root / "c/stays.txt", "c");
      PutFile(root / "d/before.txt", "d");
      PutFile(root / "e/there.txt", "e");
      Restart(threads);
      std::vector<std::string> paths;
      Scan("C:", 1, paths);
      // The first page: the search of A, with everything after it looked at
      // ahead by the time the user acts.
      EXPECT_NE(Listed("C:\\A\\*.TXT", kEverything).find("A1.TXT "), std::string::npos) << c.what;
      WaitForReadAheadForTest();
      c.change(root);
      EXPECT_EQ(IoCode(), 0) << c.what;
      if (!c.programDidIt) NoteUserWait();
      std::string page = Listed(std::string("C:\\") + c.dir + "\\*.TXT", kEverything);
      if (c.listed) {
        EXPECT_NE(page.find(c.listed), std::string::npos) << c.what << ", " << threads << " threads\n" << page;
      }
      if (c.unlisted) {
        EXPECT_EQ(page.find(c.unlisted), std::string::npos) << c.what << ", " << threads << " threads\n" << page;
      }
    }
  }
}

}  // namespace

namespace {
// A listing is used until the change epoch moves, also when a directory on
// its path is swapped for a link meanwhile: the search then looks at its
// entries beside the directory opened through no link, so the link is not
// followed to what it points at, and the find gives what a direct read
// through the link gives (no path).
class ReadAheadLinks : public ReadAhead {
 protected:
  // A run with `threads` threads (the search of *.TXT expected when
  // `expected`) scans GONE and GONE\DEEP, two directories of files of 3
  // bytes; then GONE is swapped for a link to a place outside the drive
  // with the same names, 5 bytes each.
  void ScanThenSwap(int threads, bool expected) {
    PutFile(outside / "deep/c.txt", "12345");
    PutFile(outside / "c.txt", "12345");
    fs::remove_all(root / "gone");
    PutFile(root / "gone/deep/c.txt", "abc");
    PutFile(root / "gone/c.txt", "abc");
    Restart(threads);
    if (expected) ExpectFinds("*.TXT", kEverything);
    std::vector<std::string> paths;
    Scan("C:", 1, paths);
    ASSERT_NE(std::find(paths.begin(), paths.end(), "C:\\GONE\\DEEP"), paths.end());
    fs::remove_all(root / "gone");
    fs::create_directory_symlink(outside.path, root / "gone");
  }
  TempDir outside;
};

TEST_F(ReadAheadLinks, ADirectorySwappedForALinkAfterTheScanIsNeverFollowed) {
  for (int threads : {1, 4}) {
    ScanThenSwap(threads, false);
    for (const char* pattern : {"C:\\GONE\\DEEP\\*.TXT", "C:\\GONE\\*.TXT", "C:\\GONE\\DEEP\\*.*"})
      EXPECT_EQ(Listed(pattern, kEverything), "status 3\n") << pattern << ", " << threads << " threads";
  }
}

// With the search expected, the scan's reads look at its entries as they
// read each directory, beside the directory opened through no link: the
// search then gives what was there, and opens nothing, so nothing the link
// points at is seen.  A search the scan did not expect opens the directory
// as above.
TEST_F(ReadAheadLinks, AnExpectedSearchNeverFollowsTheLinkEither) {
  for (int threads : {1, 4}) {
    ScanThenSwap(threads, true);
    for (const char* pattern : {"C:\\GONE\\DEEP\\*.TXT", "C:\\GONE\\*.TXT"}) {
      const std::string listed = Listed(pattern, kEverything);
      EXPECT_EQ(listed.find("C.TXT 32 5 "), std::string::npos) << pattern << ", " << threads << " threads\n" << listed;
      EXPECT_EQ(listed.rfind("C.TXT 32 3 ", 0), 0u) << pattern << ", " << threads << " threads\n" << listed;
    }
    EXPECT_EQ(Listed("C:\\GONE\\DEEP\\*.*", kEverything), "status 3\n") << threads << " threads";
  }
}
}  // namespace
