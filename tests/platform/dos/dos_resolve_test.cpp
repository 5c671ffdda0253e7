// DOS paths to host files: drives, case, padding, long paths, the current
// directory and created names.
#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "support/dos_fixture.h"

namespace {

class DosResolve : public DosTest {};

// What opening a DOS name for reading gives: the first line, or "code N".
std::string Open(const std::string& dosName) {
  TextFile f;
  TextBind(f, dosName);
  TextOpenRead(f);
  if (int code = IoCode()) return "code " + std::to_string(code);
  std::string line = TextReadLine(f);
  TextClose(f);
  return line;
}

TEST_F(DosResolve, CaseInsensitiveAndPaddedNames) {
  PutFile(root / "doc/read.me", "readme");
  PutFile(root / "doc/README", "bare");
  PutFile(root / "doc/Sub Dir/x.txt", "deep");
  struct Case {
    const char* dos;
    const char* result;
  };
  const Case cases[] = {
      {"C:\\DOC\\READ.ME", "readme"},
      {"c:\\doc\\read.me", "readme"},
      {"C:\\DOC\\READ    . ME", "readme"},
      {"C:\\DOC\\READ    .ME ", "readme"},
      {"C:\\DOC\\README  .   ", "bare"},
      {"C:/DOC/README", "bare"},
      {"C:\\DOC\\SUBDIR~1\\X.TXT", "deep"},
      {"C:\\DOC\\.\\..\\DOC\\READ.ME", "readme"},
      {"DOC\\READ.ME", "readme"},
      {"\\DOC\\READ.ME", "readme"},
      {"C:DOC\\READ.ME", "readme"},
      {"C:\\DOC\\NOPE.ME", "code 2"},
      {"C:\\NODIR\\READ.ME", "code 3"},
      {"C:\\DOC\\READ.ME\\X", "code 3"},
      {"Z:\\DOC\\READ.ME", "code 15"},
      {"C:\\DOC", "code 5"},
      {"C:\\DOC\\*.ME", "code 2"},
  };
  for (const Case& c : cases) EXPECT_EQ(Open(c.dos), c.result) << c.dos;
}

TEST_F(DosResolve, DirectorySwappedForALinkIsNeverEntered) {
  TempDir outside;
  PutFile(outside / "victim.txt", "victim");
  PutFile(root / "sub/victim.txt", "mine");
  PutFile(root / "sub/deep/x.txt", "deep");
  ASSERT_EQ(Open("C:\\SUB\\VICTIM.TXT"), "mine");
  ASSERT_EQ(Open("C:\\SUB\\DEEP\\X.TXT"), "deep");
  std::filesystem::remove_all(root / "sub");
  std::filesystem::create_directory_symlink(outside.path, root / "sub");
  PutFile(outside / "deep/x.txt", "outside");
  EXPECT_EQ(Open("C:\\SUB\\VICTIM.TXT"), "code 3");
  EXPECT_EQ(Open("C:\\SUB\\DEEP\\X.TXT"), "code 3") << "a link further up the path";
  BlockFile f;
  FileBind(f, "C:\\SUB\\VICTIM.TXT");
  FileErase(f);
  EXPECT_EQ(IoCode(), 3);
  EXPECT_EQ(GetFile(outside / "victim.txt"), "victim");
  DirEntryRec rec;
  FindFirstEntry("C:\\SUB\\*.*", 63, rec);
  EXPECT_EQ(FindStatus(), 3);
  FindFirstEntry("C:\\SUB\\DEEP\\*.*", 63, rec);
  EXPECT_EQ(FindStatus(), 3);
}

TEST_F(DosResolve, SecondDriveAndLetterCase) {
  TempDir other;
  PutFile(other / "d.txt", "on d");
  StartDrives("C=" + root.path + ";d=" + other.path, root.path);
  EXPECT_EQ(Open("D:\\D.TXT"), "on d");
  EXPECT_EQ(Open("d:\\d.txt"), "on d");
  EXPECT_EQ(Open("D:D.TXT"), "on d");
  EXPECT_EQ(GetCurrentDir(4), "D:\\");
}

TEST_F(DosResolve, LongPathsCutEachComponentNotThePath) {
  // Row paths of deep trees are longer than 79 characters; each component
  // is cut to 8.3 and the whole path must still name the file.
  std::string rel, dos = "C:";
  for (int i = 0; i < 9; ++i) {
    std::string name = "level" + std::to_string(i) + "dir";
    rel += name + "/";
    dos += "\\LEVEL" + std::to_string(i) + "~1";
  }
  PutFile(root / (rel + "end.txt"), "far");
  ASSERT_GT(dos.size() + 8, 79u);
  EXPECT_EQ(Open(dos + "\\END.TXT"), "far");
  // A component of 82 characters is cut to its first eight.
  TextFile f;
  TextBind(f, "C:\\" + std::string(79, 'a') + "bcd");
  TextCreate(f);
  TextClose(f);
  EXPECT_EQ(IoCode(), 0);
  EXPECT_TRUE(std::filesystem::exists(root / "aaaaaaaa"));
}

TEST_F(DosResolve, CurrentDirectoryInDosNames) {
  std::filesystem::create_directories(root / "home/alice/My Documents");
  StartDrives("C=" + root.path, root / "home/alice/My Documents");
  EXPECT_EQ(GetCurrentDir(0), "C:\\HOME\\ALICE\\MYDOCU~1");
  PutFile(root / "home/alice/My Documents/notes.txt", "here");
  EXPECT_EQ(Open("NOTES.TXT"), "here");
  EXPECT_EQ(Open("C:\\HOME\\ALICE\\MYDOCU~1\\NOTES.TXT"), "here");
  StartDrives("C=" + root.path, root.path);
  EXPECT_EQ(GetCurrentDir(0), "C:\\");
}

TEST_F(DosResolve, CreatedNamesTakeTheDosNameAsGiven) {
  std::filesystem::create_directories(root / "out");
  TextFile f;
  TextBind(f, "C:\\OUT\\MORVAL.OUT");
  TextCreate(f);
  TextWrite(f, "line");
  TextClose(f);
  ASSERT_EQ(IoCode(), 0);
  EXPECT_EQ(GetFile(root / "out/MORVAL.OUT"), "line");
  // Padding removed, case kept, code page 437 bytes as UTF-8.
  TextBind(f, "C:\\OUT\\new     .txt");
  TextCreate(f);
  TextClose(f);
  TextBind(f, "C:\\OUT\\CAF\x82.TXT");
  TextCreate(f);
  TextClose(f);
  ASSERT_EQ(IoCode(), 0);
  EXPECT_TRUE(std::filesystem::exists(root / "out/new.txt"));
  EXPECT_TRUE(std::filesystem::exists(root / "out/CAF\xC3\xA9.TXT"));
  // An existing file named case-insensitively is that file, not a twin.
  TextBind(f, "C:\\OUT\\morval.out");
  TextCreate(f);
  TextClose(f);
  EXPECT_EQ(IoCode(), 0);
  EXPECT_FALSE(std::filesystem::exists(root / "out/morval.out"));
  EXPECT_EQ(GetFile(root / "out/MORVAL.OUT"), "");
  // No such directory.
  TextBind(f, "C:\\NODIR\\X.TXT");
  TextCreate(f);
  EXPECT_EQ(IoCode(), 3);
}

}  // namespace

