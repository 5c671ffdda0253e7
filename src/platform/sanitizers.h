// Which sanitizer the build runs under, for the code that must act with it.
// Only src/platform and its tests include this.
#pragma once

// AddressSanitizer (with its leak check, which runs when the program ends):
// MRV_LEAK_CHECK.  ThreadSanitizer: MRV_THREAD_CHECK.  GCC names them with
// macros of its own, clang with __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define MRV_LEAK_CHECK 1
#endif
#if defined(__SANITIZE_THREAD__)
#define MRV_THREAD_CHECK 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MRV_LEAK_CHECK 1
#endif
#if __has_feature(thread_sanitizer)
#define MRV_THREAD_CHECK 1
#endif
#endif
