// A run that ends early (Ctrl-Break, a run-time error) keeps every line it
// wrote to its text files: the end of the program writes out their buffers.
#include "support/dos_fixture.h"

namespace {

class EndFlush : public DosTest {};

TEST_F(EndFlush, LinesWrittenBeforeAnEarlyEndAreInTheFile) {
  TextFile report;
  TextBind(report, "C:\\MORVAL.OUT");
  TextCreate(report);
  ASSERT_EQ(IoCode(), 0);
  TextWrite(report, "first");
  TextWriteLineEnd(report);
  TextWrite(report, "second");
  TextWriteLineEnd(report);
  // Still in the buffer: nothing is on disk yet.
  ASSERT_EQ(GetFile(root / "MORVAL.OUT"), "");
  int code = -1;
  try {
    EndProgram(255);
  } catch (const ProgramEnded& end) {
    code = end.code;
  }
  EXPECT_EQ(code, 255);
  EXPECT_EQ(GetFile(root / "MORVAL.OUT"), "first\r\nsecond\r\n");
}

}  // namespace
