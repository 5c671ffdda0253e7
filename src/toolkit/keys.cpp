// The key event.
#include "platform/console.h"
#include "toolkit/screen.h"

void ReadKeyPair(uint8_t& keyChar, uint8_t& keyScan) {
  keyScan = 0;
  keyChar = ReadKeyChar();  // blocks until a key is there
  // Only an extended key has a second byte.  An ordinary key comes back
  // alone, so a key typed after it stays for the next read.
  if (keyChar == 0) keyScan = ReadKeyChar();
}
