// Which feels make a window modal or floating: the window and the server's
// event routing ask the same question.
#pragma once

#include "interface/InterfaceDefs.h"

inline bool is_modal_feel(window_feel feel) {
  return feel == B_MODAL_APP_WINDOW_FEEL || feel == B_MODAL_SUBSET_WINDOW_FEEL ||
         feel == B_MODAL_ALL_WINDOW_FEEL;
}

inline bool is_floating_feel(window_feel feel) {
  return feel == B_FLOATING_APP_WINDOW_FEEL || feel == B_FLOATING_SUBSET_WINDOW_FEEL ||
         feel == B_FLOATING_ALL_WINDOW_FEEL;
}
