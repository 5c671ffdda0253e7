// The host path behind a DOS name, for output that names files to the host.
#include "platform/dos.h"
#include "platform/dos/dos_hostdir.h"
#include "platform/dos/dos_resolve.h"
#include "platform/dos/dos_state.h"

namespace {
// The host path of the entry the last find handed out, when `dosName` names
// it: a listing asks for each match right after its find, and a search of
// the directory's pins for each would cost time in proportion to the
// matches already handed out there.
bool LastFoundPath(std::string_view dosName, std::string& out) {
  if (!Names.lastEntryDir) return false;
  static PathPart last;
  int code = 0;
  static std::string dirPath;
  HostDir* dir = ResolveLastDir(dosName, last, code, dirPath);
  if (!dir || dir != Names.lastEntryDir || last.upper != Names.lastEntryDos.view()) return false;
  // The find looked at the entry as it handed it out: no second look.
  out = HostJoin(dirPath, Names.lastEntryHost);
  return true;
}
}  // namespace

std::string HostPathOfName(std::string_view dosName) {
  if (std::string path; LastFoundPath(dosName, path)) return path;
  HostTarget target;
  int code = 0;
  if (!ResolveExisting(dosName, target, code)) {
    SetIoCode(code);
    return {};
  }
  // The file the name was handed out for is gone.
  if (!target.exists) {
    SetIoCode(2);
    return {};
  }
  return std::move(target.path);
}
