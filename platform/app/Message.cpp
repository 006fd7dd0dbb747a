#include "app/Message.h"

#include "app/AppRegistry.h"
#include "app/MessageField.h"
#include "support/String.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

// Plain-value fields: the bytes of the value.
template <typename T>
status_t FindValue(const BMessage& message, const char* name, type_code type, int32 index,
                   T* value) {
  const void* data = nullptr;
  ssize_t size = 0;
  status_t status = message.FindData(name, type, index, &data, &size);
  if (status != B_OK)
    return status;
  if (value == nullptr || size != static_cast<ssize_t>(sizeof(T)))
    return B_BAD_VALUE;
  std::memcpy(value, data, sizeof(T));
  return B_OK;
}

// A messenger travels as its two tokens.
struct MessengerBytes {
  int32 port;
  int32 handler;
};

}  // namespace

BMessage::BMessage() : BMessage(0) {}

BMessage::BMessage(uint32 command)
    : what(command),
      fTargetToken(kPreferredHandlerToken),
      fReplyRequested(false),
      fSourceWaiting(false),
      fReplied(false),
      fDelivered(false),
      fIsReply(false),
      fDropped(false),
      fPrevious(nullptr) {}

BMessage::BMessage(const BMessage& other) : BMessage(other.what) { CopyFields(other); }

BMessage& BMessage::operator=(const BMessage& other) {
  if (this != &other) {
    what = other.what;
    CopyFields(other);
  }
  return *this;
}

BMessage::~BMessage() {
  if (fSourceWaiting && !fReplied) {
    // The synchronous sender would otherwise wait for its whole time-out.
    BMessage noReply(B_NO_REPLY);
    fReplied = true;
    fReplyTo.Deliver(&noReply, BMessenger(), false, false, 0, nullptr);
  }
  ClearFields();
  delete fPrevious;
}

void BMessage::CopyFields(const BMessage& other) {
  ClearFields();
  fFields.reserve(other.fFields.size());
  for (const MessageField* field : other.fFields)
    fFields.push_back(new MessageField(*field));
}

void BMessage::ClearFields() {
  for (MessageField* field : fFields)
    delete field;
  fFields.clear();
}

// ---- generic field access ------------------------------------------------------

MessageField* BMessage::FindField(const char* name) const {
  if (name == nullptr)
    return nullptr;
  for (MessageField* field : fFields) {
    if (field->NameString() == name)
      return field;
  }
  return nullptr;
}

status_t BMessage::AddItem(const char* name, type_code type, const void* data, ssize_t size,
                           bool fixedSize) {
  if (name == nullptr || data == nullptr || size < 0 || type == B_ANY_TYPE)
    return B_BAD_VALUE;
  MessageField* field = FindField(name);
  if (field == nullptr) {
    field = new MessageField(name, type, fixedSize);
    fFields.push_back(field);
  } else if (field->Type() != type) {
    return B_BAD_TYPE;
  } else if (field->IsFixedSize() && field->CountItems() > 0 && field->ItemSize() != size) {
    return B_BAD_VALUE;
  }
  field->AddItem(data, static_cast<size_t>(size));
  return B_OK;
}

status_t BMessage::FindItem(const char* name, type_code type, int32 index, const void** data,
                            ssize_t* size) const {
  if (name == nullptr)
    return B_BAD_VALUE;
  const MessageField* field = FindField(name);
  if (field == nullptr)
    return B_NAME_NOT_FOUND;
  if (type != B_ANY_TYPE && field->Type() != type)
    return B_BAD_TYPE;
  if (index < 0 || index >= field->CountItems())
    return B_BAD_INDEX;
  const std::vector<char>& item = field->ItemAt(index);
  if (data != nullptr)
    *data = item.data();
  if (size != nullptr)
    *size = static_cast<ssize_t>(item.size());
  return B_OK;
}

status_t BMessage::ReplaceItem(const char* name, type_code type, int32 index, const void* data,
                               ssize_t size) {
  if (name == nullptr || data == nullptr || size < 0)
    return B_BAD_VALUE;
  MessageField* field = FindField(name);
  if (field == nullptr)
    return B_NAME_NOT_FOUND;
  if (type != B_ANY_TYPE && field->Type() != type)
    return B_BAD_TYPE;
  if (index < 0 || index >= field->CountItems())
    return B_BAD_INDEX;
  if (field->IsFixedSize() && field->ItemSize() != size && field->CountItems() > 1)
    return B_BAD_VALUE;
  field->ReplaceItem(index, data, static_cast<size_t>(size));
  return B_OK;
}

