#include "support/Beep.h"

#include "support/private/BeepHook.h"

#include <unistd.h>
#include <atomic>

namespace {

std::atomic<void (*)()> gBeepHook{nullptr};

}  // namespace

status_t beep() {
  if (void (*hook)() = gBeepHook.load()) {
    hook();
    return B_OK;
  }
  static const char bell = '\a';
  return write(STDERR_FILENO, &bell, 1) == 1 ? B_OK : B_ERROR;
}

void set_beep_hook(void (*hook)()) { gBeepHook.store(hook); }
