#include "ui/SimpleCheckBox.h"

#include "app/Message.h"
#include "core/EngineProtocol.h"

SimpleCheckBox::SimpleCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
                               uint32 resizingMode, uint32 flags)
    : BCheckBox(frame, name, label, message, resizingMode, flags) {}

SimpleCheckBox::~SimpleCheckBox() = default;

status_t SimpleCheckBox::Invoke(BMessage* message) {
  // The value goes into a copy, so that the model never holds a stale one.
  BMessage copy;
  if (message == nullptr) {
    if (Message() == nullptr) return BCheckBox::Invoke();
    copy = *Message();
    message = &copy;
  }
  message->RemoveName(engine_protocol::kValueField);
  message->AddInt32(engine_protocol::kValueField, Value());
  return BCheckBox::Invoke(message);
}
