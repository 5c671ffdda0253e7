// DOS wildcard matching over the 11-byte name and extension fields.
#include <cstring>

#include "platform/dos.h"
#include "platform/dos/dos_find.h"

namespace {
char UpperByte(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Fills one field from `text`: '*' turns the rest into '?', what follows a
// '*' is dropped, the field is padded with blanks.
void FillField(std::string_view text, char* field, std::size_t width) {
  std::memset(field, ' ', width);
  for (std::size_t i = 0; i < width && i < text.size(); ++i) {
    if (text[i] == '*') {
      std::memset(field + i, '?', width - i);
      return;
    }
    field[i] = UpperByte(text[i]);
  }
}
}  // namespace

void NameFields(std::string_view name, char fields[11]) {
  if (name == "." || name == "..") {
    FillField(name, fields, 8);
    FillField("", fields + 8, 3);
    return;
  }
  std::size_t dot = name.find('.');
  FillField(name.substr(0, dot), fields, 8);
  FillField(dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1), fields + 8, 3);
}

bool FieldsMatch(const char pattern[11], const char name[11]) {
  for (int i = 0; i < 11; ++i)
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  return true;
}

namespace {
// One field of `text` against the pattern's field, as FillField would have
// made it: upper-cased, padded with blanks.
bool FieldMatches(const char* pattern, std::string_view text, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
    if (pattern[i] == '?') continue;
    const char c = i < text.size() ? UpperByte(text[i]) : ' ';
    if (c != pattern[i]) return false;
  }
  return true;
}
}  // namespace

bool NameMatches(const char pattern[11], std::string_view name) {
  // The names FillField treats apart ('*' turns a field's rest into '?').
  if (name == "." || name == ".." || name.find('*') != std::string_view::npos) {
    char fields[11];
    NameFields(name, fields);
    return FieldsMatch(pattern, fields);
  }
  const std::size_t dot = name.find('.');
  const std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  return FieldMatches(pattern, name.substr(0, dot), 8) && FieldMatches(pattern + 8, ext, 3);
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  char p[11];
  NameFields(pattern, p);
  return NameMatches(p, name);
}
