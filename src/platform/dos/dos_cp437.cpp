// Code page 437 <-> UTF-8 for names and for text shown as its characters,
// from the screen's glyph table (codes 128-255 are the same characters in
// both).
#include "platform/dos/dos_cp437.h"

#include "platform/dos.h"

#include <cstdint>

#include "platform/cp437/glyphs.h"

namespace {
// Decodes one UTF-8 sequence at `s`; returns its length, 0 when invalid.
std::size_t DecodeOne(std::string_view s, uint32_t& point) {
  unsigned char b0 = static_cast<unsigned char>(s[0]);
  std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || len > s.size()) return 0;
  if (len == 1) {
    point = b0;
    return 1;
  }
  // Keeps the payload bits of the lead byte: for é (C3 A9) the mask is 0x1F, leaving 3, and the
  // next byte makes it 0xE9.
  point = b0 & (0x7F >> len);
  for (std::size_t i = 1; i < len; ++i) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    point = (point << 6) | (b & 0x3F);
  }
  static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, surrogates and values past Unicode's end: C0 AF would decode to 0x2F,
  // below the two-byte minimum of 0x80.
  if (point < kMin[len] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return len;
}

// The codes the console acts on when they are written (bell, backspace,
// line feed, carriage return) instead of storing their glyphs.
constexpr bool ActsWhenWritten(int code) { return code == 7 || code == 8 || code == 10 || code == 13; }

// Takes the character that starts `s` (a valid UTF-8 sequence, else one
// byte) and returns the code that shows it, -1 when there is none (always
// for a byte of no valid sequence).  Beyond ASCII a name takes only the
// characters of codes 128-255, never the pictures of the control codes;
// text shown as its characters (`pictures`) takes those too, but for the
// pictures of the codes the console acts on: written, they would ring or
// move the cursor.
int TakeCode(std::string_view& s, bool pictures) {
  uint32_t point = 0;
  const std::size_t len = DecodeOne(s, point);
  s.remove_prefix(len ? len : 1);
  if (len == 0) return -1;
  const int code = Cp437CodeShowing(point);
  if (point < 128 || code >= 128) return code;
  return (pictures && !ActsWhenWritten(code)) ? code : -1;
}

// Has no four-byte form, so `point` must stay below U+10000, as code page 437's characters do.
void AppendUtf8(std::string& out, uint32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}
}  // namespace

bool Cp437FromHost(std::string_view host, std::string& out) {
  bool exact = true;
  // Most names are plain ASCII: taken whole.
  std::size_t ascii = 0;
  while (ascii < host.size() && static_cast<unsigned char>(host[ascii]) < 0x80) ++ascii;
  out.append(host.substr(0, ascii));
  host.remove_prefix(ascii);
  while (!host.empty()) {
    const int code = TakeCode(host, false);
    exact &= code >= 0;
    out += code >= 0 ? static_cast<char>(code) : '_';
  }
  return exact;
}

std::size_t Utf8SequenceAt(std::string_view text, char32_t& point) {
  uint32_t decoded = 0;
  const std::size_t len = text.empty() ? 0 : DecodeOne(text, decoded);
  point = decoded;
  return len;
}

void Cp437FromUtf8Text(std::string_view text, std::string& cells, std::size_t limit, char missing) {
  static constexpr std::string_view kZeroWidth = "\xEF\xBB\xBF";  // U+FEFF
  while (!text.empty() && cells.size() < limit) {
    if (text.starts_with(kZeroWidth)) {
      text.remove_prefix(kZeroWidth.size());
      continue;
    }
    const int code = TakeCode(text, true);
    cells += code >= 0 ? static_cast<char>(code) : missing;
  }
}

std::string HostFromCp437(std::string_view dos) {
  std::string out;
  out.reserve(dos.size());
  for (char c : dos) {
    unsigned char b = static_cast<unsigned char>(c);
    // Bytes below 128 bypass the glyph table, which would turn control codes into pictures such as
    // ☺.
    AppendUtf8(out, b < 0x80 ? b : GlyphCodePoint(b));
  }
  return out;
}
