// The command line: --help and --version wherever they stand, a first word
// that looks like an option of ours and is none, which words ask for a host
// path listing, its options wherever they stand, and every kind of bad usage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/list_args.h"

namespace {

std::string Shown(const std::vector<std::string>& args) {
  std::string out;
  for (const std::string& a : args) out += "[" + a + "]";
  return out;
}

TEST(ListArgs, WordsOptionsAndBadUsage) {
  struct Case {
    std::vector<std::string> args;
    bool listing;
    bool nul;
    const char* pattern;
    const char* optionA;
    const char* error;  // a piece of the message; nullptr when usable
  };
  const Case cases[] = {
      // DOS runs: no listing option before a "--".
      {{}, false, false, "", "", nullptr},
      {{"*.TXT", "/C", "/D"}, false, false, "", "", nullptr},
      {{"-x"}, false, false, "", "", nullptr},
      {{"--", "--list"}, false, false, "", "", nullptr},
      {{"-"}, false, false, "", "", nullptr},
      // Listings, the options before, between or after the other words.
      {{"--list", "*.TXT"}, true, false, "*.TXT", "", nullptr},
      {{"-l", "*.TXT", "/CD"}, true, false, "*.TXT", "/CD", nullptr},
      {{"*.TXT", "-l"}, true, false, "*.TXT", "", nullptr},
      {{"-l", "*.C", ","}, true, false, "*.C", ",", nullptr},
      {{"-l", "?"}, true, false, "?", "", nullptr},  // a pattern here, not the help page
      {{"-0", "--list", "*.*"}, true, true, "*.*", "", nullptr},
      {{"--list", "*.*", "/*", "--null"}, true, true, "*.*", "/*", nullptr},
      {{"-l0", "A?.*"}, true, true, "A?.*", "", nullptr},
      {{"-0l", "A?.*"}, true, true, "A?.*", "", nullptr},
      {{"-ll", "X"}, true, false, "X", "", nullptr},
      // "--" ends the options: a pattern may then start with "-".
      {{"-l", "--", "-X.TXT"}, true, false, "-X.TXT", "", nullptr},
      {{"-l", "--", "-0", "/C"}, true, false, "-0", "/C", nullptr},
      {{"-l", "-", "/C"}, true, false, "-", "/C", nullptr},
      // Bad usage.
      {{"-l"}, true, false, "", "", "needs a pattern"},
      {{"-l", "--"}, true, false, "", "", "needs a pattern"},
      {{"-0", "*.TXT"}, true, true, "", "", "-0 (--null) goes with --list"},
      {{"--null"}, true, true, "", "", "goes with --list"},
      {{"-l", "*.TXT", "/C", "/D"}, true, false, "", "", "at most one drive option, not '/D'"},
      {{"-l", "-x", "*.TXT"}, true, false, "", "", "unknown option '-x'"},
      {{"-l", "-l1", "*.TXT"}, true, false, "", "", "unknown option '-l1'"},
      // A first word that looks like an option of ours and is none.
      {{"--bogus"}, false, false, "", "", "unknown option '--bogus'"},
      {{"--bogus", "*.TXT", "/C"}, false, false, "", "", "unknown option '--bogus'"},
      {{"--lis", "--list", "X"}, false, false, "", "", "unknown option '--lis'"},
      {{"---"}, false, false, "", "", "unknown option '---'"},
      {{"--\x1b]2;x\x07"}, false, false, "", "", "unknown option '--\\x1B]2;x\\x07'"},
      {{"*.TXT", "--bogus"}, false, false, "", "", nullptr},  // not the first word: a DOS run's option A
      {{"-l", "--", "--help"}, true, false, "--help", "", nullptr},  // after "--": a pattern
      {{"--list", "--lis", "X"}, true, false, "", "", "unknown option '--lis'"},
      {{"-l", ""}, true, false, "", "", "'' is not one word"},
      {{"-l", "A B"}, true, false, "", "", "'A B' is not one word"},
      {{"-l", "*.TXT", "/C\x1b[2J"}, true, false, "", "", "'/C\\x1B[2J' is not one word"},
      {{"-l", "\x1b]0;x\x07"}, true, false, "", "", "'\\x1B]0;x\\x07' is not one word"},
  };
  for (const Case& c : cases) {
    ListRequest r = ReadListRequest(c.args);
    EXPECT_EQ(r.answer, CommandAnswer::None) << Shown(c.args);
    EXPECT_EQ(r.listing, c.listing) << Shown(c.args);
    if (c.error) {
      EXPECT_NE(r.error.find(c.error), std::string::npos) << Shown(c.args) << ": " << r.error;
      EXPECT_EQ(r.error.rfind("mrv: ", 0), 0u) << r.error;
      EXPECT_NE(r.error.find("mrv --help"), std::string::npos) << r.error;
      for (unsigned char ch : r.error) EXPECT_TRUE(ch >= 0x20 && ch != 0x7F) << "control code in: " << r.error;
      continue;
    }
    EXPECT_EQ(r.error, "") << Shown(c.args);
    EXPECT_EQ(r.nulEnds, c.nul) << Shown(c.args);
    EXPECT_EQ(r.pattern, c.pattern) << Shown(c.args);
    EXPECT_EQ(r.optionA, c.optionA) << Shown(c.args);
  }
}

// --help (-h) and --version answer wherever they stand before a "--",
// whatever the other words are; the first of them wins.
TEST(ListArgs, HelpAndVersionAnswerAnywhereAmongTheOptions) {
  struct Case {
    std::vector<std::string> args;
    CommandAnswer answer;
  };
  const Case cases[] = {
      {{"--help"}, CommandAnswer::Usage},
      {{"-h"}, CommandAnswer::Usage},
      {{"--version"}, CommandAnswer::Version},
      {{"--list", "--help"}, CommandAnswer::Usage},
      {{"-l", "*.TXT", "/C", "-h"}, CommandAnswer::Usage},
      {{"*.TXT", "/C", "--help"}, CommandAnswer::Usage},
      {{"--list", "X", "--version"}, CommandAnswer::Version},
      {{"--bogus", "--help"}, CommandAnswer::Usage},
      {{"-0", "--version"}, CommandAnswer::Version},
      {{"--help", "--version"}, CommandAnswer::Usage},
      {{"--version", "-h"}, CommandAnswer::Version},
      {{"--", "--help"}, CommandAnswer::None},
      {{"-l", "X", "--", "--version"}, CommandAnswer::None},
      {{"--helpme"}, CommandAnswer::None},
      {{"-lh", "X"}, CommandAnswer::None},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadListRequest(c.args).answer, c.answer) << Shown(c.args);
}

}  // namespace
