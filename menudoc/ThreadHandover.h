// Hand-over of work to a pool thread, told to ThreadSanitizer: Qt's thread
// pool passes tasks through its own lock, which the sanitizer cannot see in a
// library built without it, so it would take what the task uses for a race.
// Outside a ThreadSanitizer build both marks are nothing.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define QS_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QS_THREAD_SANITIZER 1
#endif
#endif
#ifdef QS_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
// Before the task is handed over: everything done so far is the task's.
#define QS_HANDOVER_RELEASE(addr) __tsan_release(addr)
// First thing in the task.
#define QS_HANDOVER_ACQUIRE(addr) __tsan_acquire(addr)
#else
#define QS_HANDOVER_RELEASE(addr) ((void)(addr))
#define QS_HANDOVER_ACQUIRE(addr) ((void)(addr))
#endif
