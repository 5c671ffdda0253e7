// Untyped files: opening, block transfer, erase, rename, sameness.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/dos.h"
#include "support/dos_fixture.h"
#include "support/file_size_limit.h"
#include "support/handles_fixture.h"

namespace {

class DosBlockFile : public DosTest {};

TEST_F(DosBlockFile, ReadOnlyFileRefusedForWritingEvenAsRoot) {
  PutFile(root / "ro.txt", "data");
  ::chmod((root / "ro.txt").c_str(), 0444);
  BlockFile f;
  FileBind(f, "C:\\RO.TXT");
  FileOpen(f, 128);
  EXPECT_EQ(IoCode(), 5);
  FileCreate(f, 1);
  EXPECT_EQ(IoCode(), 5);
  EXPECT_EQ(GetFile(root / "ro.txt"), "data");
  FileOpenRead(f, 1);
  ASSERT_EQ(IoCode(), 0);
  char buf[16];
  EXPECT_EQ(FileReadBlock(f, buf, sizeof buf), 4u);
  FileClose(f);
  EXPECT_EQ(IoCode(), 0);
}

TEST_F(DosBlockFile, OpenRefusesDirectoriesAndPipesWithoutBlocking) {
  std::filesystem::create_directory(root / "dir");
  ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0644), 0);
  for (const char* name : {"C:\\DIR", "C:\\FIFO"}) {
    BlockFile f;
    FileBind(f, name);
    FileOpen(f, 128);
    EXPECT_EQ(IoCode(), 5) << name;
    FileOpenRead(f, 1);
    EXPECT_EQ(IoCode(), 5) << name;
  }
}

TEST_F(DosBlockFile, BlockCountsInRecords) {
  std::string data(300, 'a');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('a' + i % 26);
  PutFile(root / "src.bin", data);
  BlockFile in, out;
  FileBind(in, "C:\\SRC.BIN");
  FileOpen(in, 128);
  char buf[2048];
  EXPECT_EQ(FileReadBlock(in, buf, 16), 2u) << "two whole records of 128 in 300 bytes";
  FileClose(in);
  FileOpenRead(in, 1);
  FileBind(out, "C:\\DST.BIN");
  FileCreate(out, 1);
  ASSERT_EQ(IoCode(), 0);
  std::size_t n;
  std::string copied;
  while ((n = FileReadBlock(in, buf, 64)) > 0) {
    EXPECT_EQ(FileWriteBlock(out, buf, n), n);
    copied.append(buf, n);
  }
  FileClose(in);
  FileClose(out);
  EXPECT_EQ(IoCode(), 0);
  EXPECT_EQ(GetFile(root / "DST.BIN"), data);
  FileReadBlock(in, buf, 1);
  EXPECT_EQ(IoCode(), 103) << "closed";
  FileClose(in);
  EXPECT_EQ(IoCode(), 103);
}

// A write the file cannot take whole (here: the file size limit) reports
// 101 and counts only the whole records that reached the file.
TEST_F(DosBlockFile, AShortWriteReports101) {
  struct Case {
    const char* name;
    int recordSize;
    std::size_t records;
    std::size_t limit;  // bytes the file may grow to
    std::size_t written;
    int code;
  };
  const Case cases[] = {
      {"C:\\EXACT.BIN", 1, 100, 100, 100, 0},  // just what the limit takes
      {"C:\\BYTES.BIN", 1, 100, 60, 60, 101},
      {"C:\\RECORDS.BIN", 128, 2, 200, 1, 101},  // the record cut short does not count
      {"C:\\NONE.BIN", 128, 3, 0, 0, 101},
  };
  const std::string data(384, 'r');
  for (const Case& c : cases) {
    BlockFile f;
    FileBind(f, c.name);
    FileCreate(f, c.recordSize);
    ASSERT_EQ(IoCode(), 0) << c.name;
    std::size_t written = 0;
    {
      FileSizeLimit limit(c.limit);
      ASSERT_TRUE(limit.Set());
      written = FileWriteBlock(f, data.data(), c.records);
    }
    EXPECT_EQ(written, c.written) << c.name;
    EXPECT_EQ(IoCode(), c.code) << c.name;
    FileClose(f);
    EXPECT_EQ(IoCode(), 0) << c.name;
    EXPECT_EQ(GetFile(root / (c.name + 3)).size(), std::min(c.limit, c.records * c.recordSize)) << c.name;
  }
}