status_t BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
                           bool isFixedSize, int32 /*count*/) {
  if (numBytes <= 0)
    return B_BAD_VALUE;
  return AddItem(name, type, data, numBytes, isFixedSize);
}

status_t BMessage::FindData(const char* name, type_code type, const void** data,
                            ssize_t* numBytes) const {
  return FindData(name, type, 0, data, numBytes);
}

status_t BMessage::FindData(const char* name, type_code type, int32 index, const void** data,
                            ssize_t* numBytes) const {
  if (data == nullptr)
    return B_BAD_VALUE;
  return FindItem(name, type, index, data, numBytes);
}

status_t BMessage::ReplaceData(const char* name, type_code type, const void* data,
                               ssize_t numBytes) {
  return ReplaceData(name, type, 0, data, numBytes);
}

status_t BMessage::ReplaceData(const char* name, type_code type, int32 index, const void* data,
                               ssize_t numBytes) {
  if (numBytes <= 0)
    return B_BAD_VALUE;
  return ReplaceItem(name, type, index, data, numBytes);
}

bool BMessage::HasData(const char* name, type_code type, int32 index) const {
  return FindItem(name, type, index, nullptr, nullptr) == B_OK;
}

// ---- typed fields -----------------------------------------------------------------

#define COMBRIX_VALUE_FIELD(Name, Type, Code)                                          \
  status_t BMessage::Add##Name(const char* name, Type value) {                         \
    return AddItem(name, Code, &value, sizeof(value), true);                           \
  }                                                                                    \
  status_t BMessage::Find##Name(const char* name, Type* value) const {                 \
    return FindValue(*this, name, Code, 0, value);                                     \
  }                                                                                    \
  status_t BMessage::Find##Name(const char* name, int32 index, Type* value) const {    \
    return FindValue(*this, name, Code, index, value);                                 \
  }                                                                                    \
  status_t BMessage::Replace##Name(const char* name, Type value) {                     \
    return ReplaceItem(name, Code, 0, &value, sizeof(value));                          \
  }                                                                                    \
  status_t BMessage::Replace##Name(const char* name, int32 index, Type value) {        \
    return ReplaceItem(name, Code, index, &value, sizeof(value));                      \
  }                                                                                    \
  bool BMessage::Has##Name(const char* name, int32 index) const {                      \
    return HasData(name, Code, index);                                                 \
  }

COMBRIX_VALUE_FIELD(Bool, bool, B_BOOL_TYPE)
COMBRIX_VALUE_FIELD(Int8, int8, B_INT8_TYPE)
COMBRIX_VALUE_FIELD(Int16, int16, B_INT16_TYPE)
COMBRIX_VALUE_FIELD(Int32, int32, B_INT32_TYPE)
COMBRIX_VALUE_FIELD(Int64, int64, B_INT64_TYPE)
COMBRIX_VALUE_FIELD(Float, float, B_FLOAT_TYPE)
COMBRIX_VALUE_FIELD(Double, double, B_DOUBLE_TYPE)
COMBRIX_VALUE_FIELD(Point, BPoint, B_POINT_TYPE)
COMBRIX_VALUE_FIELD(Rect, BRect, B_RECT_TYPE)

#undef COMBRIX_VALUE_FIELD

status_t BMessage::AddString(const char* name, const char* string) {
  if (string == nullptr)
    return B_BAD_VALUE;
  return AddItem(name, B_STRING_TYPE, string, static_cast<ssize_t>(std::strlen(string) + 1), false);
}

status_t BMessage::AddString(const char* name, const BString& string) {
  return AddString(name, string.String());
}

status_t BMessage::FindString(const char* name, const char** string) const {
  return FindString(name, 0, string);
}

status_t BMessage::FindString(const char* name, int32 index, const char** string) const {
  const void* data = nullptr;
  ssize_t size = 0;
  status_t status = FindItem(name, B_STRING_TYPE, index, &data, &size);
  if (status != B_OK)
    return status;
  if (string == nullptr)
    return B_BAD_VALUE;
  *string = static_cast<const char*>(data);
  return B_OK;
}

