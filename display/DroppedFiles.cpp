/*
 * Recognises a file drop by its code, its dropped state and its refs, then sends the application a
 * relabelled copy, leaving the caller's message unchanged.
 */
#include "display/DroppedFiles.h"

#include "app/Application.h"
#include "app/Message.h"
#include "core/ApplicationProtocol.h"

bool DroppedFiles::HandOn(const BMessage* message, bool onDisplay) {
  if (message->what != B_SIMPLE_DATA || !message->WasDropped() || !message->HasRef("refs"))
    return false;
  BMessage files(*message);
  files.what = application_protocol::kFilesDropped;
  files.AddBool(application_protocol::kOnDisplayField, onDisplay);
  be_app_messenger.SendMessage(&files);
  return true;
}