TEST_F(DosBlockFile, Erase) {
  PutFile(root / "plain.txt", "x");
  PutFile(root / "ro.txt", "x");
  ::chmod((root / "ro.txt").c_str(), 0444);
  std::filesystem::create_directory(root / "dir");
  PutFile(root / "target", "t");
  std::filesystem::create_symlink(root / "target", root / "link");
  struct Case {
    const char* dos;
    int code;
    const char* goneHost;  // what must be gone afterwards, if anything
  };
  const Case cases[] = {
      {"C:\\PLAIN.TXT", 0, "plain.txt"}, {"C:\\RO.TXT", 5, nullptr}, {"C:\\DIR", 5, nullptr},
      {"C:\\MISSING", 2, nullptr},       {"C:\\NODIR\\X", 3, nullptr}, {"C:\\LINK", 0, "link"},
      {"C:\\DIR\\.", 5, nullptr},       {"C:\\DIR\\..", 5, nullptr},
  };
  for (const Case& c : cases) {
    BlockFile f;
    FileBind(f, c.dos);
    FileErase(f);
    EXPECT_EQ(IoCode(), c.code) << c.dos;
    if (c.goneHost) {
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(root / c.goneHost))) << c.dos;
    }
  }
  EXPECT_TRUE(std::filesystem::exists(root / "ro.txt"));
  EXPECT_TRUE(std::filesystem::exists(root / "dir"));
  EXPECT_EQ(GetFile(root / "target"), "t") << "erasing a link leaves its file";
}

TEST_F(DosBlockFile, RenameNeverReplaces) {
  TempDir other;
  StartDrives("C=" + root.path + ";D=" + other.path, root.path);
  struct Case {
    const char* from;
    const char* to;
    int code;
  };
  const Case cases[] = {
      {"C:\\A.TXT", "C:\\B.TXT", 5},       // existing target: both kept
      {"C:\\A.TXT", "C:\\a.txt", 5},       // its own name
      {"C:\\A.TXT", "C:\\LONGFI~1.TXT", 5}, // an alias of another file
      {"C:\\A.TXT", "D:\\A.TXT", 17},
      {"C:\\NONE.TXT", "C:\\C.TXT", 2},
      {"C:\\A.TXT", "C:\\NODIR\\C.TXT", 3},
      {"C:\\SUB\\.", "C:\\GONE", 5},    // a directory by "." or "..": no entry to rename
      {"C:\\SUB\\..", "C:\\GONE", 5},
      {"C:\\A.TXT", "C:\\SUB\\MOVED.TXT", 0},
      {"C:\\B.TXT", "C:\\New Name.txt", 3},  // no 8.3 name holds a blank
      {"C:\\B.TXT", "C:\\New.txt", 0},
  };
  PutFile(root / "a.txt", "a");
  PutFile(root / "b.txt", "b");
  PutFile(root / "long file name.txt", "long");
  std::filesystem::create_directory(root / "sub");
  BlockFile onto;
  FileBind(onto, "C:\\A.TXT");
  FileRename(onto, "C:\\B.TXT");
  EXPECT_EQ(IoCode(), 5);
  EXPECT_EQ(GetFile(root / "a.txt"), "a") << "both files are kept";
  EXPECT_EQ(GetFile(root / "b.txt"), "b");
  for (const Case& c : cases) {
    BlockFile f;
    FileBind(f, c.from);
    FileRename(f, c.to);
    EXPECT_EQ(IoCode(), c.code) << c.from << " -> " << c.to;
  }
  EXPECT_EQ(GetFile(root / "sub/MOVED.TXT"), "a");
  EXPECT_FALSE(std::filesystem::exists(root / "GONE"));
  EXPECT_EQ(GetFile(root / "New.txt"), "b");
  EXPECT_EQ(GetFile(root / "long file name.txt"), "long");
}

TEST_F(DosBlockFile, RenamedFileCanBeRenamedAgainByItsNewName) {
  PutFile(root / "one.txt", "1");
  BlockFile f;
  FileBind(f, "C:\\ONE.TXT");
  FileRename(f, "C:\\TWO.TXT");
  ASSERT_EQ(IoCode(), 0);
  FileRename(f, "C:\\ONE.TXT");
  EXPECT_EQ(IoCode(), 0);
  EXPECT_EQ(GetFile(root / "ONE.TXT"), "1");
}

TEST_F(DosBlockFile, SameAsByDeviceAndInode) {
  PutFile(root / "a.txt", "a");
  PutFile(root / "b.txt", "b");
  ASSERT_EQ(::link((root / "a.txt").c_str(), (root / "hard.txt").c_str()), 0);
  BlockFile a, b, h, a2;
  FileBind(a, "C:\\A.TXT");
  FileBind(b, "C:\\B.TXT");
  FileBind(h, "C:\\HARD.TXT");
  FileBind(a2, "c:\\a.txt");
  EXPECT_FALSE(FileSameAs(a, h)) << "not open";
  for (BlockFile* f : {&a, &b, &h, &a2}) FileOpenRead(*f, 1);
  ASSERT_EQ(IoCode(), 0);
  EXPECT_TRUE(FileSameAs(a, h));
  EXPECT_TRUE(FileSameAs(a, a2));
  EXPECT_FALSE(FileSameAs(a, b));
}

