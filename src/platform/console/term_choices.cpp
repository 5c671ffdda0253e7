// The locale's character set and NO_COLOR, read once when the terminal is
// opened.
#include "platform/console/term_choices.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// The locale variables in the order the C library weighs them: the first
// one set and not empty names the character-type locale.
const char* NamedLocale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != 0) return value;
  }
  return "C";
}

bool LocaleIsUtf8() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  std::string saved = current ? current : "C";
  bool utf8;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    utf8 = CodesetIsUtf8(nl_langinfo(CODESET));
  } else {
    // A locale that is not installed here still says what the terminal
    // was set up for.
    utf8 = LocaleNameIsUtf8(NamedLocale());
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return utf8;
}

}  // namespace

bool CodesetIsUtf8(std::string_view codeset) {
  std::string letters;
  for (char c : codeset) {
    if (c == '-' || c == '_') continue;
    letters += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return letters == "utf8";
}

bool LocaleNameIsUtf8(std::string_view name) {
  size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view codeset = name.substr(dot + 1);
  return CodesetIsUtf8(codeset.substr(0, codeset.find('@')));
}

TermChoices ChoicesFromEnvironment() {
  TermChoices choices;
  choices.utf8 = LocaleIsUtf8();
  const char* noColor = std::getenv("NO_COLOR");
  choices.noColor = noColor != nullptr && *noColor != 0;
  return choices;
}
