// The two names of a listed file: its path for the file services and the
// short name the prompts show.
#include <string>

#include "results/results.h"
#include "toolkit/text.h"

std::string RowDirPrefix(const ResultRow& row) {
  // A drive root ("C:\") already ends in its backslash.
  return row.Dir.size() > 3 ? row.Dir + "\\" : row.Dir;
}

std::string RowPath(const ResultRow& row) { return RowDirPrefix(row) + row.Name + "." + row.Ext; }

std::string DisplayName(const ResultRow& row) {
  return SubstChar(row.Name, " ", "SQ") + "." + SubstChar(row.Ext, " ", "SQ");
}
