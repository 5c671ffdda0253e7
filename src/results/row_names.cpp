// The names of a listed file: its path for the file services, the short
// name the prompts show, its directory as the row shows it and its host path.
#include <string>

#include "platform/dos.h"
#include "results/layout.h"
#include "results/results.h"
#include "toolkit/text.h"

namespace {
// A drive and its root's backslash: "C:\\".
constexpr std::size_t kDriveLength = 3;
}  // namespace

std::string RowDirPrefix(const ResultRow& row) {
  // A drive root ("C:\") already ends in its backslash.
  return row.Dir.size() > 3 ? row.Dir + "\\" : row.Dir;
}

std::string RowPath(const ResultRow& row) { return RowDirPrefix(row) + row.Name + "." + row.Ext; }

std::string DisplayName(const ResultRow& row) {
  return SubstChar(row.Name, " ", "SQ") + "." + SubstChar(row.Ext, " ", "SQ");
}

std::string CutFromLeft(std::string_view text, std::size_t width) {
  if (text.size() <= width) return std::string(text);
  const std::size_t kept = width > layout::kCutMark.size() ? width - layout::kCutMark.size() : 0;
  return std::string(layout::kCutMark) + std::string(text.substr(text.size() - kept));
}

std::string ShownDir(const ResultRow& row) {
  const std::string_view dir = row.Dir;
  if (dir.size() <= layout::kDirWidth) return row.Dir;
  return std::string(dir.substr(0, kDriveLength)) +
         CutFromLeft(dir.substr(kDriveLength), layout::kDirWidth - kDriveLength);
}

std::string ShownHostPath(const ResultRow& row) {
  const std::string host = HostPathOfName(RowPath(row));
  return host.empty() ? std::string() : PrintableCp437(host);
}
