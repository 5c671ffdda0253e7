// Whole report runs with the read-ahead workers against runs with none:
// what the workers look at ahead never changes what the run writes, and
// the descriptors they hold open for later opens are let go as the scan
// goes on, so a modest handle limit is never met.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>

#include "platform/dos/dos_readahead.h"
#include "support/reliability_fixture.h"

namespace {

using namespace reliability_test;
using search_test::MakeFile;

class ReadAheadRuns : public ReliabilityFixture {
 protected:
  void TearDown() override { SetReadAheadThreads(ThreadsFor(nullptr, 4)); }

  // The report of a run of drive C for `pattern` from C:\W with `threads`
  // threads; its exit code must be 0.
  std::string ReportWith(int threads, const std::string& pattern) {
    SetReadAheadThreads(threads);
    EXPECT_EQ(RunProgram("C=c", "c/W", {pattern, "/C", "/D"}), 0) << threads << " threads";
    return Report("c/W");
  }
};

// MORVAL.OUT lies in a searched directory and matches: the run's own line
// for it gives its size as the run writes it, so a look at it taken ahead
// (empty, before the first lines were written out) must be taken again.
// A thousand matches before it fill the report's buffer several times.
TEST_F(ReadAheadRuns, TheReportsOwnLineIsTheSameWithWorkersAsWithout) {
  for (int i = 0; i < 1000; ++i) MakeFile(root / "c" / "A" / ("F" + std::to_string(i) + ".TXT"), 1 + i % 7);
  MakeFile(root / "c" / "W" / "NOTE.TXT", 3);
  const std::string alone = ReportWith(1, "*.*");
  ASSERT_NE(alone.find("MORVAL"), std::string::npos) << "the report names itself:\n" << alone.substr(alone.size() - 300);
  ASSERT_EQ(ReportFiles(alone).size(), 1002u);
  for (int threads : {2, 6}) EXPECT_EQ(ReportWith(threads, "*.*"), alone) << threads << " threads";
}

// 300 parents, each with a subdirectory: a scan that held each parent's
// descriptor to its end would need 300 and more.  Under a limit of 128
// handles the run never runs short (which would make it let go of them and
// slow down) and finds all 300 subtrees.
TEST_F(ReadAheadRuns, ParentsHandlesAreLetGoAsTheScanGoesOn) {
  for (int p = 0; p < 300; ++p) MakeFile(root / "c" / ("P" + std::to_string(p)) / "SUB" / "X.TXT", 1);
  fs::create_directories(root / "c" / "W");
  for (int threads : {1, 6}) {
    SetReadAheadThreads(threads);
    rlimit saved{};
    ::getrlimit(RLIMIT_NOFILE, &saved);
    rlimit low = saved;
    low.rlim_cur = 128;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    const int code = RunProgram("C=c", "c/W", {"X.TXT", "/C", "/D"});
    const bool short_ = ShortOfHandles();
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(code, 0) << threads << " threads";
    EXPECT_FALSE(short_) << threads << " threads: the limit of 128 handles was met";
    EXPECT_EQ(ReportFiles(Report("c/W")).size(), 300u) << threads << " threads";
  }
}

}  // namespace
