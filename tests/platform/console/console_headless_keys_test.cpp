// Keys read from a pipe as a run without a terminal reads standard input:
// the Esc time-out decides whether Esc and what follows it in a later read
// are one key or several.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/console/console_internal.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class HeadlessKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::pipe(fds_), 0);
    ConsoleOpenHeadlessForTest(fds_[0]);
  }
  void TearDown() override {
    ConsoleOpenForTest();
    ::close(fds_[0]);
    ::close(fds_[1]);
  }

  void Send(std::string_view bytes) {
    ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // The next key's bytes and every key byte that is already there after it.
  static std::string ReadKeys() {
    std::string keys(1, static_cast<char>(ReadKeyChar()));
    while (KeyWaiting()) keys += static_cast<char>(ReadKeyChar());
    return keys;
  }

  int fds_[2] = {-1, -1};
};

const std::string kUp("\0\x48", 2);

// Esc alone is read first (the key-waiting test reads what is there), "[A"
// follows in a later read well within the time-out: together they are Up.
// An attempt that the machine held up for longer than the margin proves
// nothing either way and is made again.
TEST_F(HeadlessKeys, ASplitSequenceWithinTheTimeOutIsOneKey) {
  constexpr milliseconds kMargin{25};  // half the time-out
  for (int attempt = 0; attempt < 20; ++attempt) {
    const Clock::time_point start = Clock::now();
    Send("\x1b");
    const bool escAlreadyAKey = KeyWaiting();
    Send("[A");
    const std::string keys = ReadKeys();
    if (Clock::now() - start >= kMargin) continue;
    EXPECT_FALSE(escAlreadyAKey) << "Esc was taken as a key before the rest could come";
    EXPECT_EQ(keys, kUp) << "attempt " << attempt;
    return;
  }
  FAIL() << "no attempt finished within the margin";
}

// "[A" that comes long after the Esc (300 ms, six times the time-out) is
// not part of it: the Esc key, then "[" and "A" as typed.
TEST_F(HeadlessKeys, EscFollowedLateIsEscThenTheCharacters) {
  Send("\x1b");
  EXPECT_FALSE(KeyWaiting());
  ::usleep(300000);
  Send("[A");
  EXPECT_EQ(ReadKeys(), "\x1b[A");
}

}  // namespace
