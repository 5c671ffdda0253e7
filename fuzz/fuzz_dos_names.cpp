// Short names and DOS path resolution against a real directory.  Host files
// and directories are made from the input's names (any bytes, up to 255);
// a find lists them all, each under a valid 8.3 name of its own, the same on
// a second find, a valid 8.3 host name in upper case as itself; and each
// name opened through the DOS layer reads back the content of its own host
// file.  An alias made from any text with any tail number is a valid 8.3
// name.  Finally a DOS path from the input is opened and created: what it
// opens is one of the files made here, and what it creates lies inside the
// drive.
//
// A find with a pattern from the input returns exactly the listed names
// that the pattern matches.
//
// Input: names separated by '/' or NUL; a name beginning with byte 1 is a
// directory (holding INNER.TXT); after a byte 3 comes a find pattern, after
// a byte 2 the DOS path.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/dos.h"
#include "platform/dos/dos_names.h"

namespace {

constexpr std::size_t kMostEntries = 40;
constexpr std::size_t kLongestName = 255;

const fuzz::Scratch& Drive() {
  static const fuzz::Scratch scratch;
  return scratch;
}

struct Made {
  std::string host;
  bool directory = false;
  std::string content;  // of the file, or of the directory's INNER.TXT
};

// The first bytes of a DOS file, or "" with the code when it cannot be read.
std::string ReadThroughDos(const std::string& dosName, int& code) {
  BlockFile f;
  FileBind(f, dosName);
  FileOpenRead(f, 1);
  code = IoCode();
  if (code != 0) return "";
  char buffer[64];
  std::size_t n = FileReadBlock(f, buffer, sizeof buffer);
  FileClose(f);
  IoCode();
  return std::string(buffer, n);
}

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

struct Listed {
  std::string name;
  bool directory = false;
  bool operator==(const Listed&) const = default;
};

std::vector<Listed> ListRoot() {
  std::vector<Listed> listed;
  DirEntryRec rec;
  FindFirstEntry("C:\\*.*", 0x3F, rec);
  while (FindStatus() == 0) {
    listed.push_back(Listed{rec.name, (rec.attr & kAttrDirectory) != 0});
    FindNextEntry(rec);
  }
  return listed;
}

// A find of the root with `pattern` against the listing filtered by the
// wildcard match itself.
void CheckPatternFind(std::string pattern, const std::vector<Listed>& listed) {
  std::erase_if(pattern, [](char c) { return c == ' ' || c == '\\' || c == '/' || c == ':' || c == '\0'; });
  // One dot at most: how a pattern with more is cut into name and extension
  // is not a rule of the find.
  if (pattern.empty() || pattern.size() > 40 || std::count(pattern.begin(), pattern.end(), '.') > 1) return;
  std::vector<Listed> expected, found;
  for (const Listed& l : listed)
    if (WildcardMatch(pattern, l.name)) expected.push_back(l);
  DirEntryRec rec;
  FindFirstEntry("C:\\" + pattern, 0x3F, rec);
  while (FindStatus() == 0) {
    found.push_back(Listed{rec.name, (rec.attr & kAttrDirectory) != 0});
    FindNextEntry(rec);
  }
  FUZZ_CHECK(found == expected, "pattern %s found %zu entries, %zu match", fuzz::Shown(pattern).c_str(),
             found.size(), expected.size());
}

std::vector<Made> MakeEntries(std::string_view names) {
  std::vector<Made> made;
  std::set<std::string> hosts;
  for (std::string name : fuzz::Split(names, '/')) {
    if (made.size() == kMostEntries) break;
    bool directory = !name.empty() && name[0] == '\x01';
    if (directory) name.erase(0, 1);
    if (name.size() > kLongestName) name.resize(kLongestName);
    if (name.empty() || name == "." || name == ".." || !hosts.insert(name).second) continue;
    Made m{name, directory, (directory ? "D" : "F") + std::to_string(made.size())};
    const std::string path = Drive().path() + "/" + name;
    bool ok = directory ? std::filesystem::create_directory(path) &&
                              fuzz::WriteHostFile(path + "/inner.txt", m.content)
                        : fuzz::WriteHostFile(path, m.content);
    FUZZ_CHECK(ok, "the host refused %s", fuzz::Shown(name).c_str());
    made.push_back(m);
  }
  return made;
}

// The contents of every plain file below the drive.
std::set<std::string> ContentsOnDrive() {
  std::set<std::string> contents;
  for (const auto& e : std::filesystem::recursive_directory_iterator(Drive().path()))
    if (e.is_regular_file()) {
      int fd = ::open(e.path().c_str(), O_RDONLY);
      char buffer[64];
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      ::close(fd);
      contents.insert(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0));
    }
  return contents;
}

