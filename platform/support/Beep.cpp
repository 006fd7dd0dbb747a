#include "support/Beep.h"

#include "support/private/BeepHook.h"

#include <atomic>

namespace {

std::atomic<void (*)()> gBeepHook{nullptr};

}  // namespace

status_t beep() {
  if (void (*hook)() = gBeepHook.load()) {
    hook();
    return B_OK;
  }
  // Nothing can sound it: a bell written to the terminal would only be
  // noise on standard error.
  return B_ERROR;
}

void set_beep_hook(void (*hook)()) { gBeepHook.store(hook); }
