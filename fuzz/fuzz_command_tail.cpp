// The command tail: arguments of any bytes (the input cut at NUL bytes) are
// joined by blanks and split again at blanks and control codes.  Every word
// is non-empty and holds no byte up to the blank, the words in order are
// exactly the bytes above the blank, and words past the end are empty.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/dos.h"

namespace {
bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= ' '; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args = fuzz::Split(input, '\0');
  if (args.size() > 64) args.resize(64);
  DosSetArgsForTest(args);

  std::string joined;  // the words' bytes with every separator left out
  std::size_t runs = 0;  // runs of bytes above the blank, across argument ends too
  bool inWord = false;
  for (std::size_t a = 0; a < args.size(); ++a) {
    for (char c : args[a]) {
      if (IsSeparator(c)) {
        inWord = false;
        continue;
      }
      if (!inWord) ++runs;
      inWord = true;
      joined += c;
    }
    inWord = false;  // the blank that joins two arguments
  }

  const int count = ArgCount();
  FUZZ_CHECK(count >= 0 && static_cast<std::size_t>(count) == runs, "%d words, %zu expected", count, runs);
  std::string words;
  for (int n = 1; n <= count; ++n) {
    const std::string word = ArgText(n);
    FUZZ_CHECK(!word.empty(), "word %d is empty", n);
    for (char c : word) FUZZ_CHECK(!IsSeparator(c), "word %d holds a separator: %s", n, fuzz::Shown(word).c_str());
    words += word;
  }
  FUZZ_CHECK(words == joined, "words %s, bytes %s", fuzz::Shown(words).c_str(), fuzz::Shown(joined).c_str());
  FUZZ_CHECK(ArgText(0).empty() && ArgText(-1).empty() && ArgText(count + 1).empty(), "a word outside 1..%d", count);
  return 0;
}
