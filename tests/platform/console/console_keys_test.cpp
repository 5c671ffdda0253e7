// Keys as a terminal sends them, read through the headless console: the
// bytes of one read are decoded into the keys ReadKeyChar hands out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/console.h"
#include "platform/console/console_internal.h"
#include "platform/dos.h"

namespace {

// A pipe in place of the terminal: what the test writes is what the
// console reads.
class KeyPipe {
 public:
  KeyPipe() {
    EXPECT_EQ(pipe(fds_), 0);
    ConsoleOpenHeadlessForTest(fds_[0]);
  }
  ~KeyPipe() {
    ConsoleOpenForTest();
    close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
  }
  void Send(const std::string& bytes) {
    EXPECT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Every key byte until the input ends (the end acts as Ctrl-Break).
  std::string KeysToTheEnd() {
    close(fds_[1]);
    fds_[1] = -1;
    std::string keys;
    try {
      for (;;) keys += static_cast<char>(ReadKeyChar());
    } catch (const ProgramEnded& end) {
      EXPECT_EQ(end.code, 255);
    }
    return keys;
  }

 private:
  int fds_[2] = {-1, -1};
};

std::string Ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

TEST(ConsoleKeys, EscTypedJustBeforeAKeyIsEscThenThatKey) {
  struct Case {
    std::string bytes, keys;
  };
  const Case cases[] = {
      {"\x1b\x1b[A", "\x1b" + Ext(72)},          // Esc, Up
      {"\x1b\x1bOA", "\x1b" + Ext(72)},          // the same in keypad mode
      {"\x1b\x1b[6~\x1b\x1b[5~", "\x1b" + Ext(81) + "\x1b" + Ext(73)},
      {"\x1b\x1bOR", "\x1b" + Ext(61)},          // Esc, F3
      {"\x1b\x1b\x1b", "\x1b\x1b\x1b"},
      {"\x1bq\x1b\x1b[B", Ext(16) + "\x1b" + Ext(80)},  // Alt-Q stays Alt-Q
  };
  for (const Case& c : cases) {
    KeyPipe input;
    input.Send(c.bytes);
    EXPECT_EQ(input.KeysToTheEnd(), c.keys) << "bytes " << testing::PrintToString(c.bytes);
  }
}

}  // namespace