status_t BMessage::FindString(const char* name, BString* string) const {
  return FindString(name, 0, string);
}

status_t BMessage::FindString(const char* name, int32 index, BString* string) const {
  const char* text = nullptr;
  status_t status = FindString(name, index, &text);
  if (status != B_OK)
    return status;
  if (string == nullptr)
    return B_BAD_VALUE;
  string->SetTo(text);
  return B_OK;
}

status_t BMessage::ReplaceString(const char* name, const char* string) {
  return ReplaceString(name, 0, string);
}

status_t BMessage::ReplaceString(const char* name, int32 index, const char* string) {
  if (string == nullptr)
    return B_BAD_VALUE;
  return ReplaceItem(name, B_STRING_TYPE, index, string,
                     static_cast<ssize_t>(std::strlen(string) + 1));
}

status_t BMessage::ReplaceString(const char* name, const BString& string) {
  return ReplaceString(name, 0, string.String());
}

status_t BMessage::ReplaceString(const char* name, int32 index, const BString& string) {
  return ReplaceString(name, index, string.String());
}

bool BMessage::HasString(const char* name, int32 index) const {
  return HasData(name, B_STRING_TYPE, index);
}

status_t BMessage::AddMessenger(const char* name, BMessenger messenger) {
  MessengerBytes bytes{messenger.fPortToken, messenger.fHandlerToken};
  return AddItem(name, B_MESSENGER_TYPE, &bytes, sizeof(bytes), true);
}

status_t BMessage::FindMessenger(const char* name, BMessenger* messenger) const {
  return FindMessenger(name, 0, messenger);
}

status_t BMessage::FindMessenger(const char* name, int32 index, BMessenger* messenger) const {
  MessengerBytes bytes{};
  status_t status = FindValue(*this, name, B_MESSENGER_TYPE, index, &bytes);
  if (status == B_OK)
    *messenger = BMessenger(bytes.port, bytes.handler);
  return status;
}

status_t BMessage::ReplaceMessenger(const char* name, BMessenger messenger) {
  return ReplaceMessenger(name, 0, messenger);
}

status_t BMessage::ReplaceMessenger(const char* name, int32 index, BMessenger messenger) {
  MessengerBytes bytes{messenger.fPortToken, messenger.fHandlerToken};
  return ReplaceItem(name, B_MESSENGER_TYPE, index, &bytes, sizeof(bytes));
}

bool BMessage::HasMessenger(const char* name, int32 index) const {
  return HasData(name, B_MESSENGER_TYPE, index);
}

status_t BMessage::AddPointer(const char* name, const void* pointer) {
  return AddItem(name, B_POINTER_TYPE, &pointer, sizeof(pointer), true);
}

status_t BMessage::FindPointer(const char* name, void** pointer) const {
  return FindValue(*this, name, B_POINTER_TYPE, 0, pointer);
}

status_t BMessage::FindPointer(const char* name, int32 index, void** pointer) const {
  return FindValue(*this, name, B_POINTER_TYPE, index, pointer);
}

status_t BMessage::ReplacePointer(const char* name, const void* pointer) {
  return ReplaceItem(name, B_POINTER_TYPE, 0, &pointer, sizeof(pointer));
}

status_t BMessage::ReplacePointer(const char* name, int32 index, const void* pointer) {
  return ReplaceItem(name, B_POINTER_TYPE, index, &pointer, sizeof(pointer));
}

bool BMessage::HasPointer(const char* name, int32 index) const {
  return HasData(name, B_POINTER_TYPE, index);
}

status_t BMessage::AddMessage(const char* name, const BMessage* message) {
  if (message == nullptr)
    return B_BAD_VALUE;
  std::vector<char> flat(static_cast<size_t>(message->FlattenedSize()));
  status_t status = message->Flatten(flat.data(), static_cast<ssize_t>(flat.size()));
  if (status != B_OK)
    return status;
  return AddItem(name, B_MESSAGE_TYPE, flat.data(), static_cast<ssize_t>(flat.size()), false);
}

status_t BMessage::FindMessage(const char* name, BMessage* message) const {
  return FindMessage(name, 0, message);
}

