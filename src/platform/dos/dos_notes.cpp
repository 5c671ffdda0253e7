// Notes on standard error at the end of the program: the reason below a
// run-time error report, drives the search could not use, and the texts
// they are made of.
#include "platform/dos/dos_notes.h"

#include <unistd.h>

#include <cstdio>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/dos.h"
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

std::string Printable(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 0x20 && c != 0x7F) {
      out += static_cast<char>(c);
      continue;
    }
    char code[5];
    std::snprintf(code, sizeof code, "\\x%02X", c);
    out += code;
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
