#pragma once
// TARNWICK_SANITIZED is defined in a build under AddressSanitizer, ThreadSanitizer or
// MemorySanitizer. GCC says so by __SANITIZE_ADDRESS__ and __SANITIZE_THREAD__; clang only by
// __has_feature. Tests of address-space limits and of the memory a process gives back skip
// themselves there: the sanitizers reserve shadow memory and keep freed blocks in quarantine.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TARNWICK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define TARNWICK_SANITIZED 1
#endif
#endif

// TARNWICK_THREAD_SANITIZED: ThreadSanitizer alone. Clang 14's fails a check of its own
// (SlotAttachAndLock in ForkAfter) when a process with threads of Qt's forks a child.
#if defined(__SANITIZE_THREAD__)
#define TARNWICK_THREAD_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TARNWICK_THREAD_SANITIZED 1
#endif
#endif
