// Directories opened beneath a base descriptor through no link: openat2's
// way and the walk one component at a time that stands in for it on a
// kernel without openat2, also while a directory of the path is swapped
// for a link to one outside.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dos_dirfd.h"
#include "support/dos_fixture.h"
#include "support/entry_swapper.h"

namespace {

namespace fs = std::filesystem;

using OpenFn = int (*)(int, const std::string&, int);

struct Way {
  const char* name;
  OpenFn open;
};
const Way kWays[] = {{"openat2", OpenBeneath}, {"walk", WalkBeneath}};

// The inode of an open descriptor, or of a host path.
ino_t InodeOf(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 ? st.st_ino : 0;
}
ino_t InodeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// base/a/b a directory, base/a/file a file; base/lnk and base/a/lnk links
// to directories (one outside base); base/dangling a link to nothing.
struct Tree {
  TempDir dir;
  int base = -1;
  Tree() {
    fs::create_directories(dir / "base/a/b");
    fs::create_directories(dir / "outside/b");
    PutFile(dir / "base/a/file", "f");
    fs::create_directory_symlink(dir / "outside", dir / "base/lnk");
    fs::create_directory_symlink("b", dir / "base/a/lnk");
    fs::create_directory_symlink(dir / "nowhere", dir / "base/dangling");
    base = ::open((dir / "base").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  ~Tree() { ::close(base); }
};

TEST(DirFd, OpensOnlyRealDirectoriesBeneathTheBase) {
  Tree t;
  ASSERT_GE(t.base, 0);
  struct Case {
    std::string rel;
    std::string opens;  // the directory it must open (relative to base), or ""
    int error;          // the errno when it must fail
  };
  const Case cases[] = {
      {"", ".", 0},
      {"a", "a", 0},
      {"a/b", "a/b", 0},
      {"a//b/", "a/b", 0},
      {"./a/./b", "a/b", 0},
      {"lnk", "", ELOOP},
      {"lnk/b", "", ELOOP},
      {"a/lnk", "", ELOOP},
      {"dangling", "", ELOOP},
      {"a/file", "", ENOTDIR},
      {"a/missing", "", ENOENT},
      {"..", "", EXDEV},
      {"a/../../outside", "", EXDEV},
  };
  for (const Way& way : kWays) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(way.name) + " \"" + c.rel + "\"");
      for (int flags : {O_RDONLY, O_PATH}) {
        errno = 0;
        int fd = way.open(t.base, c.rel, flags);
        if (c.opens.empty()) {
          EXPECT_LT(fd, 0);
          EXPECT_EQ(errno, c.error) << std::strerror(errno);
        } else {
          ASSERT_GE(fd, 0) << std::strerror(errno);
          EXPECT_EQ(InodeOf(fd), InodeOf(t.dir / ("base/" + c.opens)));
          EXPECT_EQ(::fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
        }
        if (fd >= 0) ::close(fd);
      }
    }
  }
}

TEST(DirFd, ADirectorySwappedForALinkDuringTheOpenIsNeverLeftThrough) {
  Tree t;
  ASSERT_GE(t.base, 0);
  fs::create_directories(t.dir / "base/sub/inner");
  fs::create_directories(t.dir / "outside/inner");
  fs::create_directory_symlink(t.dir / "outside", t.dir / "base/out");
  const ino_t inside = InodeOf(t.dir / "base/sub/inner");
  const ino_t outside = InodeOf(t.dir / "outside/inner");
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    int opened = 0, refused = 0;
    EntrySwapper swapper(t.dir / "base", "sub", "out");
    // Until both outcomes were seen (the swap met the open), within a bound.
    for (int tries = 0; tries < 5000 || ((opened == 0 || refused == 0) && tries < 200000); ++tries) {
      int fd = way.open(t.base, "sub/inner", O_RDONLY);
      if (fd < 0) {
        ++refused;
        ASSERT_TRUE(errno == ELOOP || errno == ENOENT) << std::strerror(errno);
        continue;
      }
      ++opened;
      ino_t got = InodeOf(fd);
      ::close(fd);
      ASSERT_NE(got, outside) << "opened the directory outside through the link";
      ASSERT_EQ(got, inside);
    }
    EXPECT_GT(opened, 0);
    EXPECT_GT(refused, 0) << "the swap never met an open (" << swapper.Swaps() << " swaps)";
  }
}

}  // namespace