void CheckAliases(std::string_view text) {
  for (unsigned n : {1u, 9u, 10u, 99u, 100u, 123456u, kMaxAliasTail}) {
    ShortName alias = MakeAlias(text, n);
    FUZZ_CHECK(IsShortName(alias.view()) && alias.view().find('~') != std::string_view::npos,
               "alias %s (tail %u) of %s", fuzz::Shown(alias.view()).c_str(), n, fuzz::Shown(text).c_str());
  }
  // Past the last tail there is none (seven digits would wrap to names given).
  for (unsigned n : {0u, kMaxAliasTail + 1, 4294967295u})
    FUZZ_CHECK(MakeAlias(text, n).len == 0, "alias with tail %u of %s", n, fuzz::Shown(text).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t pathAt = input.find('\x02');
  const std::string dosPath = pathAt == std::string::npos ? "" : input.substr(pathAt + 1, 300);
  std::string names = input.substr(0, pathAt);
  const std::size_t patternAt = names.find('\x03');
  const std::string pattern = patternAt == std::string::npos ? "" : names.substr(patternAt + 1);
  names = names.substr(0, patternAt);
  for (char& c : names)
    if (c == '\0') c = '/';

  Drive().Clear();
  const std::vector<Made> made = MakeEntries(names);
  std::string error;
  FUZZ_CHECK(DosStartForTest("C=" + Drive().path(), Drive().path(), &error), "%s", error.c_str());
  IoCode();
  for (const Made& m : made) CheckAliases(m.host);

  const std::vector<Listed> listed = ListRoot();
  FUZZ_CHECK(listed.size() == made.size(), "%zu entries listed, %zu made", listed.size(), made.size());
  std::set<std::string> names83, contents;
  for (const Listed& l : listed) {
    FUZZ_CHECK(IsShortName(l.name), "listed %s", fuzz::Shown(l.name).c_str());
    FUZZ_CHECK(names83.insert(l.name).second, "%s listed twice", l.name.c_str());
    int code = 0;
    const std::string content = ReadThroughDos("C:\\" + l.name + (l.directory ? "\\INNER.TXT" : ""), code);
    FUZZ_CHECK(code == 0, "%s does not open: %d", l.name.c_str(), code);
    FUZZ_CHECK(contents.insert(content).second, "%s reads %s, which another name read too", l.name.c_str(),
               fuzz::Shown(content).c_str());
    FUZZ_CHECK(!content.empty() && (content[0] == 'D') == l.directory, "%s reads %s", l.name.c_str(),
               fuzz::Shown(content).c_str());
  }
  // A host name that is a valid 8.3 name and unique in upper case is itself.
  std::map<std::string, int> upperCount;
  for (const Made& m : made) ++upperCount[UpperedAscii(m.host)];
  for (std::size_t i = 0; i < made.size(); ++i) {
    const std::string upper = UpperedAscii(made[i].host);
    if (!IsAscii(upper) || !IsShortName(upper) || upperCount[upper] != 1) continue;
    int code = 0;
    FUZZ_CHECK(ReadThroughDos("C:\\" + upper + (made[i].directory ? "\\INNER.TXT" : ""), code) == made[i].content,
               "%s is not shown as %s", fuzz::Shown(made[i].host).c_str(), upper.c_str());
  }
  FUZZ_CHECK(ListRoot() == listed, "the names changed on a second find");
  CheckPatternFind(pattern, listed);

  if (dosPath.empty()) return 0;
  // A path from the input: it opens one of the files made here or nothing.
  int code = 0;
  const std::string opened = ReadThroughDos(dosPath, code);
  FUZZ_CHECK(code != 0 || ContentsOnDrive().count(opened), "%s opened %s, which is not on the drive",
             fuzz::Shown(dosPath).c_str(), fuzz::Shown(opened).c_str());
  // What it creates lies inside the drive.
  BlockFile created;
  FileBind(created, dosPath);
  FileCreate(created, 1);
  if (IoCode() == 0) {
    static const char kMark[] = "created by the fuzz target";
    FileWriteBlock(created, kMark, sizeof kMark - 1);
    FileClose(created);
    IoCode();
    FUZZ_CHECK(ContentsOnDrive().count(kMark), "%s was created outside the drive", fuzz::Shown(dosPath).c_str());
  }
  IoCode();
  return 0;
}
