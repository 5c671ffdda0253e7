// A full find of a directory after a directories-only find of it: the same
// entries as a fresh read; changes made while the program waited for a key,
// or made by the program itself, seen; further finds of the directory
// unaffected.  For every pool size.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/dos/dos_readahead.h"
#include "support/dos_fixture.h"

namespace {

constexpr uint16_t kDirectoriesOnly = kFindDirectoriesOnly | kAttrDirectory;
constexpr uint16_t kEverything = 63;
constexpr int kPoolSizes[] = {1, 2, 4, 8};

// Every entry a find gives, in the order given: name, attributes, size,
// time.  Not '.': its time is the directory's own, which changes with it.
std::string Listed(const std::string& pattern, uint16_t mask) {
  std::string out;
  DirEntryRec rec;
  FindFirstEntry(pattern, mask, rec);
  for (int guard = 0; FindStatus() == 0 && guard < 1000; ++guard) {
    if (rec.name != ".")
      out += rec.name + " " + std::to_string(rec.attr) + " " + std::to_string(rec.size) + " " +
             std::to_string(rec.time) + "\n";
    FindNextEntry(rec);
  }
  return out;
}

class DosFindReuse : public DosTest {
 protected:
  void TearDown() override {
    SetReadAheadThreads(ThreadsFor(nullptr, 4));
    DosTest::TearDown();
  }

  // A directory D with short names, aliases, case twins, a hidden file, a
  // name in code page 437 and subdirectories.
  void MakeFixture() {
    std::filesystem::remove_all(root / "d");
    const char* const files[][2] = {{"readme.txt", "12345"}, {"My Long Name.jpeg", "x"}, {"My Long Nose.jpeg", "xy"},
                                    {"abc", "x"},            {".hidden", "x"},          {"caf\xC3\xA9.txt", "x"}};
    for (const auto& [name, bytes] : files) PutFile(root / "d/" + name, bytes);
    for (const char* name : {"ABC", "Sub Dir"}) std::filesystem::create_directory(root / "d/" + name);
  }

  // A fresh run with `threads` threads in all; with `expected` set, the
  // search of every entry is expected before the scan (ExpectFinds).
  void Restart(int threads) {
    SetReadAheadThreads(threads);
    StartDrives("C=" + root.path, root.path);
    if (expected) ExpectFinds(expected, kEverything);
  }
  const char* expected = nullptr;

