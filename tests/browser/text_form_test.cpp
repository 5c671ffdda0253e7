// A UTF-8 file shown one character a cell; every other file byte for byte;
// the 64 KB that decide, and what the text's end and long lines do then.
#include <string>
#include <utility>
#include <vector>

#include "browser/session.h"
#include "support/browser_fixture.h"

namespace browser_test {
namespace {

const std::string kMarker(2, '\x1A');
constexpr char kMissing = '\xFE';  // the glyph of what code page 437 lacks
constexpr std::size_t kWindow = 64 * 1024;

// `fill` bytes of ASCII lines, "n" repeated with CR LF ends, so that what
// follows them begins at byte `fill` of the file (fill - 2 blanks a line at
// most, 1000 bytes a line).
std::string AsciiFill(std::size_t fill) {
  std::string text;
  while (text.size() + 1000 <= fill) text += std::string(998, 'n') + "\r\n";
  const std::size_t rest = fill - text.size();
  if (rest >= 2) text += std::string(rest - 2, 'n') + "\r\n";
  else text += std::string(rest, '\n');
  return text;
}

struct FormCase {
  const char* label;
  std::string content;
  std::vector<std::string> keys;                  // pressed after the first page
  std::vector<std::pair<int, std::string>> rows;  // row, its text as codes
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.label; }

class FormTest : public BrowserFixture, public ::testing::WithParamInterface<FormCase> {};

TEST_P(FormTest, ShowsTheRows) {
  const FormCase& c = GetParam();
  SCOPED_TRACE(c.label);
  ASSERT_EQ(StartBrowse(MakeFile("FORM.TXT", c.content)), 0);
  for (const std::string& key : c.keys) {
    ConsolePushKeys(key);
    ASSERT_TRUE(BrowseKey());
  }
  for (const auto& [row, text] : c.rows) {
    EXPECT_EQ(ScreenRowText(row), Row(text)) << "row " << row;
    EXPECT_EQ(RowAttr(row), kWhiteOnBlue) << "row " << row;
  }
  ConsolePushKeys(kEsc);
  EXPECT_FALSE(BrowseKey());
}

// The last rows End shows for a file whose last line is `last`.
std::vector<std::pair<int, std::string>> LastRow(const std::string& last) { return {{23, last}}; }

// A file whose first 64 KB are ASCII lines but for an é at the start, then
// `tail` as its last line.
std::string WindowThen(const std::string& tail) {
  return "\xC3\xA9\r\n" + AsciiFill(kWindow - 4) + "end of the window\r\n" + tail + "\r\n";
}

// A file with a character of `bytes` that begins `before` bytes before the
// 64 KB edge, on a line of its own.
std::string AcrossTheEdge(const std::string& bytes, std::size_t before) {
  return AsciiFill(kWindow - before) + bytes + "\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FormTest,
    ::testing::Values(
        FormCase{"UTF-8: accents as their codes, a dash as the missing glyph",
                 "caf\xC3\xA9 d\xC3\xA9j\xC3\xA0\r\nem \xE2\x80\x94 dash\r\n\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 "
                 "\xE2\x98\xBA \xF0\x9F\x98\x80.\r\n",
                 {},
                 {{3, "caf\x82 d\x82j\x85"},
                  {4, std::string("em ") + kMissing + " dash"},
                  {5, std::string("\xDA\xC4\xBF \x01 ") + kMissing + "."},
                  {6, kMarker}}},
        FormCase{"UTF-8: pictures of the codes the console acts on as the missing glyph, the rows in place",
                 "\xE2\x80\xA2 one\r\n\xE2\x99\xAA two \xE2\x97\x99 three\r\n\xE2\x97\x98 \xC3\xA9\r\n",
                 {},
                 {{3, std::string(1, kMissing) + " one"},
                  {4, std::string(1, kMissing) + " two " + kMissing + " three"},
                  {5, std::string(1, kMissing) + " \x82"},
                  {6, kMarker}}},
        FormCase{"Latin-1: byte for byte, as before",
                 "caf\xE9 d\xE9j\xE0\r\n\xC3\x28 \xE2\x80\x94\r\n",
                 {},
                 {{3, "caf\xE9 d\xE9j\xE0"}, {4, "\xC3\x28 \xE2\x80\x94"}, {5, kMarker}}},
        FormCase{"UTF-8 that a Latin-1 byte breaks inside the 64 KB: byte for byte",
                 "caf\xC3\xA9\r\ncaf\xE9\r\n",
                 {},
                 {{3, "caf\xC3\xA9"}, {4, "caf\xE9"}, {5, kMarker}}},
        FormCase{"ASCII alone, control codes too: byte for byte",
                 "tab\there\x1B[2J\x01\x7F\r\n",
                 {},
                 {{3, "tab\there\x1B[2J\x01\x7F"}, {4, kMarker}}},
        FormCase{"a file that ends inside a character: byte for byte", "caf\xC3", {}, {{3, "caf\xC3"}, {4, kMarker}}},
        FormCase{"the byte order mark takes no cell", "\xEF\xBB\xBFplain\r\nnext\r\n", {},
                 {{3, "plain"}, {4, "next"}, {5, kMarker}}},
        FormCase{"code 26 ends UTF-8 text; bytes after it decide nothing",
                 "caf\xC3\xA9\r\nsecond\x1A\xFF\xFE third\r\n",
                 {},
                 {{3, "caf\x82"}, {4, "second"}, {5, kMarker}, {6, ""}}},
        FormCase{"UTF-8 breaking after the 64 KB: still UTF-8, the bad byte as the missing glyph",
                 WindowThen("caf\xE9 cr\xC3\xA8me"),
                 {kEnd},
                 LastRow(std::string("caf") + kMissing + " cr\x8Ame")},
        FormCase{"the same file, first page: its é as its code", WindowThen("caf\xE9"), {}, {{3, "\x82"}}},
        FormCase{"é whose second byte is the first after the 64 KB", AcrossTheEdge("\xC3\xA9", 1), {kEnd},
                 LastRow("\x82")},
        FormCase{"a box piece that the 64 KB edge cuts after one byte", AcrossTheEdge("\xE2\x94\x80", 1), {kEnd},
                 LastRow("\xC4")},
        FormCase{"a box piece that the 64 KB edge cuts after two bytes", AcrossTheEdge("\xE2\x94\x80", 2), {kEnd},
                 LastRow("\xC4")},
        FormCase{"a four-byte character that the 64 KB edge cuts after three bytes",
                 AcrossTheEdge("\xF0\x9F\x98\x80", 3), {kEnd}, LastRow(std::string(1, kMissing))},
        FormCase{"a character that ends at the 64 KB edge", AcrossTheEdge("\xC3\xA9", 2), {kEnd}, LastRow("\x82")}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return CaseName(info.param.label); });

// A line whose every character tells its position, in code page 437 codes
// and written as UTF-8: one character in 7 is é (two bytes), one in 11 a
// box piece (three), one in 13 an em dash (three bytes, no code).
struct TwoForms {
  std::string codes;
  std::string utf8;
};

TwoForms PositionLine(int length) {
  TwoForms line;
  for (int i = 1; i <= length; ++i) {
    if (i % 13 == 0) {
      line.codes += kMissing;
      line.utf8 += "\xE2\x80\x94";
    } else if (i % 11 == 0) {
      line.codes += '\xC4';
      line.utf8 += "\xE2\x94\x80";
    } else if (i % 7 == 0) {
      line.codes += '\x82';
      line.utf8 += "\xC3\xA9";
    } else {
      line.codes += static_cast<char>(33 + i % 94);
      line.utf8 += static_cast<char>(33 + i % 94);
    }
  }
  return line;
}

// Bands count characters: band 2 from the 80th, band 4 from the 240th up
// to the 254th, though those lie far beyond byte 255 of the line.
TEST_F(BrowserFixture, BandsOfAUtf8LineCountCharacters) {
  const TwoForms line = PositionLine(400);
  ASSERT_GT(line.utf8.size(), 500u);
  ASSERT_EQ(StartBrowse(MakeFile("BANDS.TXT", line.utf8 + "\r\n")), 0);
  const struct {
    int band;
    std::size_t first, last;
  } bands[] = {{1, 1, 80}, {2, 80, 159}, {3, 160, 239}, {4, 240, 254}};
  for (const auto& b : bands) {
    SCOPED_TRACE("band " + std::to_string(b.band));
    EXPECT_EQ(ScreenRowText(3), Row(line.codes.substr(b.first - 1, b.last - b.first + 1)));
    EXPECT_EQ(ScreenRowText(4), Row(kMarker));
    ConsolePushKeys(kRight);
    ASSERT_TRUE(BrowseKey());
  }
  ConsolePushKeys(kEsc);
  EXPECT_FALSE(BrowseKey());
}

// 255 characters of four bytes each (no code shows them) are kept whole: the
// 254th is on view in band 4, and the next line follows.
TEST_F(BrowserFixture, AUtf8LineKeeps255CharactersOfFourBytes) {
  std::string wide;
  for (int i = 0; i < 300; ++i) wide += "\xF0\x9F\x98\x80";
  ASSERT_EQ(StartBrowse(MakeFile("WIDE.TXT", "\xEF\xBB\xBF" + wide + "\r\nnext \xC3\xA9\r\n")), 0);
  for (int i = 0; i < 3; ++i) {
    ConsolePushKeys(kRight);
    ASSERT_TRUE(BrowseKey());
  }
  EXPECT_EQ(ScreenRowText(3), Row(std::string(15, kMissing)));
  ConsolePushKeys(kLeft);
  ConsolePushKeys(kLeft);
  ConsolePushKeys(kLeft);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(BrowseKey());
  EXPECT_EQ(ScreenRowText(3), Row(std::string(80, kMissing)));
  EXPECT_EQ(ScreenRowText(4), Row("next \x82"));
  ConsolePushKeys(kEsc);
  EXPECT_FALSE(BrowseKey());
}

}  // namespace
}  // namespace browser_test
