// The command tail: ArgCount and ArgText.
#include "platform/dos.h"
#include "platform/dos/dos_state.h"

// Rebuilds the word list in Dos.words that ArgCount and ArgText read. Joining with blanks and
// splitting at every byte up to 32 means one argument "a b" counts as two words, and an empty
// argument leaves none.
void SetCommandTail(const std::vector<std::string>& args) {
  std::string tail;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) tail += ' ';
    tail += args[i];
  }
  Dos.words.clear();
  std::size_t i = 0;
  while (i < tail.size()) {
    while (i < tail.size() && static_cast<unsigned char>(tail[i]) <= ' ') ++i;
    std::size_t start = i;
    while (i < tail.size() && static_cast<unsigned char>(tail[i]) > ' ') ++i;
    if (i > start) Dos.words.emplace_back(tail, start, i - start);
  }
}

void DosSetArgsForTest(const std::vector<std::string>& args) { SetCommandTail(args); }

int ArgCount() { return static_cast<int>(Dos.words.size()); }

std::string ArgText(int n) {
  if (n < 1 || n > ArgCount()) return {};
  return Dos.words[n - 1];
}
