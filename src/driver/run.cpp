// The program's entry: the Linux conventions, start-up, then the run.
#include "driver/run.h"

#include <cstdio>
#include <string>
#include <vector>

#include "driver/list_args.h"
#include "driver/run_sequence.h"
#include "driver/run_state.h"
#include "driver/usage.h"
#include "platform/console.h"
#include "platform/dos.h"

namespace {
// A host path listing: the search runs headless, as a DOS run of the
// pattern and the drive option, with the paths on the standard output (in
// the printable form when that is a terminal, so no name can act on it).
[[noreturn]] void RunListRequest(const char* program, const ListRequest& request) {
  std::vector<std::string> words = {program, request.pattern};
  if (!request.optionA.empty()) words.push_back(request.optionA);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  DosStart(static_cast<int>(argv.size()), argv.data());
  ConsoleOpenHeadless();
  InstallHeapGuard();
  Run.Listing = true;
  Run.ListEnd = request.nulEnds ? '\0' : '\n';
  Run.ListPrintable = StandardOutputIsTerminal();
  BindStandardOutput(Run.ListOut);
  RunSequence();
}
}  // namespace

int RunMorval(int argc, char** argv) {
  ListRequest request = ReadListRequest(std::vector<std::string>(argv + 1, argv + argc));
  if (request.answer != CommandAnswer::None) {
    std::fputs((request.answer == CommandAnswer::Usage ? UsageText() : VersionText()).c_str(), stdout);
    return 0;
  }
  if (!request.error.empty()) {
    // Bad usage ends with exit code 2 before anything is searched.
    AddEndNote(request.error);
    EndProgram(2);
  }
  if (request.listing) RunListRequest(argv[0], request);
  DosStart(argc, argv);
  ConsoleOpen(RunNeedsScreen());
  InstallHeapGuard();
  RunSequence();
}
