// A full find of a directory after a directories-only find of it: the same
// entries as a fresh read, changes made in between seen, and further finds
// of the directory unaffected.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "platform/dos.h"
#include "support/dos_fixture.h"

namespace {

constexpr uint16_t kDirectoriesOnly = kFindDirectoriesOnly | kAttrDirectory;
constexpr uint16_t kEverything = 63;

// Every entry a find gives, in the order given: name, attributes, size,
// time.  Not '.': its time is the directory's own, which the tests set.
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

// Sets the modification time of a directory an hour back, as for a tree
// that was last changed long before the run.
void AgeDirectory(const std::string& path) {
  struct timespec times[2];
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = std::time(nullptr) - 3600;
  times[1].tv_nsec = 0;
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

class DosFindReuse : public DosTest {
 protected:
  // A directory D with short names, aliases, case twins, a hidden file, a
  // name in code page 437 and subdirectories.
  void MakeFixture() {
    const char* const files[][2] = {{"readme.txt", "12345"}, {"My Long Name.jpeg", "x"}, {"My Long Nose.jpeg", "xy"},
                                    {"abc", "x"},            {".hidden", "x"},          {"caf\xC3\xA9.txt", "x"}};
    for (const auto& [name, bytes] : files) PutFile(root / "d/" + name, bytes);
    for (const char* name : {"ABC", "Sub Dir"}) std::filesystem::create_directory(root / "d/" + name);
  }

  // In a fresh run: a directories-only find of all of D, as the drive scan
  // makes, then full finds of `pattern` in D; what each full find gave.
  std::vector<std::string> ScanThenSearch(const char* pattern, int searches = 1) {
    StartDrives("C=" + root.path, root.path);
    Listed("C:\\D\\*.*", kDirectoriesOnly);
    std::vector<std::string> out;
    for (int i = 0; i < searches; ++i) out.push_back(Listed(pattern, kEverything));
    return out;
  }
};

TEST_F(DosFindReuse, SameEntriesAsAFreshRead) {
  MakeFixture();
  // Changed just now, so its listing is not kept: these finds read afresh.
  const char* patterns[] = {"C:\\D\\*.*", "C:\\D\\*.TXT", "C:\\D\\ABC~?", "C:\\D\\*"};
  std::vector<std::string> fresh;
  for (const char* pattern : patterns) fresh.push_back(ScanThenSearch(pattern)[0]);
  ASSERT_NE(fresh[0].find("MYLONG~2.JPE 32 2 "), std::string::npos) << fresh[0];
  ASSERT_NE(fresh[0].find("SUBDIR~1 16 0 "), std::string::npos) << fresh[0];
  AgeDirectory(root / "d");
  for (std::size_t i = 0; i < std::size(patterns); ++i)
    EXPECT_EQ(ScanThenSearch(patterns[i])[0], fresh[i]) << patterns[i];
}

TEST_F(DosFindReuse, ChangesBetweenTheFindsAreSeen) {
  struct Case {
    const char* what;
    void (*change)(const TempDir& root);
    const char* listed;    // a name the full find must give
    const char* unlisted;  // a name it must not give
  };
  const Case cases[] = {
      {"created", [](const TempDir& r) { PutFile(r / "d/new.txt", "x"); }, "NEW.TXT ", nullptr},
      {"erased", [](const TempDir& r) { std::filesystem::remove(r / "d/readme.txt"); }, nullptr, "README.TXT "},
      {"renamed",
       [](const TempDir& r) { std::filesystem::rename(r / "d/readme.txt", r / "d/other.txt"); },
       "OTHER.TXT ", "README.TXT "},
      {"directory made", [](const TempDir& r) { std::filesystem::create_directory(r / "d/newdir"); }, "NEWDIR ",
       nullptr},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(root / "d");
    MakeFixture();
    AgeDirectory(root / "d");
    StartDrives("C=" + root.path, root.path);
    std::string scanned = Listed("C:\\D\\*.*", kDirectoriesOnly);
    ASSERT_NE(scanned.find("ABC~1 "), std::string::npos) << c.what << "\n" << scanned;
    c.change(root);
    std::string searched = Listed("C:\\D\\*.*", kEverything);
    if (c.listed) {
      EXPECT_NE(searched.find(c.listed), std::string::npos) << c.what << "\n" << searched;
    }
    if (c.unlisted) {
      EXPECT_EQ(searched.find(c.unlisted), std::string::npos) << c.what << "\n" << searched;
    }
    EXPECT_NE(searched.find("MYLONG~1.JPE "), std::string::npos) << c.what << "\n" << searched;
  }
}

TEST_F(DosFindReuse, FindsAfterTheKeptListingWasUsed) {
  MakeFixture();
  std::string fresh = ScanThenSearch("C:\\D\\*.*")[0];
  AgeDirectory(root / "d");
  // The search after the scan, then the same directory again (as a drive
  // given twice is searched twice).
  for (const std::string& listed : ScanThenSearch("C:\\D\\*.*", 3)) EXPECT_EQ(listed, fresh);
  // Scanned twice before the search, as a drive given twice is scanned.
  StartDrives("C=" + root.path, root.path);
  std::string scanned = Listed("C:\\D\\*.*", kDirectoriesOnly);
  EXPECT_EQ(Listed("C:\\D\\*.*", kDirectoriesOnly), scanned);
  EXPECT_EQ(Listed("C:\\D\\*.*", kEverything), fresh);
  EXPECT_EQ(Listed("C:\\D\\*.*", kEverything), fresh);
}

}  // namespace
