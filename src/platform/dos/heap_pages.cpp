// Large pages for the heap, where the allocator linked in is mimalloc.
//
// A run touches its heap once, page by page, as the tree and the listings
// grow: on /usr some 3,400 page faults more than a plain walk takes, a few
// per cent of a one-thread run.  Pages of 2 MiB (the kernel's transparent
// huge pages, given where a mapping asks for them) take one fault where
// 512 small pages take 512.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

#include "platform/dos/heap_pages.h"

#if __has_include(<mimalloc.h>)
#include <mimalloc.h>
// Weak: the builds that link no mimalloc (the tests, the sanitizers') find
// these null and change nothing.
#pragma weak mi_option_enable
#define MRV_MIMALLOC_KNOWN 1
#endif

namespace {
// Asks for large pages in the mapping that holds `block`, found in the
// process's own map; nothing when it is not found.
void AdviseMappingOf(const void* block) {
  const auto at = reinterpret_cast<uintptr_t>(block);
  FILE* maps = std::fopen("/proc/self/maps", "re");
  if (!maps) return;
  char line[512];
  bool lineStart = true;  // a long path comes in pieces: only a line's start holds its range
  while (std::fgets(line, sizeof line, maps)) {
    unsigned long low = 0, high = 0;
    const bool start = lineStart;
    lineStart = std::strchr(line, '\n') != nullptr;
    if (start && std::sscanf(line, "%lx-%lx", &low, &high) == 2 && low <= at && at < high) {
      ::madvise(reinterpret_cast<void*>(low), high - low, MADV_HUGEPAGE);
      break;
    }
  }
  std::fclose(maps);
}
}  // namespace

void AskForLargeHeapPages() {
#ifdef MRV_MIMALLOC_KNOWN
  if (!mi_option_enable) return;
  // The segments mimalloc maps from now on ask for large pages themselves;
  // the one it maps at its start, before this could be set, is asked for
  // here.  Memory mimalloc gives back in it goes back in small pages.
  mi_option_enable(mi_option_large_os_pages);
  void* probe = std::malloc(64);
  if (probe) AdviseMappingOf(probe);
  std::free(probe);
#endif
}
