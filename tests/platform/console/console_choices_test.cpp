// What the environment asks of the drawing: the locale's character set
// (also for locales that are not installed) and NO_COLOR.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/console/term_choices.h"

namespace {

// The accepted spellings differ in letter case and in the separator (hyphen, underscore or none).
// "UTF-8x" guards against a mere prefix match, and an empty codeset counts as not UTF-8.
TEST(ConsoleChoices, CodesetNames) {
  struct Case {
    const char* codeset;
    bool utf8;
  };
  const Case cases[] = {
      {"UTF-8", true},       {"utf-8", true},       {"utf8", true},   {"UTF8", true},  {"Utf_8", true},
      {"ANSI_X3.4-1968", false}, {"ISO-8859-1", false}, {"UTF-16", false}, {"", false}, {"UTF-8x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(CodesetIsUtf8(c.codeset), c.utf8) << "'" << c.codeset << "'";
}

// The codeset is what stands between the dot and an optional "@" modifier, so "de_DE.utf8@euro"
// gives "utf8". A name without a dot names no codeset and is false.
TEST(ConsoleChoices, LocaleNames) {
  struct Case {
    const char* name;
    bool utf8;
  };
  const Case cases[] = {
      {"en_US.UTF-8", true}, {"de_DE.utf8@euro", true}, {"C.UTF-8", true}, {"C", false},        {"POSIX", false},
      {"en_US", false},      {"de_DE@euro", false},     {"", false},       {"en_US.ISO-8859-15", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LocaleNameIsUtf8(c.name), c.utf8) << "'" << c.name << "'";
}

// Sets the locale variables and NO_COLOR for one case; nullptr unsets.
void SetVariable(const char* name, const char* value) {
  // Unset and empty stay distinct here because the cases below test both.
  if (value == nullptr)
    unsetenv(name);
  else
    setenv(name, value, 1);
}

TEST(ConsoleChoices, FromTheEnvironment) {
  const char* const kNames[] = {"LC_ALL", "LC_CTYPE", "LANG", "NO_COLOR"};
  std::string saved[4];
  // Tells an unset variable from an empty one, since `saved` holds "" for both and the restore
  // must not mix them up.
  bool wasSet[4];
  for (int i = 0; i < 4; ++i) {
    const char* value = std::getenv(kNames[i]);
    wasSet[i] = value != nullptr;
    // Copied into a string because the pointer from getenv may not survive the later setenv calls.
    saved[i] = value ? value : "";
  }
  struct Case {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    const char* noColor;
    bool utf8;
    bool noColorSet;
  };
  const Case cases[] = {
      {"C", nullptr, "C.UTF-8", nullptr, false, false},          // LC_ALL wins
      {"C.UTF-8", nullptr, nullptr, nullptr, true, false},
      {"", "C.UTF-8", "C", nullptr, true, false},                // an empty variable does not count
      {nullptr, nullptr, "C.UTF-8", "", true, false},            // NO_COLOR empty: colours
      {nullptr, nullptr, "POSIX", "1", false, true},
      {nullptr, nullptr, nullptr, nullptr, false, false},        // nothing set: the C locale
      {"xx_YY.UTF-8", nullptr, nullptr, nullptr, true, false},   // not installed: its name says UTF-8
      {"xx_YY", nullptr, "C.UTF-8", nullptr, false, false},      // not installed, no codeset
  };
  // Each case sets or unsets all four variables, so nothing leaks in from the case before or from
  // the caller's environment.
  for (const Case& c : cases) {
    SetVariable("LC_ALL", c.lcAll);
    SetVariable("LC_CTYPE", c.lcCtype);
    SetVariable("LANG", c.lang);
    SetVariable("NO_COLOR", c.noColor);
    TermChoices choices = ChoicesFromEnvironment();
    std::string which = std::string("LC_ALL=") + (c.lcAll ? c.lcAll : "(unset)") + " LC_CTYPE=" +
                        (c.lcCtype ? c.lcCtype : "(unset)") + " LANG=" + (c.lang ? c.lang : "(unset)") +
                        " NO_COLOR=" + (c.noColor ? c.noColor : "(unset)");
    EXPECT_EQ(choices.utf8, c.utf8) << which;
    EXPECT_EQ(choices.noColor, c.noColorSet) << which;
    // A null second argument only queries the locale. The process starts in "C", so another answer
    // means the call left its own setting behind.
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C") << which << ": the process's locale is put back";
  }
  // The checks above are EXPECT, not ASSERT, so a failed case still reaches this restore.
  for (int i = 0; i < 4; ++i) SetVariable(kNames[i], wasSet[i] ? saved[i].c_str() : nullptr);
}

}  // namespace
