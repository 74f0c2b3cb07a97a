#pragma once

// Private to the library: which lock guards which state, said so that the
// compiler can check it. With Clang and -Wthread-safety, touching a guarded
// field without its lock, or calling a function that needs a lock without
// holding it, is a warning; with other compilers the marks are empty.

#include <mutex>

#if defined(__clang__)
#define VITREL_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define VITREL_THREAD_ANNOTATION(x)
#endif

#define VITREL_CAPABILITY(x) VITREL_THREAD_ANNOTATION(capability(x))
#define VITREL_SCOPED_CAPABILITY VITREL_THREAD_ANNOTATION(scoped_lockable)
#define VITREL_GUARDED_BY(x) VITREL_THREAD_ANNOTATION(guarded_by(x))
#define VITREL_PT_GUARDED_BY(x) VITREL_THREAD_ANNOTATION(pt_guarded_by(x))
#define VITREL_REQUIRES(...) VITREL_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define VITREL_EXCLUDES(...) VITREL_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define VITREL_ACQUIRE(...) VITREL_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define VITREL_RELEASE(...) VITREL_THREAD_ANNOTATION(release_capability(__VA_ARGS__))

namespace vitrel::detail {

// A mutex the checks know. Not recursive: a function that needs it held
// says so (VITREL_REQUIRES) instead of taking it again.
class VITREL_CAPABILITY("mutex") Mutex {
 public:
  void Lock() VITREL_ACQUIRE() { mMutex.lock(); }
  void Unlock() VITREL_RELEASE() { mMutex.unlock(); }

 private:
  std::mutex mMutex;
};

// Holds a Mutex for its scope.
class VITREL_SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) VITREL_ACQUIRE(mutex) : mMutex(mutex) { mMutex.Lock(); }
  ~MutexLock() VITREL_RELEASE() { mMutex.Unlock(); }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  Mutex& mMutex;
};

}  // namespace vitrel::detail
