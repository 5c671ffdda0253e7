// Text files bound to the console, and the command tail.
#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/dos.h"
#include "support/dos_fixture.h"

namespace {

TEST(DosConsoleFile, WritesGoToTheScreenAfterCreate) {
  ConsoleOpenForTest();
  // Takes any code left from before; a code still pending would make the writes below do nothing.
  IoCode();
  TextFile out;
  BindConsole(out);
  TextCreate(out);
  TextWrite(out, "AB");
  // The width of 3 right-aligns the text: "AB" then "  7" fills columns 1 to 5, and the check
  // below also wants column 6 blank.
  TextWrite(out, "7", 3);
  TextWriteLineEnd(out);
  TextWrite(out, "next");
  EXPECT_EQ(IoCode(), 0);
  EXPECT_EQ(ScreenRowText(1).substr(0, 6), "AB  7 ");
  EXPECT_EQ(ScreenRowText(2).substr(0, 5), "next ");
  TextClose(out);
  EXPECT_EQ(IoCode(), 0);
}

TEST(DosConsoleFile, WriteBeforeOpenOrAfterCloseGives103) {
  ConsoleOpenForTest();
  IoCode();
  TextFile out;
  BindConsole(out);
  TextWrite(out, "X");
  EXPECT_EQ(IoCode(), 103);
  EXPECT_EQ(ScreenCell(1, 1).ch, ' ');
  TextCreate(out);
  TextClose(out);
  TextWriteLineEnd(out);
  EXPECT_EQ(IoCode(), 103);
}

TEST(DosConsoleFile, PendingCodeSilencesWrites) {
  ConsoleOpenForTest();
  IoCode();
  TextFile out;
  BindConsole(out);
  TextCreate(out);
  // Set after the create, so the file is open and only the pending code can stop the write; the 2
  // must also survive it.
  SetIoCode(2);
  TextWrite(out, "lost");
  EXPECT_EQ(IoCode(), 2);
  EXPECT_EQ(ScreenCell(1, 1).ch, ' ');
}

TEST(DosConsoleFile, MovedFileKeepsItsBinding) {
  ConsoleOpenForTest();
  IoCode();
  TextFile a;
  BindConsole(a);
  TextCreate(a);
  // Moved while open: b must take over the open state too, as it is never created itself.
  TextFile b(std::move(a));
  TextWrite(b, "Q");
  EXPECT_EQ(IoCode(), 0);
  EXPECT_EQ(ScreenCell(1, 1).ch, 'Q');
}

TEST(DosArgs, TailIsJoinedAndSplitAtBlanksAndControls) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> words;
  };
  // Empty arguments add no word, and quotes are ordinary characters that do not hold blanks
  // together. The literal before "c" is split because \x01c would read as one hex escape.
  const Case cases[] = {
      {{}, {}},
      {{"*.BAT", "/CD", "/D"}, {"*.BAT", "/CD", "/D"}},
      {{"two words"}, {"two", "words"}},
      {{"  lead", "", "trail  "}, {"lead", "trail"}},
      {{"a\tb\x01" "c"}, {"a", "b", "c"}},
      {{"\"quoted text\""}, {"\"quoted", "text\""}},
  };
  for (const Case& c : cases) {
    DosSetArgsForTest(c.args);
    std::string shown;
    for (const auto& a : c.args) shown += "[" + a + "]";
    ASSERT_EQ(ArgCount(), static_cast<int>(c.words.size())) << shown;
    // Words count from 1, so word i of the table is argument i + 1.
    for (std::size_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(ArgText(static_cast<int>(i) + 1), c.words[i]) << shown;
    EXPECT_EQ(ArgText(0), "") << shown;
    EXPECT_EQ(ArgText(ArgCount() + 1), "") << shown;
  }
}

}  // namespace
