// Checks of the kits' contracts: a lock the caller must hold, an object used
// where it cannot be. Debug and sanitizer builds define COMBRIX_CHECKS; there
// a broken contract stops the program with a message that names the lock or
// the object. Release builds compile the lock checks to nothing, and a
// misuse there prints its line while the call refuses, as it always did.
#pragma once

#if defined(COMBRIX_CHECKS)
inline constexpr bool kContractChecks = true;
#else
inline constexpr bool kContractChecks = false;
#endif

// Prints the message on stderr and aborts.
[[noreturn]] void contract_broken(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A misuse that the call refuses: fatal in checked builds, one line on
// stderr in release builds.
void report_misuse(const char* format, ...) __attribute__((format(printf, 1, 2)));