  // In a fresh run: the drive scan's finds of the root and of D, then full
  // finds of `pattern` in D; what each full find gave.  With `waited` the
  // program waits for a key between the scan and the search.
  std::vector<std::string> ScanThenSearch(int threads, const char* pattern, bool waited, int searches = 1) {
    Restart(threads);
    Listed("C:\\*.*", kDirectoriesOnly);
    Listed("C:\\D\\*.*", kDirectoriesOnly);
    if (waited) NoteUserWait();
    std::vector<std::string> out;
    for (int i = 0; i < searches; ++i) out.push_back(Listed(pattern, kEverything));
    return out;
  }
};

TEST_F(DosFindReuse, SameEntriesAsAFreshRead) {
  MakeFixture();
  const char* patterns[] = {"C:\\D\\*.*", "C:\\D\\*.TXT", "C:\\D\\ABC~?", "C:\\D\\*"};
  for (const char* pattern : patterns) {
    // After the wait the search reads D itself.
    const std::string fresh = ScanThenSearch(1, pattern, true)[0];
    if (pattern == patterns[0]) {
      ASSERT_NE(fresh.find("MYLONG~2.JPE 32 2 "), std::string::npos) << fresh;
      ASSERT_NE(fresh.find("SUBDIR~1 16 0 "), std::string::npos) << fresh;
    }
    for (const char* expecting : {static_cast<const char*>(nullptr), "*.*", "*.TXT"}) {
      expected = expecting;
      for (int threads : kPoolSizes) {
        const std::string label = std::string(pattern) + ", " + std::to_string(threads) + " threads, expecting " +
                                  (expecting ? expecting : "none");
        EXPECT_EQ(ScanThenSearch(threads, pattern, false)[0], fresh) << label;
        EXPECT_EQ(ScanThenSearch(threads, pattern, true)[0], fresh) << label << ", waited";
      }
    }
    expected = nullptr;
  }
}

// A change made while the program waits for a key (by the user or another
// program), or by the program's own file services, is seen by every find
// after it: by the scan's find of D and the search when it comes after the
// scan's find of the root (when D may already have been read ahead); by the
// search when it comes between the scan and the search; and by the search
// when it comes after a wait and a search of the root, by when D may have
// been read afresh ahead in the epoch of that wait.
TEST_F(DosFindReuse, ChangesAfterAWaitOrAWriteAreSeen) {
  struct Case {
    const char* what;
    std::function<void(const TempDir& root)> change;
    bool byProgram;        // through the program's file services
    const char* listed;    // a name the full find must give
    const char* unlisted;  // a name it must not give
  };
  const Case cases[] = {
      {"created", [](const TempDir& r) { PutFile(r / "d/new.txt", "x"); }, false, "NEW.TXT 32 1 ", nullptr},
      {"erased", [](const TempDir& r) { std::filesystem::remove(r / "d/readme.txt"); }, false, nullptr, "README.TXT "},
      {"renamed", [](const TempDir& r) { std::filesystem::rename(r / "d/readme.txt", r / "d/other.txt"); }, false,
       "OTHER.TXT 32 5 ", "README.TXT "},
      {"grown", [](const TempDir& r) { PutFile(r / "d/readme.txt", "1234567"); }, false, "README.TXT 32 7 ",
       nullptr},
      {"directory made", [](const TempDir& r) { std::filesystem::create_directory(r / "d/newdir"); }, false,
       "NEWDIR 16 ", nullptr},
      {"created by the program",
       [](const TempDir&) {
         BlockFile f;
         FileBind(f, "C:\\D\\NEW.TXT");
         FileCreate(f, 1);
         FileWriteBlock(f, "xy", 2);
         FileClose(f);
       },
       true, "NEW.TXT 32 2 ", nullptr},
      {"erased by the program",
       [](const TempDir&) {
         BlockFile f;
         FileBind(f, "C:\\D\\README.TXT");
         FileErase(f);
       },
       true, nullptr, "README.TXT "},
      {"renamed by the program",
       [](const TempDir&) {
         BlockFile f;
         FileBind(f, "C:\\D\\README.TXT");
         FileRename(f, "C:\\D\\OTHER.TXT");
       },
       true, "OTHER.TXT 32 5 ", "README.TXT "},
  };
  const char* const moments[] = {"before the scan's find of D", "before the search", "after a read afresh ahead"};
  for (const char* expecting : {static_cast<const char*>(nullptr), "*.*"}) {
    for (int threads : kPoolSizes) {
      expected = expecting;
      for (const char* moment : moments) {
        const bool beforeItsScan = moment == moments[0];
        for (const Case& c : cases) {
          const std::string label = std::string(c.what) + ", " + std::to_string(threads) + " threads, " + moment +
                                    (expecting ? ", expected" : "");
          MakeFixture();
          Restart(threads);
          Listed("C:\\*.*", kDirectoriesOnly);
          std::string scanned;
          if (beforeItsScan) {
            WaitForReadAheadForTest();
          } else {
            scanned = Listed("C:\\D\\*.*", kDirectoriesOnly);
            ASSERT_NE(scanned.find("ABC~1 "), std::string::npos) << label << "\n" << scanned;
          }
          if (moment == moments[2]) {
            NoteUserWait();
            Listed("C:\\*.*", kEverything);
            WaitForReadAheadForTest();
          }
          c.change(root);
          EXPECT_EQ(IoCode(), 0) << label;
          if (!c.byProgram) NoteUserWait();
          if (beforeItsScan) {
            scanned = Listed("C:\\D\\*.*", kDirectoriesOnly);
            EXPECT_EQ(scanned.find("NEWDIR ") != std::string::npos, std::string(c.what) == "directory made")
                << label << "\n" << scanned;
          }
          std::string searched = Listed("C:\\D\\*.*", kEverything);
          if (c.listed) {
            EXPECT_NE(searched.find(c.listed), std::string::npos) << label << "\n" << searched;
          }
          if (c.unlisted) {
            EXPECT_EQ(searched.find(c.unlisted), std::string::npos) << label << "\n" << searched;
          }
          EXPECT_NE(searched.find("MYLONG~1.JPE "), std::string::npos) << label << "\n" << searched;
        }
      }
    }
  }
  expected = nullptr;
}

TEST_F(DosFindReuse, FindsAfterTheKeptListingWasUsed) {
  MakeFixture();
  const std::string fresh = ScanThenSearch(1, "C:\\D\\*.*", true)[0];
  expected = "*.*";
  for (int threads : kPoolSizes) {
    // The search after the scan, then the same directory again (as a drive
    // given twice is searched twice).
    for (const std::string& listed : ScanThenSearch(threads, "C:\\D\\*.*", false, 3))
      EXPECT_EQ(listed, fresh) << threads << " threads";
    // Scanned twice before the search, as a drive given twice is scanned.
    Restart(threads);
    Listed("C:\\*.*", kDirectoriesOnly);
    std::string scanned = Listed("C:\\D\\*.*", kDirectoriesOnly);
    EXPECT_EQ(Listed("C:\\D\\*.*", kDirectoriesOnly), scanned) << threads << " threads";
    EXPECT_EQ(Listed("C:\\D\\*.*", kEverything), fresh) << threads << " threads";
    EXPECT_EQ(Listed("C:\\D\\*.*", kEverything), fresh) << threads << " threads";
  }
}

}  // namespace
