// Pseudo filesystem mount points, read once from /proc/self/mountinfo.
#include "platform/dos/dos_mounts.h"

#include <bitset>
#include <fstream>
#include <unordered_set>

namespace {
const char* const kPseudoTypes[] = {
    "proc",      "sysfs",      "devtmpfs", "devpts",  "cgroup",     "cgroup2",  "debugfs",
    "tracefs",   "securityfs", "pstore",   "bpf",     "configfs",   "fusectl",  "mqueue",
    "hugetlbfs", "binfmt_misc", "autofs",  "efivarfs", "nsfs",      "rpc_pipefs", "selinuxfs",
};

bool IsPseudoType(std::string_view type) {
  for (const char* t : kPseudoTypes)
    if (type == t) return true;
  return false;
}

std::string Unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3') {
      out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string ParentOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

// Looked up by a view of the path: no copy of it for each directory.
struct PathHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
};
using PathSet = std::unordered_set<std::string, PathHash, std::equal_to<>>;

// Paths longer than this are never looked up: no mount point's parent is.
constexpr std::size_t kLengthsKept = 4096;

struct MountTable {
  PathSet points;
  PathSet parents;
  // Which lengths the parents' paths have: most directories' paths have
  // none of them, and are told apart without hashing the path.
  std::bitset<kLengthsKept> parentLengths;
};

// Never destroyed: the read-ahead workers may look at it until the very end.
const MountTable& Table() {
  static const MountTable& table = *new MountTable([] {
    MountTable t;
    std::ifstream in("/proc/self/mountinfo");
    std::string line;
    while (std::getline(in, line)) {
      std::string point = PseudoMountPoint(line);
      if (point.empty() || point == "/") continue;
      std::string parent = ParentOf(point);
      if (parent.size() < kLengthsKept) t.parentLengths.set(parent.size());
      t.parents.insert(std::move(parent));
      t.points.insert(std::move(point));
    }
    return t;
  }());
  return table;
}
}  // namespace

std::string PseudoMountPoint(std::string_view line) {
  // Fields: id parent major:minor root mount-point options... - type source ...
  std::string_view fields[5];
  std::size_t at = 0;
  for (auto& field : fields) {
    while (at < line.size() && line[at] == ' ') ++at;
    std::size_t end = line.find(' ', at);
    if (end == std::string_view::npos) return {};
    field = line.substr(at, end - at);
    at = end;
  }
  std::size_t sep = line.find(" - ", at);
  if (sep == std::string_view::npos) return {};
  std::string_view rest = line.substr(sep + 3);
  std::string_view type = rest.substr(0, rest.find(' '));
  if (!IsPseudoType(type)) return {};
  return Unescape(fields[4]);
}

bool IsPseudoMount(std::string_view hostPath) { return Table().points.contains(hostPath); }

bool MayHoldPseudoMounts(std::size_t pathLength) {
  return pathLength < kLengthsKept && Table().parentLengths.test(pathLength);
}

bool HoldsPseudoMounts(std::string_view hostDir) {
  return MayHoldPseudoMounts(hostDir.size()) && Table().parents.contains(hostDir);
}
