// Out of memory in the program as built, with the allocator it links: a
// report run that cannot get the memory for its last directory ends with
// run-time error 203, and every report line made before is in MORVAL.OUT.
// The memory really runs out: the run is a child process with its address
// space limited (RLIMIT_AS), the limit found by bisection as the largest one
// under which the run does not end normally.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sanitizers.h"


namespace {
namespace fs = std::filesystem;

constexpr rlim_t kMiB = 1024 * 1024;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Ended {
  int code = -1;    // the exit code, or 128 + the signal that ended it
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs the program with `args` in `dir`, `env` added to the environment, its
// address space limited to `limit` bytes (RLIM_INFINITY: no limit).
Ended RunProgram(const fs::path& dir, const std::vector<std::string>& env, rlim_t limit,
                 const std::vector<std::string>& args) {
  const fs::path outFile = dir / ".out";
  const fs::path errFile = dir / ".err";
  std::vector<std::string> words = {MRV_PROGRAM};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (const std::string& entry : env) ::putenv(const_cast<char*>(entry.c_str()));
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const rlimit cap{limit, limit};
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
        ::chdir(dir.c_str()) != 0 || ::setrlimit(RLIMIT_AS, &cap) != 0)
      ::_exit(120);
    ::execv(argv[0], argv.data());
    ::_exit(121);
  }
  Ended ended;
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return ended;
  ended.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  ended.out = ReadAll(outFile);
  ended.err = ReadAll(errFile);
  return ended;
}

// An empty file, or one of `size` bytes.
void MakeFile(const fs::path& path, int size) {
  std::ofstream file(path, std::ios::binary);
  file << std::string(size, 'x');
}

class OutOfMemory : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "mrv-oom-XXXXXX";
    const fs::path base = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    const std::string templ = (base / pattern).string();
    std::vector<char> buffer(templ.begin(), templ.end());
    buffer.push_back(0);
    ASSERT_NE(::mkdtemp(buffer.data()), nullptr);
    root = buffer.data();
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(OutOfMemory, IsRunTimeError203WithEveryLineBeforeItKept) {
#ifdef MRV_LEAK_CHECK
  GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space for its shadow memory at "
                  "start-up, so the program cannot start under any address-space limit its heap could meet";
#endif
  // The allocator the program runs with is the one the build meant to link.
  const fs::path work = root / "w";
  fs::create_directories(work);
  const Ended libraries = RunProgram(work, {"LD_TRACE_LOADED_OBJECTS=1"}, RLIM_INFINITY, {});
  const bool linked = libraries.out.find("libmimalloc") != std::string::npos;
  EXPECT_EQ(linked, MRV_LINKS_MIMALLOC != 0) << libraries.out;
  RecordProperty("allocator", linked ? "mimalloc" : "the C library's");

  // 2,000 matches in twenty directories, then, last in the walk and at the
  // twelfth level (which the drive scan does not read), a directory of
  // 60,000 long names: the search needs the most memory after every line.
  const fs::path c = root / "c";
  for (int d = 0; d < 20; ++d) {
    const fs::path dir = c / ("A" + std::to_string(10 + d));
    fs::create_directories(dir);
    for (int f = 0; f < 100; ++f) MakeFile(dir / ("F" + std::to_string(100 + f) + ".TXT"), 1 + f);
  }
  fs::path deep = c / "Z";
  for (int level = 2; level <= 12; ++level) deep /= "L" + std::to_string(level);
  fs::create_directories(deep);
  const std::string longTail(150, 'n');
  for (int f = 0; f < 60000; ++f) MakeFile(deep / (std::to_string(f) + longTail + ".dat"), 0);

  // One thread: a worker's stack would take address space too, and the run
  // must meet the limit in its heap.
  const std::vector<std::string> env = {"MRV_DRIVES=C=" + c.string() + ";W=" + work.string(), "MRV_THREADS=1"};
  const std::vector<std::string> args = {"*.TXT", "/C", "/D"};
  const fs::path report = work / "MORVAL.OUT";
  const Ended whole = RunProgram(work, env, RLIM_INFINITY, args);
  ASSERT_EQ(whole.code, 0) << whole.err;
  const std::string allLines = ReadAll(report);
  ASSERT_EQ(std::count(allLines.begin(), allLines.end(), '\n'), 2000);

  // The largest limit, to 1 MiB, under which the run does not end with 0.
  rlim_t fails = 16 * kMiB, passes = 1024 * kMiB;
  Ended atFails;
  std::string linesAtFails;
  bool failedOnce = false;
  while (passes - fails > kMiB) {
    const rlim_t limit = (fails + passes) / 2 / kMiB * kMiB;
    fs::remove(report);
    const Ended run = RunProgram(work, env, limit, args);
    if (run.code == 0) {
      passes = limit;
      continue;
    }
    fails = limit;
    atFails = run;
    linesAtFails = fs::exists(report) ? ReadAll(report) : "(no MORVAL.OUT)";
    failedOnce = true;
  }
  ASSERT_TRUE(failedOnce) << "no limit between 16 MiB and " << passes / kMiB << " MiB made the run fail";
  SCOPED_TRACE("limit " + std::to_string(fails / kMiB) + " MiB");
  EXPECT_EQ(atFails.code, 203) << atFails.err;
  EXPECT_NE(atFails.err.find("Runtime error 203 at "), std::string::npos) << atFails.err;
  EXPECT_NE(atFails.err.find("mrv: out of memory"), std::string::npos) << atFails.err;
  EXPECT_EQ(std::count(linesAtFails.begin(), linesAtFails.end(), '\n'), 2000);
  EXPECT_TRUE(linesAtFails == allLines) << "the report differs from the whole run's";
}

}  // namespace
