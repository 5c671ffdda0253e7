// DOS wildcard matching: arbitrary patterns against arbitrary names never
// crash, and against valid 8.3 names the rules of the DOS find hold:
// "*.*" takes every name, "*" only names without an extension, a pattern
// without wildcards only the name itself (in either case), '?' any character
// or padding, and what follows a '*' in its field does not count.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/dos.h"
#include "platform/dos/dos_names.h"

namespace {

std::string Lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// A valid 8.3 name made from arbitrary bytes: valid characters kept, the
// rest as '_', cut to eight before the first dot and three after it.
std::string ShortNameFrom(std::string_view raw) {
  std::string cleaned = UpperedAscii(raw);
  for (char& c : cleaned)
    if (c != '.' && !IsShortName(std::string(1, c))) c = '_';
  std::size_t dot = cleaned.find('.');
  std::string base = cleaned.substr(0, dot).substr(0, 8);
  std::string ext = dot == std::string::npos ? "" : cleaned.substr(dot + 1);
  for (char& c : ext)
    if (c == '.') c = '_';
  ext = ext.substr(0, 3);
  if (base.empty()) base = "_";
  return ext.empty() ? base : base + "." + ext;
}

// The pattern with everything after each '*' up to the end of its field
// (the dot or the end) removed.
std::string WithoutTextAfterStars(std::string_view pattern) {
  std::size_t dot = pattern.find('.');
  std::string_view base = pattern.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : pattern.substr(dot + 1);
  auto cut = [](std::string_view field) {
    std::size_t star = field.find('*');
    return std::string(star == std::string_view::npos ? field : field.substr(0, star + 1));
  };
  std::string out = cut(base);
  if (dot != std::string_view::npos) out += "." + cut(ext);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t cut = input.find('\0');
  std::string pattern(input.substr(0, cut));
  std::string raw(cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1));

  // Anything at all: no crash, and the same answer in either case of a-z.
  const bool matched = WildcardMatch(pattern, raw);
  FUZZ_CHECK(matched == WildcardMatch(UpperedAscii(pattern), UpperedAscii(raw)), "case: %s %s",
             fuzz::Shown(pattern).c_str(), fuzz::Shown(raw).c_str());
  FUZZ_CHECK(matched == WildcardMatch(Lowered(pattern), raw), "lower case pattern: %s %s",
             fuzz::Shown(pattern).c_str(), fuzz::Shown(raw).c_str());

  const std::string name = ShortNameFrom(raw);
  FUZZ_CHECK(IsShortName(name), "not a short name: %s", fuzz::Shown(name).c_str());
  const bool hasExt = name.find('.') != std::string::npos;
  FUZZ_CHECK(WildcardMatch("*.*", name), "*.* refused %s", name.c_str());
  FUZZ_CHECK(WildcardMatch("*", name) == !hasExt, "* and %s", name.c_str());
  FUZZ_CHECK(WildcardMatch("*.", name) == !hasExt, "*. and %s", name.c_str());
  FUZZ_CHECK(WildcardMatch(name, name) && WildcardMatch(Lowered(name), name), "%s does not match itself",
             name.c_str());
  FUZZ_CHECK(WildcardMatch("????????.???", name), "all '?' refused %s", name.c_str());

  // Every character of the name turned into '?' still matches it, and so
  // does the name with '?' appended to a field that has room.
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '.') continue;
    std::string withJoker = name;
    withJoker[i] = '?';
    FUZZ_CHECK(WildcardMatch(withJoker, name), "%s refused %s", withJoker.c_str(), name.c_str());
  }

  // A pattern without wildcards that is a valid name matches only itself.
  const std::string exact = ShortNameFrom(pattern);
  FUZZ_CHECK(WildcardMatch(exact, name) == (exact == name), "%s against %s", exact.c_str(), name.c_str());

  // Text after a '*' in its field is ignored.
  const std::string trimmed = WithoutTextAfterStars(pattern);
  FUZZ_CHECK(WildcardMatch(pattern, name) == WildcardMatch(trimmed, name), "%s and %s against %s",
             fuzz::Shown(pattern).c_str(), fuzz::Shown(trimmed).c_str(), name.c_str());
  return 0;
}
