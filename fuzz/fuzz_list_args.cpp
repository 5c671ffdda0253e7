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
  FUZZ_CHECK(again.answer == r.answer && again.listing == r.listing && again.nulEnds == r.nulEnds &&
                 again.pattern == r.pattern && again.optionA == r.optionA && again.error == r.error,
             "two readings differ");

  // --help, -h or --version before a "--" answers at once, with nothing else.
  bool answers = false;
  for (const std::string& a : args) {
    if (a == "--") break;
    answers |= a == "--help" || a == "-h" || a == "--version";
  }
  FUZZ_CHECK(answers == (r.answer != CommandAnswer::None), "answer %d for words that answer %d",
             static_cast<int>(r.answer), answers);
  if (answers) {
    FUZZ_CHECK(!r.listing && r.error.empty() && r.pattern.empty() && r.optionA.empty(), "an answer with run fields");
    return 0;
  }

  // A first word starting with "--" that is no option of ours is bad usage.
  const bool unknownFirst = !args.empty() && args[0].rfind("--", 0) == 0 && args[0] != "--" &&
                            args[0] != "--list" && args[0] != "--null";
  if (unknownFirst) {
    FUZZ_CHECK(!r.listing && r.error.rfind("mrv: ", 0) == 0 && Printable(r.error), "unknown first word: %s",
               fuzz::Shown(r.error).c_str());
    return 0;
  }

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
