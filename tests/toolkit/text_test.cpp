// The text helpers, one table of calls and results.
#include "toolkit/text.h"

#include <gtest/gtest.h>

#include <string>

#include "toolkit/state.h"

namespace {

enum class Op { Upper, Pad, Center, Subst, Trim };

struct TextCase {
  Op op;
  std::string text;
  std::string arg1;  // Pad: fill; Subst: sought; Trim: fill
  std::string arg2;  // Subst: replacement
  uint16_t width;    // Pad, Center
  std::string want;
  int fitFailed;  // Pad and Center: 0 or 1; -1 not looked at
};

const std::string kBefore = "before";  // FieldResult before a TrimTrailing

// Runs one case; TrimTrailing's result is read from FieldResult.
std::string RunCase(const TextCase& c) {
  switch (c.op) {
    case Op::Upper:
      return UpperText(c.text);
    case Op::Pad:
      return PadLeft(c.text, c.width, c.arg1);
    case Op::Center:
      return CenterText(c.text, c.width);
    case Op::Subst:
      return SubstChar(c.text, c.arg1, c.arg2);
    case Op::Trim:
      Toolkit.FieldResult = kBefore;
      TrimTrailing(c.text, c.arg1);
      return Toolkit.FieldResult;
  }
  return {};
}

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

const TextCase kCases[] = {
    {Op::Upper, "a.b-z9", "", "", 0, "A.B-Z9", -1},
    {Op::Upper, "", "", "", 0, "", -1},
    {Op::Upper, "`az{\xE1\x84", "", "", 0, "`AZ{\xE1\x84", -1},  // the neighbours of a-z and codes above 127 stay

    {Op::Pad, "123", " ", "", 12, Blanks(9) + "123", 0},
    {Op::Pad, "7", "*-", "", 3, "**7", 0},
    {Op::Pad, "", " ", "", 5, "", 1},
    {Op::Pad, "ABC", " ", "", 3, "ABC", 1},
    {Op::Pad, "ABC", " ", "", 2, "ABC", 1},
    {Op::Pad, "7", "0", "", 255, std::string(254, '0') + "7", 0},
    {Op::Pad, "7", "", "", 3, "7", 1},    // an empty fill: nothing to widen with
    {Op::Pad, "7", " ", "", 256, "7", 1},  // beyond the longest text

    {Op::Center, "ABC", "", "", 8, Blanks(2) + "ABC" + Blanks(2), 0},
    {Op::Center, "ABC", "", "", 9, Blanks(3) + "ABC" + Blanks(3), 0},
    {Op::Center, "ABC", "", "", 4, "ABC", 0},
    {Op::Center, "ABC", "", "", 3, "ABC", 1},
    {Op::Center, "", "", "", 10, "", 1},
    {Op::Center, std::string(41, 'T'), "", "", 80, Blanks(19) + std::string(41, 'T') + Blanks(19), 0},
    {Op::Center, "ABC", "", "", 600, Blanks(255), 0},  // the result is held to 255

    {Op::Subst, "A B C", " ", "SQ", 0, "ABC", -1},
    {Op::Subst, "A B C", " ", "_", 0, "A_B_C", -1},
    {Op::Subst, "A B", " ", "", 0, "AB", -1},
    {Op::Subst, "SQS", "SQ", "SQ", 0, "SQS", -1},
    {Op::Subst, "A  B", "  ", "SQ", 0, "AB", -1},
    {Op::Subst, "S.Q.S", "S", "SQ", 0, ".Q.", -1},
    {Op::Subst, "A.B.", ".", "-x", 0, "A-B-", -1},
    {Op::Subst, "ABA", "A", "AB", 0, "ABA", -1},  // A by A: unchanged, no endless replacing
    {Op::Subst, "ABA", "", "x", 0, "ABA", -1},    // nothing sought

    {Op::Trim, "AB  ", " ", "", 0, "AB", -1},
    {Op::Trim, "   ", " ", "", 0, "", -1},
    {Op::Trim, "A.B. ", ".", "", 0, "AB", -1},
    {Op::Trim, "", " ", "", 0, kBefore, -1},
    {Op::Trim, " A B ", " ", "", 0, " A B", -1},
    {Op::Trim, std::string("AB\0", 3), " ", "", 0, std::string("AB\0", 3), -1},
    {Op::Trim, "AB \t", " ", "", 0, "AB \t", -1},  // only blanks are cut
    {Op::Trim, "AB  ", "", "", 0, "AB", -1},
};

TEST(TextHelpers, TableOfCases) {
  const char* names[] = {"UpperText", "PadLeft", "CenterText", "SubstChar", "TrimTrailing"};
  for (const TextCase& c : kCases) {
    Toolkit.FitFailed = c.fitFailed != 1;  // the opposite of what the call must leave
    const std::string got = RunCase(c);
    SCOPED_TRACE(::testing::Message() << names[static_cast<int>(c.op)] << "('" << c.text << "', '" << c.arg1
                                      << "', '" << c.arg2 << "', " << c.width << ")");
    EXPECT_EQ(got, c.want);
    if (c.fitFailed >= 0) {
      EXPECT_EQ(Toolkit.FitFailed, c.fitFailed == 1);
    }
  }
}

}  // namespace
