// Ctrl-Break during long work: each step of the DOS services that can take
// long on a large input (a directory read, a find, a block read or write, a
// text buffer read) ends the run as Ctrl-Break when one is pending, with
// "^C" on the screen and exit code 255.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/dos/dos_hostdir.h"
#include "support/dos_fixture.h"

namespace {

// Runs `step` with a Ctrl-Break pending; the exit code it ended with, or -1
// when it returned.
template <typename Step>
int EndCodeOf(Step step) {
  ConsoleBreak();
  try {
    step();
  } catch (const ProgramEnded& end) {
    return end.code;
  }
  return -1;
}

class DosBreak : public DosTest {};

TEST_F(DosBreak, EveryLongStepEndsTheRunAsCtrlBreak) {
  PutFile(root / "SUB/A.TXT", "text");
  PutFile(root / "LONG.TXT", std::string(200 * 1024, 'x') + "\r\nlast\r\n");  // one line over three buffers
  PutFile(root / "BLOCKS.DAT", std::string(8192, 'b'));
  struct Step {
    const char* what;
    int (*run)(const TempDir&);
  };
  const Step steps[] = {
      {"FindFirstEntry", [](const TempDir&) {
         return EndCodeOf([] {
           DirEntryRec rec;
           FindFirstEntry("C:\\*.*", kAttrDirectory, rec);
         });
       }},
      {"FindNextEntry", [](const TempDir&) {
         DirEntryRec rec;
         FindFirstEntry("C:\\*.*", kAttrDirectory, rec);
         EXPECT_EQ(FindStatus(), 0);
         return EndCodeOf([&] { FindNextEntry(rec); });
       }},
      {"ReadListing", [](const TempDir& root) {
         int fd = open(root.path.c_str(), O_RDONLY | O_DIRECTORY);
         Listing listing;
         int code = EndCodeOf([&] { ReadListing(fd, listing); });
         close(fd);
         return code;
       }},
      {"FileReadBlock", [](const TempDir&) {
         BlockFile f;
         FileBind(f, "C:\\BLOCKS.DAT");
         FileOpenRead(f, 1);
         char buffer[2048];
         EXPECT_EQ(FileReadBlock(f, buffer, sizeof buffer), sizeof buffer);
         return EndCodeOf([&] { FileReadBlock(f, buffer, sizeof buffer); });
       }},
      {"FileWriteBlock", [](const TempDir&) {
         BlockFile f;
         FileBind(f, "C:\\OUT.DAT");
         FileCreate(f, 1);
         const char buffer[16] = {};
         EXPECT_EQ(FileWriteBlock(f, buffer, sizeof buffer), sizeof buffer);
         return EndCodeOf([&] { FileWriteBlock(f, buffer, sizeof buffer); });
       }},
      {"TextReadLine over buffers", [](const TempDir&) {
         TextFile f;
         TextBind(f, "C:\\LONG.TXT");
         TextOpenRead(f);
         return EndCodeOf([&] { TextReadLine(f); });
       }},
      {"TextSkipLines over buffers", [](const TempDir&) {
         TextFile f;
         TextBind(f, "C:\\LONG.TXT");
         TextOpenRead(f);
         return EndCodeOf([&] { TextSkipLines(f, 5); });
       }},
  };
  for (const Step& step : steps) {
    ConsoleOpenForTest();
    IoCode();
    EXPECT_EQ(step.run(root), 255) << step.what;
    EXPECT_EQ(ScreenRowText(1).substr(0, 3), "^C ") << step.what;
    EXPECT_EQ(IoCode(), 0) << step.what;
  }
}

TEST_F(DosBreak, WithoutABreakTheSameStepsGoOn) {
  PutFile(root / "LONG.TXT", std::string(200 * 1024, 'x') + "\r\nlast\r\n");
  TextFile f;
  TextBind(f, "C:\\LONG.TXT");
  TextOpenRead(f);
  EXPECT_EQ(TextReadLine(f).size(), 255u);
  EXPECT_EQ(TextReadLine(f), "last");
  EXPECT_EQ(IoCode(), 0);
}

}  // namespace
