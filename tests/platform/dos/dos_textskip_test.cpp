// Skipping lines in bulk must land exactly where as many single line reads
// land: same count, same next line, on texts mixing CR, LF, CR LF, code 26
// and lines that cross the reader's 64 KB buffer.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/dos_fixture.h"

namespace {

class TextSkipTest : public DosTest {
 protected:
  // Lines read one by one after `skip` lines passed over one by one.
  std::vector<std::string> RestAfterSingleSkips(int64_t skip, int64_t* skipped) {
    TextFile f;
    TextBind(f, "C:\\T.TXT");
    TextOpenRead(f);
    *skipped = 0;
    while (*skipped < skip && !TextAtEnd(f)) {
      TextSkipLine(f);
      ++*skipped;
    }
    return ReadRest(f);
  }

  // The same after one TextSkipLines.
  std::vector<std::string> RestAfterBulkSkip(int64_t skip, int64_t* skipped) {
    TextFile f;
    TextBind(f, "C:\\T.TXT");
    TextOpenRead(f);
    *skipped = TextSkipLines(f, skip);
    return ReadRest(f);
  }

  static std::vector<std::string> ReadRest(TextFile& f) {
    std::vector<std::string> lines;
    while (!TextAtEnd(f)) lines.push_back(TextReadLine(f));
    TextClose(f);
    EXPECT_EQ(IoCode(), 0);
    return lines;
  }
};

// Random text over a small alphabet so that every kind of line end, empty
// lines, long lines and code 26 all occur, at every offset of a block.
std::string RandomText(std::mt19937& rng, std::size_t size, bool withEndCode) {
  static const char kPlain[] = "abc\r\n";
  std::string text;
  text.reserve(size);
  std::uniform_int_distribution<int> pick(0, 99);
  while (text.size() < size) {
    int r = pick(rng);
    if (r < 80) text += 'x';
    else if (r < 90) text += '\n';
    else if (r < 95) text += "\r\n";
    else if (r < 98) text += '\r';
    else text += kPlain[r % 5];
  }
  if (withEndCode) text[size * 3 / 4] = 26;
  return text;
}

TEST_F(TextSkipTest, BulkSkipLandsWhereSingleSkipsLand) {
  std::mt19937 rng(42);
  struct Case {
    std::size_t size;
    bool endCode;
  };
  // Sizes around one and two 64 KB buffers, so lines and CR LF pairs fall
  // across the refill.
  const Case cases[] = {{100, false},   {65535, false}, {65536, false}, {65537, false},
                        {200000, false}, {200000, true}, {3000, true}};
  for (const Case& c : cases) {
    const std::string text = RandomText(rng, c.size, c.endCode);
    PutFile(root / "T.TXT", text);
    int64_t total = 0;
    RestAfterSingleSkips(INT64_MAX, &total);
    for (int64_t skip : {int64_t{0}, int64_t{1}, int64_t{2}, total / 3, total / 2, total - 1, total,
                         total + 5}) {
      int64_t single = 0, bulk = 0;
      const auto expected = RestAfterSingleSkips(skip, &single);
      const auto actual = RestAfterBulkSkip(skip, &bulk);
      EXPECT_EQ(bulk, single) << "size " << c.size << " skip " << skip;
      EXPECT_EQ(actual, expected) << "size " << c.size << " skip " << skip;
    }
  }
}

TEST_F(TextSkipTest, CrLfSplitByTheBufferCountsOnce) {
  // The CR is the last byte of the first buffer, its LF the first of the next.
  std::string text(65535, 'a');
  text += "\r\nnext\r\n";
  PutFile(root / "T.TXT", text);
  int64_t skipped = 0;
  const auto rest = RestAfterBulkSkip(1, &skipped);
  EXPECT_EQ(skipped, 1);
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0], "next");
}

}  // namespace
