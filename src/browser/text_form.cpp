// Choosing how the text is taken, and a UTF-8 line as its characters.
#include "browser/text_form.h"

#include <algorithm>
#include <string_view>

#include "browser/state.h"
#include "platform/dos.h"

namespace {

constexpr std::size_t kLineCharacters = 255;
constexpr std::size_t kLongestSequence = 4;  // bytes of one UTF-8 character at most
constexpr std::size_t kWindow = 64 * 1024;   // bytes that decide the text's form
constexpr char kEndOfText = 26;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";  // U+FEFF, which takes no cell

// The first kWindow bytes of the file and the bytes that end a character
// begun in them; empty when the file cannot be read.
std::string ReadWindow() {
  std::string bytes(kWindow + kLongestSequence - 1, '\0');
  BlockFile file;
  FileBind(file, Browser.BrowseName);
  FileOpenRead(file, 1);
  std::size_t got = 0;
  if (IoCode() == 0) {
    got = FileReadBlock(file, bytes.data(), bytes.size());
    FileClose(file);
    if (IoCode() != 0) got = 0;
  }
  bytes.resize(got);
  return bytes;
}

// True when every character that begins in the first kWindow bytes of
// `bytes` (before a code 26) is valid UTF-8 and one of them takes more than
// one byte.
bool WindowIsUtf8(std::string_view bytes) {
  const std::size_t end = std::min({bytes.find(kEndOfText), kWindow, bytes.size()});
  bool multiByte = false;
  for (std::size_t pos = 0; pos < end;) {
    if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
      ++pos;
      continue;
    }
    char32_t point = 0;
    const std::size_t length = Utf8SequenceAt(bytes.substr(pos), point);
    if (length == 0) return false;
    multiByte = true;
    pos += length;
  }
  return multiByte;
}

}  // namespace

void ChooseTextForm() { Browser.Utf8Text = WindowIsUtf8(ReadWindow()); }

std::size_t LineKeep() {
  return Browser.Utf8Text ? kLineCharacters * kLongestSequence + kByteOrderMark.size() : kLineCharacters;
}

const std::string& LineCharacters() {
  if (!Browser.Utf8Text) return Browser.LineText;
  Browser.LineCells.clear();
  Cp437FromUtf8Text(Browser.LineText, Browser.LineCells, kLineCharacters, kMissingGlyph);
  return Browser.LineCells;
}
