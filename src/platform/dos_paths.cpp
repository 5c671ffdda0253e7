// First cut of DOS path resolution: components matched against host names
// upper-cased.  Replaced by the name tables next.
#include <dirent.h>
#include <sys/stat.h>

#include "platform/dos.h"
#include "platform/dos_resolve.h"
#include "platform/dos_state.h"

namespace {
// Turns a DOS name into a host path by walking its backslash-separated components and matching
// each against the directory's entries with ASCII case folded. Both public resolvers share one
// walk and differ only in whether a missing last component is accepted. The walk and GetCurrentDir
// both depend on the current drive and working directory held in Dos.
std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Stops at the first entry that matches and hands back its host spelling, which a case-sensitive
// file system needs.
bool FindChild(const std::string& dir, std::string_view dosName, std::string& host) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return false;
  std::string want = UpperAscii(dosName);
  bool found = false;
  while (dirent* e = ::readdir(d)) {
    if (UpperAscii(e->d_name) == want) {
      host = e->d_name;
      found = true;
      break;
    }
  }
  ::closedir(d);
  return found;
}

bool Resolve(std::string_view dosName, bool creating, HostTarget& out, int& code) {
  std::string_view rest = dosName;
  int drive = Dos.currentDrive;
  if (rest.size() >= 2 && rest[1] == ':') {
    const DosDrive* d = FindDrive(rest[0]);
    if (!d) {
      code = 15;
      return false;
    }
    drive = static_cast<int>(d - Dos.drives.data());
    rest.remove_prefix(2);
  }
  std::string path = Dos.drives[drive].root;
  // A leading backslash keeps the drive's root. Without one, only the current drive starts at its
  // working directory; another drive still starts at its root.
  if (!rest.empty() && rest[0] == '\\') rest.remove_prefix(1);
  else if (drive == Dos.currentDrive) path = Dos.cwdHost;
  while (!rest.empty()) {
    std::size_t cut = rest.find('\\');
    std::string_view part = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    std::string host;
    bool last = rest.empty();
    if (!FindChild(path, part, host)) {
      // A missing directory on the way gives 3 even when creating; a missing last component gives
      // 2, or a target with exists false.
      if (!last) {
        code = 3;
        return false;
      }
      if (!creating) {
        code = 2;
        return false;
      }
      out.path = HostJoin(path, part);
      out.drive = drive;
      out.exists = false;
      return true;
    }
    path = HostJoin(path, host);
  }
  out.path = path;
  out.drive = drive;
  out.exists = true;
  return true;
}
}  // namespace

bool ResolveExisting(std::string_view dosName, HostTarget& out, int& code) {
  return Resolve(dosName, false, out, code);
}

bool ResolveForCreate(std::string_view dosName, HostTarget& out, int& code) {
  return Resolve(dosName, true, out, code);
}

void ForgetNames() {}

std::string GetCurrentDir(int drive) {
  if (drive == 0) {
    const DosDrive& d = Dos.drives[Dos.currentDrive];
    std::string out = std::string(1, d.letter) + ":\\";
    // With root "/c" and cwdHost "/c/games/old", this leaves "/games/old", which ends as
    // "GAMES\OLD" after the drive prefix.
    std::string rest = Dos.cwdHost.substr(d.root == "/" ? 1 : d.root.size());
    if (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
    for (char& c : rest)
      if (c == '/') c = '\\';
    return out + UpperAscii(rest);
  }
  return std::string(1, static_cast<char>('A' + drive - 1)) + ":\\";
}
