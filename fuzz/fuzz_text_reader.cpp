// The text-file line reader on a real file: the lines read until the end
// test says the text has ended are exactly those of the rules (a line ends
// at CR, CR LF or LF; up to 255 characters are kept, the rest skipped; the
// text ends at the file's end or the first code 26), none longer than 255,
// and the reading always comes to an end.
//
// Input: when byte 1 is odd, byte 2 places the rest of the input across the
// reader's 64 KiB buffer boundary (a long line is put in front of it).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/dos.h"

namespace {

constexpr std::size_t kMaxLine = 255;
constexpr std::size_t kBufferBoundary = 64 * 1024;

// The lines of `bytes` by the rules above, written out plainly.
std::vector<std::string> ExpectedLines(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1a'));
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::string line;
    while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') {
      if (line.size() < kMaxLine) line += bytes[i];
      ++i;
    }
    if (i < bytes.size() && bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    if (i < bytes.size()) ++i;
    lines.push_back(line);
  }
  return lines;
}

const fuzz::Scratch& Drive() {
  static const fuzz::Scratch scratch;
  return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string bytes;
  if (size >= 2 && (data[0] & 1)) {
    bytes.assign(kBufferBoundary - 128 + data[1], 'x');
    bytes.append(reinterpret_cast<const char*>(data + 2), size - 2);
  } else {
    bytes.assign(reinterpret_cast<const char*>(data), size);
  }
  Drive().Clear();
  FUZZ_CHECK(fuzz::WriteHostFile(Drive().path() + "/input.txt", bytes), "cannot write the input file");
  std::string error;
  FUZZ_CHECK(DosStartForTest("C=" + Drive().path(), Drive().path(), &error), "%s", error.c_str());
  IoCode();

  TextFile file;
  TextBind(file, "C:\\INPUT.TXT");
  TextOpenRead(file);
  FUZZ_CHECK(IoCode() == 0, "the input file did not open");
  const std::vector<std::string> expected = ExpectedLines(bytes);
  std::vector<std::string> lines;
  while (!TextAtEnd(file)) {
    FUZZ_CHECK(lines.size() <= bytes.size(), "more lines than bytes: the reader does not advance");
    lines.push_back(TextReadLine(file));
    FUZZ_CHECK(lines.back().size() <= kMaxLine, "a line of %zu characters", lines.back().size());
  }
  FUZZ_CHECK(IoCode() == 0, "a code is pending after reading");
  FUZZ_CHECK(lines.size() == expected.size(), "%zu lines read, %zu expected", lines.size(), expected.size());
  for (std::size_t n = 0; n < lines.size(); ++n)
    FUZZ_CHECK(lines[n] == expected[n], "line %zu: %s, expected %s", n + 1, fuzz::Shown(lines[n]).c_str(),
               fuzz::Shown(expected[n]).c_str());
  TextClose(file);
  FUZZ_CHECK(IoCode() == 0, "close failed");
  return 0;
}
