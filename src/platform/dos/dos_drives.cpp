// The drive table (MRV_DRIVES) and the working directory at start-up.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos.h"
#include "platform/dos/dos_incomplete.h"
#include "platform/dos/dos_notes.h"
#include "platform/dos/dos_state.h"

namespace {
// "/a//b/./c/" as "/a/b/c"; ".." steps up.  The path is absolute.
std::string NormalizeAbsolute(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && path[i] == '/') ++i;
    std::size_t start = i;
    while (i < path.size() && path[i] != '/') ++i;
    std::string_view part = path.substr(start, i - start);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (std::string_view part : parts) {
    out += '/';
    out += part;
  }
  return out.empty() ? "/" : out;
}

// The canonical form of an existing directory (links resolved), else the
// normalized text as given.
std::string CanonicalRoot(std::string_view path) {
  std::string normal = NormalizeAbsolute(path);
  char real[PATH_MAX];
  if (::realpath(normal.c_str(), real)) return real;
  return normal;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// True when `path` is `root` or lies below it.
bool IsBelow(std::string_view path, std::string_view root) {
  if (root == "/") return true;
  if (path.substr(0, root.size()) != root) return false;
  return path.size() == root.size() || path[root.size()] == '/';
}

// 0 when the host root of a drive is a directory that can be searched, else
// the host's reason (an errno value).
int RootError(const std::string& root) {
  struct stat st;
  if (::stat(root.c_str(), &st) != 0) return errno;
  return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// "mrv: drive D: /mnt/usb: No such file or directory" for a drive whose root
// cannot be used; "" for one that can.
std::string RootNote(const DosDrive& d) {
  int err = RootError(d.root);
  if (err == 0) return {};
  return "mrv: drive " + std::string(1, d.letter) + ": " + Printable(d.root) + ": " + HostReason(err);
}

// The drive table in effect, as MRV_DRIVES would give it: "C=/;D=/mnt/data".
std::string TableText() {
  std::string out;
  for (const DosDrive& d : Dos.drives) {
    if (!out.empty()) out += ';';
    out.append(1, d.letter).append("=").append(Printable(d.root));
  }
  return out;
}

// Picks the drive whose root holds the working directory (longest root).
bool SettleCurrentDrive(std::string_view cwd, std::string& error) {
  int best = -1;
  for (std::size_t i = 0; i < Dos.drives.size(); ++i) {
    const std::string& root = Dos.drives[i].root;
    if (!IsBelow(cwd, root)) continue;
    if (best < 0 || root.size() > Dos.drives[best].root.size()) best = static_cast<int>(i);
  }
  if (best < 0) {
    error = "mrv: the working directory " + Printable(cwd) + " is on no drive of MRV_DRIVES";
    // A root that is not there is the usual cause: the end names each one
    // and why, below this message.
    for (const DosDrive& d : Dos.drives)
      if (std::string note = RootNote(d); !note.empty()) AddEndNote(note);
    return false;
  }
  Dos.currentDrive = best;
  Dos.cwdHost.assign(cwd);
  return true;
}
}  // namespace

bool StartTables(std::string_view table, std::string_view cwd, std::string& error) {
  ForgetNames();
  ClearEndNotes();
  ForgetResultIncomplete();
  std::vector<DosDrive> drives;
  if (!ParseDriveTable(table, drives, error)) return false;
  Dos.drives = std::move(drives);
  Dos.findStatus = 0;
  return SettleCurrentDrive(CanonicalRoot(cwd), error);
}

bool ParseDriveTable(std::string_view text, std::vector<DosDrive>& drives, std::string& error) {
  drives.clear();
  if (Trimmed(text).empty()) text = "C=/";
  while (!text.empty()) {
    std::size_t end = text.find(';');
    std::string_view entry = Trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (entry.empty()) continue;
    std::size_t eq = entry.find('=');
    std::string_view letter = eq == std::string_view::npos ? entry : Trimmed(entry.substr(0, eq));
    std::string_view dir = eq == std::string_view::npos ? std::string_view() : Trimmed(entry.substr(eq + 1));
    std::string quoted(1, '\'');
    quoted.append(Printable(entry));
    quoted += '\'';
    if (eq == std::string_view::npos) {
      error = "mrv: MRV_DRIVES entry " + quoted + " has no '=' (expected LETTER=/host/dir)";
      return false;
    }
    if (letter.size() != 1 || !IsLetter(letter[0])) {
      error = "mrv: MRV_DRIVES entry " + quoted + " does not start with one drive letter";
      return false;
    }
    if (dir.empty() || dir[0] != '/') {
      error = "mrv: MRV_DRIVES entry " + quoted + " needs an absolute host directory";
      return false;
    }
    for (const DosDrive& d : drives) {
      if (d.letter == Upper(letter[0])) {
        error = "mrv: MRV_DRIVES entry " + quoted + " names drive " + std::string(1, d.letter) + " twice";
        return false;
      }
    }
    drives.push_back(DosDrive{Upper(letter[0]), CanonicalRoot(dir)});
  }
  if (drives.empty()) drives.push_back(DosDrive{'C', "/"});
  return true;
}

std::string DriveNote(std::string_view drive) {
  if (drive.size() == 1) {
    if (const DosDrive* d = FindDrive(drive[0])) return RootNote(*d);
  }
  std::string shown = Printable(drive);
  for (char& c : shown) c = Upper(c);
  return "mrv: drive " + shown + ": is not in MRV_DRIVES (" + TableText() + ")";
}

bool DosStartForTest(std::string_view driveTable, std::string_view hostCwd, std::string* error) {
  std::string message;
  bool ok = StartTables(driveTable, hostCwd, message);
  if (error) *error = message;
  return ok;
}