status_t BMessage::FindMessage(const char* name, int32 index, BMessage* message) const {
  const void* data = nullptr;
  ssize_t size = 0;
  status_t status = FindItem(name, B_MESSAGE_TYPE, index, &data, &size);
  if (status != B_OK)
    return status;
  if (message == nullptr)
    return B_BAD_VALUE;
  BMessage found;
  status = found.Unflatten(static_cast<const char*>(data), size);
  if (status == B_OK)
    *message = found;
  return status;
}

status_t BMessage::ReplaceMessage(const char* name, const BMessage* message) {
  return ReplaceMessage(name, 0, message);
}

status_t BMessage::ReplaceMessage(const char* name, int32 index, const BMessage* message) {
  if (message == nullptr)
    return B_BAD_VALUE;
  std::vector<char> flat(static_cast<size_t>(message->FlattenedSize()));
  status_t status = message->Flatten(flat.data(), static_cast<ssize_t>(flat.size()));
  if (status != B_OK)
    return status;
  return ReplaceItem(name, B_MESSAGE_TYPE, index, flat.data(), static_cast<ssize_t>(flat.size()));
}

bool BMessage::HasMessage(const char* name, int32 index) const {
  return HasData(name, B_MESSAGE_TYPE, index);
}

bool BMessage::HasRef(const char* name, int32 index) const {
  return HasData(name, B_REF_TYPE, index);
}

// ---- field information ---------------------------------------------------------------

status_t BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound) const {
  return GetInfo(name, typeFound, countFound, nullptr);
}

status_t BMessage::GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const {
  return GetInfo(name, typeFound, nullptr, fixedSize);
}

status_t BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound,
                           bool* fixedSize) const {
  if (name == nullptr)
    return B_BAD_VALUE;
  const MessageField* field = FindField(name);
  if (field == nullptr)
    return B_NAME_NOT_FOUND;
  if (typeFound != nullptr)
    *typeFound = field->Type();
  if (countFound != nullptr)
    *countFound = field->CountItems();
  if (fixedSize != nullptr)
    *fixedSize = field->IsFixedSize();
  return B_OK;
}

status_t BMessage::GetInfo(type_code type, int32 index, const char** nameFound,
                           type_code* typeFound, int32* countFound) const {
  if (index < 0)
    return B_BAD_INDEX;
  int32 seen = 0;
  bool anyOfType = false;
  for (const MessageField* field : fFields) {
    if (type != B_ANY_TYPE && field->Type() != type)
      continue;
    anyOfType = true;
    if (seen++ != index)
      continue;
    if (nameFound != nullptr)
      *nameFound = field->Name();
    if (typeFound != nullptr)
      *typeFound = field->Type();
    if (countFound != nullptr)
      *countFound = field->CountItems();
    return B_OK;
  }
  return anyOfType ? B_BAD_INDEX : B_BAD_TYPE;
}

status_t BMessage::GetInfo(type_code type, int32 index, char** nameFound, type_code* typeFound,
                           int32* countFound) const {
  const char* name = nullptr;
  status_t status = GetInfo(type, index, &name, typeFound, countFound);
  if (status == B_OK && nameFound != nullptr)
    *nameFound = const_cast<char*>(name);
  return status;
}

int32 BMessage::CountNames(type_code type) const {
  int32 count = 0;
  for (const MessageField* field : fFields) {
    if (type == B_ANY_TYPE || field->Type() == type)
      count++;
  }
  return count;
}

bool BMessage::IsEmpty() const { return fFields.empty(); }

status_t BMessage::RemoveName(const char* name) {
  if (name == nullptr)
    return B_BAD_VALUE;
  for (auto it = fFields.begin(); it != fFields.end(); ++it) {
    if ((*it)->NameString() == name) {
      delete *it;
      fFields.erase(it);
      return B_OK;
    }
  }
  return B_NAME_NOT_FOUND;
}

status_t BMessage::RemoveData(const char* name, int32 index) {
  MessageField* field = FindField(name);
  if (field == nullptr)
    return name == nullptr ? B_BAD_VALUE : B_NAME_NOT_FOUND;
  if (index < 0 || index >= field->CountItems())
    return B_BAD_INDEX;
  field->RemoveItem(index);
  if (field->CountItems() == 0)
    return RemoveName(name);
  return B_OK;
}

status_t BMessage::MakeEmpty() {
  ClearFields();
  return B_OK;
}
