// The drive table (MRV_DRIVES) and the working directory: any text is either
// taken, giving drives with distinct upper-case letters and clean absolute
// roots and a current directory of valid 8.3 names, or refused with one line
// that starts with "mrv: " and holds no control code (it goes to the user's
// terminal as it stands).
//
// Input: the first byte picks the working directory, the rest is the table;
// "$S" in the table stands for a scratch directory whose subdirectories
// have hostile names.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/dos.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_state.h"

namespace {

const fuzz::Scratch& Root() {
  static const fuzz::Scratch scratch;
  static bool made = false;
  if (!made) {
    made = true;
    for (const char* dir : {"plain", "a long directory name", "\x1b]0;title\x07", "bad\xff\xfe utf8", "new\nline"})
      std::filesystem::create_directories(scratch.path() + "/" + dir + "/inner");
  }
  return scratch;
}

std::string WorkingDirectory(uint8_t pick) {
  const std::string& s = Root().path();
  switch (pick % 8) {
    case 0: return "/";
    case 1: return s;
    case 2: return s + "/plain/inner";
    case 3: return s + "/a long directory name";
    case 4: return s + "/\x1b]0;title\x07/inner";
    case 5: return s + "/bad\xff\xfe utf8";
    case 6: return s + "/new\nline/inner";
    default: return "/nonexistent/dir";
  }
}

std::string Expanded(std::string_view table) {
  std::string out;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i] == '$' && i + 1 < table.size() && table[i + 1] == 'S') {
      out += Root().path();
      ++i;
    } else {
      out += table[i];
    }
  }
  return out;
}

bool CleanRoot(const std::string& root) {
  if (root.empty() || root[0] != '/') return false;
  if (root == "/") return true;
  if (root.back() == '/') return false;
  const std::string padded = root + "/";
  return padded.find("//") == std::string::npos && padded.find("/./") == std::string::npos &&
         padded.find("/../") == std::string::npos;
}

bool HasControlCode(std::string_view s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string cwd = WorkingDirectory(data[0]);
  const std::string table = Expanded(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  std::string error;
  const bool taken = DosStartForTest(table, cwd, &error);
  if (!taken) {
    FUZZ_CHECK(error.rfind("mrv: ", 0) == 0, "message %s", fuzz::Shown(error).c_str());
    FUZZ_CHECK(!HasControlCode(error), "message with a control code: %s", fuzz::Shown(error).c_str());
    return 0;
  }
  FUZZ_CHECK(!Dos.drives.empty(), "no drive for %s", fuzz::Shown(table).c_str());
  for (std::size_t i = 0; i < Dos.drives.size(); ++i) {
    const DosDrive& d = Dos.drives[i];
    FUZZ_CHECK(d.letter >= 'A' && d.letter <= 'Z', "letter %s", fuzz::Shown(std::string(1, d.letter)).c_str());
    FUZZ_CHECK(CleanRoot(d.root), "root %s", fuzz::Shown(d.root).c_str());
    for (std::size_t j = 0; j < i; ++j) FUZZ_CHECK(Dos.drives[j].letter != d.letter, "drive %c twice", d.letter);
  }
  FUZZ_CHECK(Dos.currentDrive >= 0 && static_cast<std::size_t>(Dos.currentDrive) < Dos.drives.size(),
             "current drive %d", Dos.currentDrive);

  // The current directory: its drive's letter, ":\", then 8.3 names.
  const std::string current = GetCurrentDir(0);
  FUZZ_CHECK(current.size() >= 3 && current[0] == Dos.drives[Dos.currentDrive].letter && current.substr(1, 2) == ":\\",
             "current directory %s", fuzz::Shown(current).c_str());
  for (const std::string& part : fuzz::Split(std::string_view(current).substr(3), '\\'))
    FUZZ_CHECK(current.size() == 3 || IsShortName(part), "component %s of %s", fuzz::Shown(part).c_str(),
               fuzz::Shown(current).c_str());
  IoCode();
  return 0;
}
