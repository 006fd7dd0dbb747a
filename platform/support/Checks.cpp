/*
 * Prints one line on stderr about a broken contract or a misuse; contract_broken then aborts,
 * report_misuse only when kContractChecks is set.
 */
#include "support/Checks.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

void Print(const char* prefix, const char* format, va_list arguments) {
  std::fputs(prefix, stderr);
  std::vfprintf(stderr, format, arguments);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace

void contract_broken(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  Print("contract broken: ", format, arguments);
  va_end(arguments);
  std::abort();
}

void report_misuse(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  // The prefix appears only where the abort below follows.
  Print(kContractChecks ? "contract broken: " : "", format, arguments);
  va_end(arguments);
  if (kContractChecks) std::abort();
}
