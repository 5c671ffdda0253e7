// The program's entry: the Linux conventions, start-up, then the run.
#include "driver/run.h"

#include <cstdio>
#include <cstring>

#include "driver/run_sequence.h"
#include "driver/usage.h"
#include "platform/console.h"
#include "platform/dos.h"

int RunMorval(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs(VersionText().c_str(), stdout);
    return 0;
  }
  DosStart(argc, argv);
  ConsoleOpen(RunNeedsScreen());
  InstallHeapGuard();
  RunSequence();
}
