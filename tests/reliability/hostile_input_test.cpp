// Outside input that must not reach the user's terminal or turn into typed
// text: key sequences the terminal sends in odd lengths, and names with
// control codes in the messages printed before the screen opens.
#include <gtest/gtest.h>

#include <string>

#include "platform/dos.h"
#include "platform/console/term_keys.h"

namespace {

struct KeyCase {
  std::string bytes;
  std::string keys;  // DOS key bytes
};

TEST(HostileKeys, SequencesOfAnyLengthComeOutWholeOrNotAtAll) {
  const std::string longParams(40, '6');
  const std::vector<KeyCase> cases = {
      // A CSI longer than any key: dropped up to its final byte, nothing typed.
      {"\x1b[" + longParams + "C", ""},
      {"\x1b[" + longParams + "Cx", "x"},
      {"\x1b[" + std::string(200, ';') + "~\x1b[A", std::string("\0\x48", 2)},
      {"\x1bO" + longParams + "P", ""},
      // Esc in front of a long one: the Esc key, and nothing of the sequence.
      {"\x1b\x1b[" + longParams + "D", "\x1b"},
      // A short unknown one is dropped whole too; a known one still decodes.
      {"\x1b[99;99~\x1b[B", std::string("\0\x50", 2)},
  };
  for (const KeyCase& c : cases) {
    KeyDecoder decoder;
    std::string out;
    DecodeKeyBytes(decoder, c.bytes, out);
    DecodeKeyTimeout(decoder, out);
    EXPECT_EQ(out, c.keys) << "input of " << c.bytes.size() << " bytes: " << c.bytes.substr(0, 60);
  }
}

TEST(HostileKeys, ALongSequenceFedByteByByteHoldsLittle) {
  KeyDecoder decoder;
  std::string out;
  for (int i = 0; i < 10000; ++i) DecodeKeyBytes(decoder, i == 0 ? "\x1b[" : "1", out);
  EXPECT_LE(decoder.pending.size(), 64u);
  DecodeKeyBytes(decoder, "A", out);
  EXPECT_EQ(out, "");
  EXPECT_FALSE(KeyDecoderPending(decoder));
}

TEST(HostileMessages, ControlCodesInTheDriveTableAndWorkingDirectoryAreShownAsText) {
  struct Case {
    std::string table, cwd, shown;
  };
  const std::vector<Case> cases = {
      {"C=/nonexistent-mrv-root", "/tmp/\x1b]0;owned\x07", "/tmp/\\x1B]0;owned\\x07 is on no drive"},
      {"\x1b[2J", "/", "entry '\\x1B[2J' has no '='"},
      {"C=/;D=/tmp;D=/x\n", "/", "entry 'D=/x\\x0A' names drive D twice"},
      {"1\r=/", "/", "entry '1\\x0D=/' does not start"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DosStartForTest(c.table, c.cwd, &error)) << c.table;
    EXPECT_NE(error.find(c.shown), std::string::npos) << error;
    for (unsigned char ch : error) EXPECT_TRUE(ch >= 0x20 && ch != 0x7F) << "control code in: " << error;
  }
}

}  // namespace
