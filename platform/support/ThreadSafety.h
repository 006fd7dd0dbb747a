// Clang's thread-safety annotations: which lock guards a member, which locks
// a function needs, takes or gives up. Clang checks them with
// -Wthread-safety; other compilers see nothing.
#pragma once

#if defined(__clang__)
#define THREAD_ANNOTATION_(x) __attribute__((x))
#else
#define THREAD_ANNOTATION_(x)
#endif

// A type whose objects are locks.
#define CAPABILITY(x) THREAD_ANNOTATION_(capability(x))
// An object that holds a lock from its construction to its destruction.
#define SCOPED_CAPABILITY THREAD_ANNOTATION_(scoped_lockable)

// Data read and written only under the lock.
#define GUARDED_BY(x) THREAD_ANNOTATION_(guarded_by(x))
// The pointed-to data is read and written only under the lock.
#define PT_GUARDED_BY(x) THREAD_ANNOTATION_(pt_guarded_by(x))

// The caller must hold the lock (or must not).
#define REQUIRES(...) THREAD_ANNOTATION_(requires_capability(__VA_ARGS__))
#define EXCLUDES(...) THREAD_ANNOTATION_(locks_excluded(__VA_ARGS__))

// The function takes the lock, gives it up, or takes it when it returns
// the value given first.
#define ACQUIRE(...) THREAD_ANNOTATION_(acquire_capability(__VA_ARGS__))
#define RELEASE(...) THREAD_ANNOTATION_(release_capability(__VA_ARGS__))
#define TRY_ACQUIRE(...) THREAD_ANNOTATION_(try_acquire_capability(__VA_ARGS__))

// From here on the lock counts as held: checked at run time, not by clang.
#define ASSERT_CAPABILITY(x) THREAD_ANNOTATION_(assert_capability(x))
// The function returns the lock named.
#define RETURN_CAPABILITY(x) THREAD_ANNOTATION_(lock_returned(x))

// The lock's own implementation, and code whose locking clang cannot follow.
#define NO_THREAD_SAFETY_ANALYSIS THREAD_ANNOTATION_(no_thread_safety_analysis)
