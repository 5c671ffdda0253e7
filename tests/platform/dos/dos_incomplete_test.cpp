// A run whose result is incomplete ends with 99 where it would end with 0
// (and a listing also where it would end with 1); other codes stay.
#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/dos.h"
#include "support/dos_fixture.h"

namespace {

int EndedWith(int code) {
  try {
    EndProgram(code);
  } catch (const ProgramEnded& e) {
    return e.code;
  }
  return -1;
}

TEST(DosIncomplete, OnlyTheCodesOfANormalEndBecome99) {
  TempDir t;
  struct Case {
    bool marked;
    int code;      // given to EndProgram
    int ended;     // the exit code
  };
  const Case cases[] = {
      {false, 0, 0}, {true, 0, 99},    // a normal end
      {false, 1, 1}, {true, 1, 1},     // Esc on the list
      {true, 2, 2}, {true, 5, 5},      // start-up refused, a run-time error
      {true, 203, 203}, {true, 255, 255},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(DosStartForTest("C=" + t.path, t.path));
    ConsoleOpenForTest();
    EXPECT_FALSE(ResultIncomplete()) << "a new run starts complete";
    if (c.marked) MarkResultIncomplete();
    EXPECT_EQ(EndedWith(c.code), c.ended) << "marked " << c.marked << ", code " << c.code;
  }
}

TEST(DosIncomplete, AListingThatFoundNothingEnds99WhenIncomplete) {
  TempDir t;
  ASSERT_TRUE(DosStartForTest("C=" + t.path, t.path));
  EXPECT_EQ(ListExitCode(0), 1);
  EXPECT_EQ(ListExitCode(3), 0);
  MarkResultIncomplete();
  EXPECT_EQ(ListExitCode(0), 99);
  EXPECT_EQ(ListExitCode(3), 99);
}

}  // namespace
