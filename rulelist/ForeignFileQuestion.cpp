/*
 * Shows a modal alert and returns the index of the button pressed; Go() without an invoker waits
 * and the alert deletes itself.
 */
#include "rulelist/ForeignFileQuestion.h"

#include "interface/Alert.h"

int32 AskToLoadForeignFile() {
  BAlert* alert = new BAlert("File Alert",
                             "This file may not be created by Combrix Application. "
                             "Are you sure you want to load from the file?",
                             "Open", "Don't open", nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
  alert->SetShortcut(1, B_ESCAPE);
  return alert->Go();
}
