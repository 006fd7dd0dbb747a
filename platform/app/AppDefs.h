// Standard message codes of the platform.
#pragma once

#include "support/SupportDefs.h"

enum : uint32 {
  // Application and looper messages.
  B_ABOUT_REQUESTED = '_ABR',
  B_APP_ACTIVATED = '_ACT',
  B_ARGV_RECEIVED = '_ARG',
  B_CANCEL = '_CNC',
  B_QUIT_REQUESTED = '_QRQ',
  B_CLOSE_REQUESTED = '_QRQ',
  B_READY_TO_RUN = '_RTR',
  B_REFS_RECEIVED = '_RRC',
  B_SILENT_RELAUNCH = 'AREL',
  // The application must end now, without asking the user (a termination
  // signal, the desktop gone): "why" (string), "signal" (int32) for a signal.
  B_END_REQUESTED = '_END',
  B_PULSE = '_PUL',

  // Replies.
  B_MESSAGE_NOT_UNDERSTOOD = 'MNOT',
  B_NO_REPLY = 'NONE',
  B_REPLY = 'RPLY',

  // Data and editing commands.
  B_SIMPLE_DATA = 'DATA',
  B_MIME_DATA = 'MIME',
  B_SAVE_REQUESTED = 'SAVE',
  B_CUT = 'CCUT',
  B_COPY = 'COPY',
  B_PASTE = 'PSTE',
  B_SELECT_ALL = 'SALL',
  B_UNDO = 'UNDO',
  B_CONTROL_INVOKED = 'CIVK',
  B_CONTROL_MODIFIED = 'CMOD',

  // Input and window events, posted to a window by the display server.
  B_KEY_DOWN = '_KYD',
  B_KEY_UP = '_KYU',
  B_UNMAPPED_KEY_DOWN = '_UKD',
  B_UNMAPPED_KEY_UP = '_UKU',
  B_MODIFIERS_CHANGED = '_MCH',
  B_MOUSE_DOWN = '_MDN',
  B_MOUSE_MOVED = '_MMV',
  B_MOUSE_UP = '_MUP',
  B_MOUSE_WHEEL_CHANGED = '_MWC',
  B_MINIMIZE = '_WMN',
  B_ZOOM = '_WZM',
  B_WINDOW_ACTIVATED = '_ACT',
  B_WINDOW_MOVED = '_WMV',
  B_WINDOW_RESIZED = '_WRS',
  B_WORKSPACE_ACTIVATED = '_WAC',
  B_WORKSPACES_CHANGED = '_WCG',
  B_SCREEN_CHANGED = '_SCH',
  B_VIEW_MOVED = '_VMV',
  B_VIEW_RESIZED = '_VRS',
  B_VALUE_CHANGED = '_VCH'
};

// Codes travel in flattened messages: another build must read them alike,
// so a code's first character is its high byte.
static_assert(B_REPLY == 0x52504C59);

// How an application is launched (BApplication's constructor). Single and
// exclusive launch keep one running instance per signature and user: a later
// start hands its command line to it and must exit without Run().
enum : uint32 {
  B_SINGLE_LAUNCH = 0,
  B_MULTIPLE_LAUNCH = 1,
  B_EXCLUSIVE_LAUNCH = 2,
  B_LAUNCH_MASK = 3,
  B_BACKGROUND_APP = 4,
  B_ARGV_ONLY = 8,
  // Each command-line argument arrives as a B_REFS_RECEIVED of its own
  // ("refs", one ref, resolved against the working directory) instead of
  // the whole line as B_ARGV_RECEIVED.
  B_ARGV_AS_REFS = 16
};