// What each way of making a file does with what already stands at the name:
// FileCreateNew makes only what is not there (O_EXCL), FileCreate empties
// only a plain file, and neither writes through a link.  "TWIN.TXT" is no
// DOS name of its directory (twin.txt and TWIN.TXT are TWIN~1.TXT and
// TWIN~2.TXT), but a create under it lands on the host file TWIN.TXT, so
// that file counts as existing, and an open reaches it too.
TEST_F(DosBlockFile, CreatesNeverReplaceWhatNoOneAskedAbout) {
  struct Case {
    const char* name;
    int openForWrite, createNew, create;  // the codes of the three
    const char* host;                     // the host file FileCreate writes ("" none)
  };
  const Case cases[] = {
      {"NEW.TXT", 2, 0, 0, "NEW.TXT"},
      {"OLD.TXT", 0, 80, 0, "old.txt"},
      {"TWIN.TXT", 0, 80, 0, "TWIN.TXT"},
      {"OUT.TXT", 5, 5, 5, ""},
      {"NOWHERE.TXT", 5, 5, 5, ""},
      {"INSIDE.TXT", 5, 5, 5, ""},
      {"DIR.TXT", 5, 5, 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir drive, outside;
    StartDrives("C=" + drive.path, drive.path);
    PutFile(outside / "victim.txt", "victim");
    PutFile(drive / "twin.txt", "lower");
    PutFile(drive / "TWIN.TXT", "upper");
    PutFile(drive / "old.txt", "old");
    std::filesystem::create_symlink(outside / "victim.txt", drive / "out.txt");
    std::filesystem::create_symlink(outside / "none.txt", drive / "nowhere.txt");
    std::filesystem::create_symlink(drive / "old.txt", drive / "inside.txt");
    std::filesystem::create_directory(drive / "dir.txt");
    const std::string others[] = {"twin.txt", "TWIN.TXT", "old.txt"};
    BlockFile f;
    FileBind(f, std::string("C:\\") + c.name);
    FileOpen(f, 1);
    EXPECT_EQ(IoCode(), c.openForWrite);
    FileClose(f);
    IoCode();
    FileCreateNew(f, 1);
    EXPECT_EQ(IoCode(), c.createNew);
    FileClose(f);
    IoCode();
    EXPECT_EQ(GetFile(drive / "twin.txt") + GetFile(drive / "TWIN.TXT") + GetFile(drive / "old.txt"), "lowerupperold");
    FileCreate(f, 1);
    EXPECT_EQ(IoCode(), c.create);
    if (c.create == 0) {
      EXPECT_EQ(FileWriteBlock(f, "made", 4), 4u);
      FileClose(f);
      EXPECT_EQ(IoCode(), 0);
      EXPECT_EQ(GetFile(drive / c.host), "made");
    }
    for (const std::string& other : others) {
      if (other != c.host) {
        EXPECT_NE(GetFile(drive / other), "made") << other;
      }
    }
    EXPECT_EQ(GetFile(outside / "victim.txt"), "victim");
    EXPECT_FALSE(std::filesystem::exists(outside / "none.txt"));
  }
}

}  // namespace

namespace {

// With no file handle left (ulimit -n 4), every service that must open a
// directory or a file on the way says so with 4 (a find: DosFind), whether the name was looked
// up before (the check of its directory) or not (the listing), and nothing
// changes; once handles are back the same calls work.
TEST_F(DosBlockFile, NoHandleLeftIsCode4) {
  PutFile(root / "sub/seen.txt", "seen");
  PutFile(root / "sub/unseen.txt", "unseen");
  PutFile(root / "fresh/a.txt", "a");
  BlockFile seen;
  FileBind(seen, "C:\\SUB\\SEEN.TXT");
  FileOpenRead(seen, 1);
  FileClose(seen);
  ASSERT_EQ(IoCode(), 0);
  struct Call {
    const char* label;
    void (*run)();
  };
  const Call calls[] = {
      {"open of a name seen before", [] {
         BlockFile f;
         FileBind(f, "C:\\SUB\\SEEN.TXT");
         FileOpenRead(f, 1);
       }},
      {"open of a name not looked up yet", [] {
         TextFile f;
         TextBind(f, "C:\\SUB\\UNSEEN.TXT");
         TextOpenRead(f);
       }},
      {"create in a directory not read yet", [] {
         BlockFile f;
         FileBind(f, "C:\\FRESH\\NEW.TXT");
         FileCreate(f, 1);
       }},
      {"rename", [] {
         BlockFile f;
         FileBind(f, "C:\\SUB\\SEEN.TXT");
         FileRename(f, "C:\\SUB\\MOVED.TXT");
       }},
      {"erase", [] {
         BlockFile f;
         FileBind(f, "C:\\SUB\\UNSEEN.TXT");
         FileErase(f);
       }},
  };
  {
    HandlesUsedUp noneLeft;
    for (const Call& c : calls) {
      c.run();
      EXPECT_EQ(IoCode(), 4) << c.label;
    }
  }
  EXPECT_EQ(GetFile(root / "sub/seen.txt") + GetFile(root / "sub/unseen.txt"), "seenunseen");
  EXPECT_FALSE(std::filesystem::exists(root / "fresh/NEW.TXT"));
  for (const Call& c : calls) {
    c.run();
    EXPECT_EQ(IoCode(), 0) << c.label << ", with handles back";
  }
}

}  // namespace
