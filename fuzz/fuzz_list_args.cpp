// The command line of a host path listing: arguments of any bytes (the input
// cut at NUL bytes).  Words that do not ask for a listing are left to the DOS
// run untouched; bad usage is one printable line; a usable request takes
// its pattern and drive option from the arguments, each one word.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/list_args.h"
#include "fuzz_support.h"

namespace {
bool IsOneWord(const std::string& word) {
  return !word.empty() && std::none_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

bool Printable(const std::string& s) {
  return std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args = fuzz::Split(input, '\0');
  if (args.size() > 64) args.resize(64);
  const ListRequest r = ReadListRequest(args);
  const ListRequest again = ReadListRequest(args);
  FUZZ_CHECK(again.listing == r.listing && again.nulEnds == r.nulEnds && again.pattern == r.pattern &&
                 again.optionA == r.optionA && again.error == r.error,
             "two readings differ");

  // Without --list, -l, -0 or --null before a "--" the words are a DOS run's.
  bool asks = false;
  for (const std::string& a : args) {
    if (a == "--") break;
    bool shortCluster = a.size() >= 2 && a[0] == '-' && a[1] != '-' &&
                        std::all_of(a.begin() + 1, a.end(), [](char c) { return c == 'l' || c == '0'; });
    asks |= a == "--list" || a == "--null" || shortCluster;
  }
  FUZZ_CHECK(r.listing == asks, "listing %d for words that ask %d", r.listing, asks);
  if (!r.listing) {
    FUZZ_CHECK(r.error.empty() && r.pattern.empty() && r.optionA.empty(), "a DOS run with listing fields");
    return 0;
  }
  if (!r.error.empty()) {
    FUZZ_CHECK(r.error.rfind("mrv: ", 0) == 0, "message %s", fuzz::Shown(r.error).c_str());
    FUZZ_CHECK(Printable(r.error), "message with a control code: %s", fuzz::Shown(r.error).c_str());
    return 0;
  }
  FUZZ_CHECK(IsOneWord(r.pattern), "pattern %s", fuzz::Shown(r.pattern).c_str());
  FUZZ_CHECK(r.optionA.empty() || IsOneWord(r.optionA), "option A %s", fuzz::Shown(r.optionA).c_str());
  FUZZ_CHECK(std::find(args.begin(), args.end(), r.pattern) != args.end(), "pattern not an argument");
  FUZZ_CHECK(r.optionA.empty() || std::find(args.begin(), args.end(), r.optionA) != args.end(),
             "option A not an argument");
  return 0;
}
