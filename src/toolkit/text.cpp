// Text helpers on bounded texts.
#include "toolkit/text.h"

#include "toolkit/bounded.h"
#include "toolkit/state.h"

std::string UpperText(std::string_view text) {
  std::string out = Bound(text);
  for (char& ch : out)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return out;
}

std::string PadLeft(std::string_view text, uint16_t width, std::string_view fill) {
  Toolkit.FitFailed = false;
  std::string out = Bound(text);
  // An empty fill or a width beyond the longest text could never be reached
  // by widening; such a text is not widened either.
  if (width <= out.size() || out.empty() || fill.empty() || width > kMaxText) {
    Toolkit.FitFailed = true;
    return out;
  }
  out.insert(0, width - out.size(), fill[0]);
  return out;
}

std::string CenterText(std::string_view text, uint16_t width) {
  Toolkit.FitFailed = false;
  std::string out = Bound(text);
  if (width <= out.size() || out.empty()) {
    Toolkit.FitFailed = true;
    return out;
  }
  // Rounded down on both sides: an odd remainder leaves the result one short.
  const std::string side((width - out.size()) / 2, ' ');
  return Bound(side + out + side);
}

std::string SubstChar(std::string_view text, std::string_view sought, std::string_view replacement) {
  std::string out = Bound(text);
  if (sought == replacement || sought.empty()) return out;
  const char soughtChar = sought[0];
  const bool removing = replacement == "SQ" || replacement.empty();
  // Replacing a character by itself would change nothing; it is left alone.
  if (!removing && replacement[0] == soughtChar) return out;
  std::string result;
  for (char ch : out) {
    if (ch != soughtChar)
      result += ch;
    else if (!removing)
      result += replacement[0];
  }
  return result;
}

void TrimTrailing(std::string_view text, std::string_view fill) {
  if (text.empty()) return;
  std::string out = Bound(text);
  if (fill != " ") out = SubstChar(out, fill, "SQ");
  const std::size_t end = out.find_last_not_of(' ');
  out.resize(end == std::string::npos ? 0 : end + 1);
  Toolkit.FieldResult = out;
}
