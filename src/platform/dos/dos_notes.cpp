// Notes on standard error at the end of the program: the reason below a
// run-time error report, drives the search could not use, and the texts
// they are made of.
#include "platform/dos/dos_notes.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "platform/dos/dos_cp437.h"
#include "platform/dos/dos_hostio.h"
#include "platform/dos/dos_state.h"

namespace {
// Lives for the run; never destroyed, so a note added by anything that runs
// during the end is still there to be written.
std::vector<std::string>& Notes() {
  static auto* notes = new std::vector<std::string>;
  return *notes;
}

std::string reportNote;    // the note below the run-time error report
bool outOfMemory = false;  // run-time error 203 was reported
constexpr std::string_view kOutOfMemory = "mrv: out of memory";

// Two writes instead of one joined text: this also runs with the heap
// exhausted.
void WriteLine(std::string_view text) {
  WriteAll(STDERR_FILENO, text.data(), text.size());
  WriteAll(STDERR_FILENO, "\n", 1);
}

void AppendCode(std::string& out, unsigned char c) {
  char code[5];
  std::snprintf(code, sizeof code, "\\x%02X", c);
  out += code;
}

// The length of the well-formed UTF-8 character of a printable code point
// that starts `text` (its first byte 0x80 or above), or 0.
std::size_t PrintableUtf8Length(std::string_view text) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || text.size() < length) return 0;
  char32_t cp = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  static const char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;  // overlong, surrogate
  if (cp <= 0x9F) return 0;  // a C1 control
  return length;
}
}  // namespace

std::string CodeReason(int code) {
  switch (code) {
    case 2: case 3: return HostReason(ENOENT);
    case 4: return HostReason(EMFILE);
    case 5: return HostReason(EACCES);
    case 15: return "No such drive in MRV_DRIVES";
    case 100: return "Read failure";
    case 101: return "Write failure";
    case 102: return "File not assigned";
    case 103: return "File not open";
    case 104: return "File not open for input";
    case 105: return "File not open for output";
    default: return "DOS error " + std::to_string(code);
  }
}

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    unsigned char c = static_cast<unsigned char>(text[0]);
    std::size_t keep = c >= 0x20 && c < 0x7F ? 1 : c >= 0x80 ? PrintableUtf8Length(text) : 0;
    if (keep == 0) {
      AppendCode(out, c);
      keep = 1;
    } else {
      out.append(text.substr(0, keep));
    }
    text.remove_prefix(keep);
  }
  return out;
}

std::string PrintableCp437(std::string_view text) {
  const std::string shown = Printable(text);
  std::string out;
  out.reserve(shown.size());
  std::string_view rest = shown;
  while (!rest.empty()) {
    // Printable left only ASCII and whole printable characters.
    const std::size_t length = static_cast<unsigned char>(rest[0]) < 0x80 ? 1 : std::max<std::size_t>(PrintableUtf8Length(rest), 1);
    const std::size_t before = out.size();
    if (!Cp437FromHost(rest.substr(0, length), out)) {
      out.resize(before);
      for (std::size_t i = 0; i < length; ++i) AppendCode(out, static_cast<unsigned char>(rest[i]));
    }
    rest.remove_prefix(length);
  }
  return out;
}

std::string ShownPath(std::string_view hostPath) {
  std::string_view cwd = Dos.cwdHost;
  bool below = !cwd.empty() && hostPath.size() > cwd.size() && hostPath.substr(0, cwd.size()) == cwd &&
               (cwd == "/" || hostPath[cwd.size()] == '/');
  if (below) hostPath.remove_prefix(cwd == "/" ? 1 : cwd.size() + 1);
  return Printable(hostPath);
}

std::string HostReason(int err) {
  if (err == kErrNotPlainFile) return "Not a plain file";
  return std::strerror(err);
}

void SetReportNote(std::string_view line) { reportNote.assign(line); }

void AddEndNote(std::string_view line) { Notes().emplace_back(line); }

void NoteOutOfMemory() { outOfMemory = true; }

std::vector<std::string> EndNoteLines() {
  std::vector<std::string> lines;
  if (outOfMemory) {
    lines.emplace_back(kOutOfMemory);
  } else if (!reportNote.empty()) {
    lines.push_back(reportNote);
  }
  lines.insert(lines.end(), Notes().begin(), Notes().end());
  return lines;
}

void WriteEndNotes() {
  if (outOfMemory) {
    WriteLine(kOutOfMemory);
  } else if (!reportNote.empty()) {
    WriteLine(reportNote);
  }
  for (const std::string& note : Notes()) WriteLine(note);
}

void ClearEndNotes() {
  Notes().clear();
  reportNote.clear();
  outOfMemory = false;
}