namespace {

// The host entries of a directory, sorted, joined by blanks.
std::string HostEntries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

// What the file services make of a typed name, as DOS does for every create,
// open and rename: each part cut to 8.3, and a name DOS would not take
// refused with 3.  The name created is the one a find then shows, and it
// opens the same file.
TEST_F(DosResolve, TypedNamesAreCutToEightDotThreeOrRefused) {
  struct Case {
    std::string typed;
    std::string host;  // what is created ("" when refused)
    std::string shown; // the name a find gives it
  };
  std::vector<Case> cases = {
      {"LONGFILEN.TXT", "LONGFILE.TXT", "LONGFILE.TXT"},
      {"A.TEXT", "A.TEX", "A.TEX"},
      {"NOTES.TXTT", "NOTES.TXT", "NOTES.TXT"},
      {"abcdefghij.tx", "abcdefgh.tx", "ABCDEFGH.TX"},
      {"LONGFILENAME", "LONGFILE", "LONGFILE"},
      {"NODOT.", "NODOT", "NODOT"},
      {"  PAD   .  X ", "PAD.X", "PAD.X"},
      {"(A)~1.$$$", "(A)~1.$$$", "(A)~1.$$$"},
      {"{A}.TXT", "", ""},  // braces get an alias when listed, so they are refused
      {".DAT", "", ""},
      {"A B.TXT", "", ""},
      {"A.B.C", "", ""},
      {"A.BCD.E", "", ""},
      {"ABCDEFGH+.TXT", "", ""},  // refused before the cut, not cut to ABCDEFGH
      {"A\x7F.TXT", "", ""},
  };
  for (char c : std::string_view("\"*+,/:;<=>?[]|")) cases.push_back({std::string("A") + c + "B.TXT", "", ""});
  for (int c = 1; c < 32; ++c) cases.push_back({std::string("A") + static_cast<char>(c) + "B.TXT", "", ""});
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const std::string dir = "t" + std::to_string(i);
    const std::string dosDir = "C:\\T" + std::to_string(i) + "\\";
    SCOPED_TRACE("typed [" + c.typed + "]");
    std::filesystem::create_directory(root / dir);
    BlockFile f;
    FileBind(f, dosDir + c.typed);
    FileCreate(f, 1);
    const int code = IoCode();
    FileClose(f);
    IoCode();
    if (c.host.empty()) {
      EXPECT_EQ(code, 3);
      EXPECT_EQ(HostEntries(root / dir), "");
      continue;
    }
    ASSERT_EQ(code, 0);
    EXPECT_EQ(HostEntries(root / dir), c.host);
    DirEntryRec rec;
    FindFirstEntry(dosDir + "*.*", kAttrHidden | kAttrSystem, rec);  // files only
    EXPECT_EQ(FindStatus(), 0);
    EXPECT_EQ(rec.name, c.shown);
    PutFile(root / (dir + "/" + c.host), "made");
    EXPECT_EQ(Open(dosDir + c.typed), "made");
  }
}

}  // namespace

