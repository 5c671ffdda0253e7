// The DOS layer's run state: the drive table and the working directory, and
// the lookups on them that every layer above the names uses.
#include "platform/dos/dos_state.h"

DosState Dos;

const DosDrive* FindDrive(char letter) {
  char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
  for (const DosDrive& d : Dos.drives)
    if (d.letter == upper) return &d;
  return nullptr;
}

std::string HostJoin(std::string_view root, std::string_view rest) {
  std::string out(root);
  if (rest.empty()) return out;
  if (out.empty() || out.back() != '/') out += '/';
  out += rest;
  return out;
}
