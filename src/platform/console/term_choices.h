// What the user's environment asks of the drawing, beside the terminal's
// description: the locale's character set and the NO_COLOR convention.
#pragma once

#include <string_view>

struct TermChoices {
  bool utf8 = true;      // UTF-8 glyphs; false: one-byte forms (line drawing, ASCII)
  bool noColor = false;  // no colours: reverse video for non-black backgrounds
};

// Reads the environment once at start: the locale's codeset (LC_ALL,
// LC_CTYPE, LANG through setlocale and nl_langinfo; the process's own
// LC_CTYPE is put back afterwards, so character handling elsewhere stays
// that of the "C" locale) and NO_COLOR (present and not empty).
TermChoices ChoicesFromEnvironment();

// True when a codeset name (as nl_langinfo gives it, or as written in a
// locale name) means UTF-8: "UTF-8", "utf8" and the like, in any case.
bool CodesetIsUtf8(std::string_view codeset);

// True when a locale name such as "en_US.UTF-8@euro" names UTF-8 as its
// codeset; for a locale the C library cannot load.
bool LocaleNameIsUtf8(std::string_view name);
