// The two rising tone sweeps: 10 ms steps of 90 Hz.
#include "platform/console.h"
#include "toolkit/screen.h"

namespace {

// Tones from `start` in 90 Hz steps while at most `limit`; the limit itself
// is never reached by the steps used (1500 and 900).
void Sweep(int start, int limit) {
  for (int hz = start; hz <= limit; hz += 90) {
    ToneOn(hz);
    Pause(10);
  }
  ToneOff();
}

}  // namespace

void ErrorBeep() { Sweep(1000, 1500); }

void EdgeBeep() { Sweep(500, 900); }
