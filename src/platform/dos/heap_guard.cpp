// The heap guard: out of memory ends the program with run-time error 203.
//
// The program's own operator new and delete stand in for those of the C++
// library and of any allocator linked in (mimalloc brings its own, which
// aborts when it finds no new-handler of its own build): every allocation by
// `new` asks malloc, and a failure always reaches the new-handler here, so
// the end is the same whichever malloc the build links.  The sanitizer
// builds keep their own operator new, which checks new against delete.
#include <cstdlib>
#include <new>

#include "platform/dos.h"
#include "platform/sanitizers.h"

namespace {
// The new-handler: the report is built without the heap, and a failure
// while it is written cannot call this again.
void HeapExhausted() {
  std::set_new_handler(nullptr);
  RunError(203);
}
}  // namespace

void InstallHeapGuard() { std::set_new_handler(HeapExhausted); }

#if !defined(MRV_LEAK_CHECK) && !defined(MRV_THREAD_CHECK)
namespace {
// `size` bytes aligned to `align` from malloc, or nullptr.
void* Obtain(std::size_t size, std::size_t align) {
  if (size == 0) size = 1;
  if (align <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) return std::malloc(size);
  void* block = nullptr;
  return ::posix_memalign(&block, align, size) == 0 ? block : nullptr;
}

// Memory for `new`: while malloc fails, the new-handler runs (the guard's
// ends the program); with none installed, std::bad_alloc.
void* ObtainOrHandle(std::size_t size, std::size_t align) {
  for (;;) {
    if (void* block = Obtain(size, align)) return block;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

// The nothrow forms: nullptr where the others throw std::bad_alloc.
void* ObtainOrNull(std::size_t size, std::size_t align) noexcept {
  try {
    return ObtainOrHandle(size, align);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

constexpr std::size_t kPlain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
}  // namespace

void* operator new(std::size_t size) { return ObtainOrHandle(size, kPlain); }
void* operator new[](std::size_t size) { return ObtainOrHandle(size, kPlain); }
void* operator new(std::size_t size, std::align_val_t align) {
  return ObtainOrHandle(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return ObtainOrHandle(size, static_cast<std::size_t>(align));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return ObtainOrNull(size, kPlain); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return ObtainOrNull(size, kPlain); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return ObtainOrNull(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return ObtainOrNull(size, static_cast<std::size_t>(align));
}

// Every form of delete gives the block back to the malloc it came from.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
#endif
