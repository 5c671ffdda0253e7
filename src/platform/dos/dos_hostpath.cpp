// The host path behind a DOS name, for output that names files to the host.
#include "platform/dos.h"
#include "platform/dos/dos_resolve.h"

std::string HostPathOfName(std::string_view dosName) {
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
