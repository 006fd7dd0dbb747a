// A small window that asks for one line of text, a rule's name. On "OK" or
// Enter it sends a copy of its message with the text added as "name" to its
// handler and closes; "Cancel", Escape and the close box close it and send
// nothing.
#pragma once

#include "app/Invoker.h"
#include "interface/Window.h"

class BTextControl;

class NameInputDialog : public BWindow, public BInvoker {
 public:
  // Takes ownership of `message`. Built hidden: the caller adds it to its
  // window's subset and shows it.
  NameInputDialog(BPoint where, BMessage* message, BHandler* handler, const char* label,
                  const char* text);
  ~NameInputDialog() override;

  void DispatchMessage(BMessage* message, BHandler* handler) override;
  void MessageReceived(BMessage* message) override;

  BTextControl* TextControl() const { return fTextControl; }

 private:
  BTextControl* fTextControl;
  bool fConfirmed;
};
