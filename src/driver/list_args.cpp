// The command line: the words that answer at once, and a host path listing.
#include "driver/list_args.h"

#include <string_view>

#include "platform/dos.h"

namespace {
// Turns the process arguments into a ListRequest in two passes. AsksForListing first looks for a
// listing option ahead of a "--"; without one the request goes back at its defaults and the
// arguments are left to the DOS run. Otherwise ReadListRequest sorts options from plain words, and
// the first misuse it finds fills error, which RunListRequest answers with exit code 2.
struct ListOption {
  bool list = false;
  bool nul = false;
};

// True for a word that is listing options only, with what it asks for.
bool ReadOption(std::string_view word, ListOption& out) {
  if (word == "--list") return out.list = true;
  if (word == "--null") return out.nul = true;
  if (word.size() < 2 || word[0] != '-' || word[1] == '-') return false;
  // Letters are gathered apart and merged only when the whole word fits, so "-lx" returns false
  // with out untouched, while "-l0" sets both flags.
  ListOption cluster;
  for (char c : word.substr(1)) {
    if (c == 'l') {
      cluster.list = true;
    } else if (c == '0') {
      cluster.nul = true;
    } else {
      return false;
    }
  }
  out.list |= cluster.list;
  out.nul |= cluster.nul;
  return true;
}

// The answer of the first --help, -h or --version before a "--".
CommandAnswer FirstAnswer(const std::vector<std::string>& args) {
  for (const std::string& word : args) {
    if (word == "--") break;
    if (word == "--help" || word == "-h") return CommandAnswer::Usage;
    if (word == "--version") return CommandAnswer::Version;
  }
  return CommandAnswer::None;
}

// A first word that looks like a long option of ours and is none.
bool IsUnknownLongOption(const std::vector<std::string>& args) {
  if (args.empty()) return false;
  const std::string& word = args[0];
  ListOption ignored;
  return word.rfind("--", 0) == 0 && word != "--" && !ReadOption(word, ignored);
}

bool AsksForListing(const std::vector<std::string>& args) {
  for (const std::string& word : args) {
    if (word == "--") return false;
    ListOption ignored;
    if (ReadOption(word, ignored)) return true;
  }
  return false;
}

// A word the DOS command tail keeps whole: present, no blank, no control code.
bool IsOneWord(std::string_view word) {
  if (word.empty()) return false;
  for (unsigned char c : word)
    if (c <= ' ') return false;
  return true;
}

// A word of the command line quoted for a message.
std::string Quoted(std::string_view word) { return "'" + Printable(word) + "'"; }

constexpr const char* kSeeHelp = " (see mrv --help)";

std::string UnknownOption(std::string_view word) { return "mrv: unknown option " + Quoted(word) + kSeeHelp; }
}  // namespace

ListRequest ReadListRequest(const std::vector<std::string>& args) {
  ListRequest request;
  request.answer = FirstAnswer(args);
  if (request.answer != CommandAnswer::None) return request;
  if (IsUnknownLongOption(args)) {
    request.error = UnknownOption(args[0]);
    return request;
  }
  if (!AsksForListing(args)) return request;
  request.listing = true;
  ListOption options;
  std::vector<std::string> words;
  bool optionsEnded = false;
  for (const std::string& word : args) {
    if (!optionsEnded && word == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && ReadOption(word, options)) {
      continue;
    } else if (!optionsEnded && word.size() > 1 && word[0] == '-') {
      request.error = UnknownOption(word);
      return request;
    } else {
      words.push_back(word);
    }
  }
  request.nulEnds = options.nul;
  if (!options.list) {
    request.error = std::string("mrv: -0 (--null) goes with --list") + kSeeHelp;
  } else if (words.empty()) {
    request.error = std::string("mrv: --list needs a pattern") + kSeeHelp;
  } else if (words.size() > 2) {
    request.error = "mrv: --list takes a pattern and at most one drive option, not " + Quoted(words[2]) + kSeeHelp;
  } else {
    for (const std::string& word : words) {
      if (!IsOneWord(word)) {
        request.error = "mrv: " + Quoted(word) + " is not one word" + kSeeHelp;
        return request;
      }
    }
    request.pattern = words[0];
    if (words.size() == 2) request.optionA = words[1];
  }
  return request;
}
