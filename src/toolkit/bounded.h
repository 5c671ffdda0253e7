// Bounded texts: every text value of the program has a maximum length
// between 1 and 255 characters, and assigning a longer text keeps its first
// characters.  Texts compare byte by byte as unsigned codes (std::string's
// comparison already does), the shorter one first when one is a prefix of
// the other.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kMaxText = 255;

// The first `max` characters of `text`.
inline std::string Bound(std::string_view text, std::size_t max = kMaxText) {
  return std::string(text.substr(0, max));
}

// Assigns `text` to `target`, keeping at most `max` characters.
inline void AssignBounded(std::string& target, std::string_view text, std::size_t max = kMaxText) {
  target.assign(text.substr(0, max));
}

// A present text compares greater than a single blank: an empty text, a lone
// blank and a text that begins with a control character are absent.
inline bool IsPresent(std::string_view text) { return text > std::string_view(" "); }

// A directory path is a drive root ("C:\") when it has no fourth character
// greater than a blank; only then is no "\" put before a following name.
inline bool IsDriveRoot(std::string_view path) {
  return path.size() < 4 || static_cast<unsigned char>(path[3]) <= ' ';
}

// `dir` joined with `name`: "\" between them unless `dir` is a drive root.
// Never cut: 255 characters is what a DOS path holds, but the drives are
// host directories whose paths go further, and a path cut short would name
// another file.  A path the host cannot take fails in the file services.
inline std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string out(dir);
  if (!IsDriveRoot(dir)) out += '\\';
  out += name;
  return out;
}