namespace {

// A chain of 17 directories of 250-byte host names: their DOS path is short
// (aliases), but the host path of the deepest passes PATH_MAX.  Every
// service fails there with 3, and nothing is made at a shorter path.
TEST_F(DosResolve, APathTheHostCannotTakeIsPathNotFound) {
  const std::string name(250, 'l');
  std::vector<int> fds{::open(root.path.c_str(), O_RDONLY | O_DIRECTORY)};
  std::string dos = "C:";
  for (int i = 0; i < 17; ++i) {
    ASSERT_EQ(::mkdirat(fds.back(), name.c_str(), 0755), 0);
    fds.push_back(::openat(fds.back(), name.c_str(), O_RDONLY | O_DIRECTORY));
    ASSERT_GE(fds.back(), 0);
    dos += "\\LLLLLL~1";
  }
  ::close(::openat(fds.back(), "deep.txt", O_WRONLY | O_CREAT, 0644));
  TextFile text;
  TextBind(text, dos + "\\DEEP.TXT");
  TextOpenRead(text);
  EXPECT_EQ(IoCode(), 3) << "open";
  BlockFile made;
  FileBind(made, dos + "\\NEW.TXT");
  FileCreate(made, 1);
  EXPECT_EQ(IoCode(), 3) << "create";
  DirEntryRec rec;
  FindFirstEntry(dos + "\\*.*", 63, rec);
  EXPECT_EQ(FindStatus(), 3) << "find";
  // Nothing new anywhere on the way, and the deepest directory holds only
  // its own file.
  for (std::size_t level = 0; level + 1 < fds.size(); ++level) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(::dup(fds[level])), ::closedir);
    int entries = 0;
    while (dirent* e = ::readdir(dir.get())) entries += e->d_name[0] != '.';
    EXPECT_EQ(entries, 1) << "level " << level;
  }
  EXPECT_EQ(::faccessat(fds.back(), "NEW.TXT", F_OK, 0), -1);
  // The chain is too long for a path-based removal: taken down by handles.
  ::unlinkat(fds.back(), "deep.txt", 0);
  for (std::size_t level = fds.size() - 1; level-- > 0;) {
    ::close(fds[level + 1]);
    ::unlinkat(fds[level], name.c_str(), AT_REMOVEDIR);
  }
  ::close(fds[0]);
}

}  // namespace
