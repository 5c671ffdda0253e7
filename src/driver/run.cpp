// The program's entry: the Linux conventions, start-up, then the run.
#include "driver/run.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "driver/list_args.h"
#include "driver/run_sequence.h"
#include "driver/run_state.h"
#include "driver/usage.h"
#include "platform/console.h"
#include "platform/dos.h"

namespace {
// A host path listing: bad usage ends with exit code 2 before anything is
// searched; else the search runs headless, as a DOS run of the pattern and
// the drive option, with the paths on the standard output.
[[noreturn]] void RunListRequest(const char* program, const ListRequest& request) {
  if (!request.error.empty()) {
    AddEndNote(request.error);
    EndProgram(2);
  }
  std::vector<std::string> words = {program, request.pattern};
  if (!request.optionA.empty()) words.push_back(request.optionA);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  DosStart(static_cast<int>(argv.size()), argv.data());
  ConsoleOpenHeadless();
  InstallHeapGuard();
  Run.Listing = true;
  Run.ListEnd = request.nulEnds ? '\0' : '\n';
  BindStandardOutput(Run.ListOut);
  RunSequence();
}
}  // namespace

int RunMorval(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs(VersionText().c_str(), stdout);
    return 0;
  }
  ListRequest request = ReadListRequest(std::vector<std::string>(argv + 1, argv + argc));
  if (request.listing) RunListRequest(argv[0], request);
  DosStart(argc, argv);
  ConsoleOpen(RunNeedsScreen());
  InstallHeapGuard();
  RunSequence();
}
