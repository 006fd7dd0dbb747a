// BMessage: the typed accessors (Add*, Find*, Replace* and Has* by type).
#include "app/Message.h"

#include "app/private/FieldBytes.h"
#include "support/String.h"

#include <cstring>
#include <vector>

namespace {

// Plain-value fields: the bytes of the value.
template <typename T>
status_t FindValue(const BMessage& message, const char* name, type_code type, int32 index,
                   T* value) {
  // Looks up one item and copies it out. The caller's value is written only on success, so it
  // keeps its content after an error.
  const FieldBytes found = FieldBytes::Find(message, name, type, index, value);
  if (found.status != B_OK) return found.status;
  // The type code alone doesn't prove the size. An item of 2 bytes must not fill an int32, nor may
  // one of 8 bytes overrun it.
  if (found.size != static_cast<ssize_t>(sizeof(T))) return B_BAD_VALUE;
  std::memcpy(value, found.data, sizeof(T));
  return B_OK;
}

// A nested message is stored in its byte form.
status_t FlattenInto(const BMessage* message, std::vector<char>* flat) {
  if (message == nullptr) return B_BAD_VALUE;
  // Sized exactly, because Unflatten() refuses bytes after the last field.
  flat->resize(static_cast<size_t>(message->FlattenedSize()));
  return message->Flatten(flat->data(), static_cast<ssize_t>(flat->size()));
}

// A messenger travels as its two tokens.
struct MessengerBytes {
  // Two 4-byte integers without padding, 8 bytes in all. Their order is part of the stored form,
  // so AddMessenger(), ReplaceMessenger() and FindMessenger() must agree on it.
  int32 port;
  int32 handler;
};

}  // namespace

// Defines the accessors of one plain-value type: Add, Find and Replace with and without an index,
// and Has. Forms without an index work on item 0. The `true` in Add marks the field as fixed size.
// Type must be a type whose raw bytes can be copied, since FindValue() restores it with memcpy.
#define COMBRIX_VALUE_FIELD(Name, Type, Code)                                       \
  status_t BMessage::Add##Name(const char* name, Type value) {                      \
    return AddItem(name, Code, &value, sizeof(value), true);                        \
  }                                                                                 \
  status_t BMessage::Find##Name(const char* name, Type* value) const {              \
    return FindValue(*this, name, Code, 0, value);                                  \
  }                                                                                 \
  status_t BMessage::Find##Name(const char* name, int32 index, Type* value) const { \
    return FindValue(*this, name, Code, index, value);                              \
  }                                                                                 \
  status_t BMessage::Replace##Name(const char* name, Type value) {                  \
    return ReplaceItem(name, Code, 0, &value, sizeof(value));                       \
  }                                                                                 \
  status_t BMessage::Replace##Name(const char* name, int32 index, Type value) {     \
    return ReplaceItem(name, Code, index, &value, sizeof(value));                   \
  }                                                                                 \
  bool BMessage::Has##Name(const char* name, int32 index) const {                   \
    return HasData(name, Code, index);                                              \
  }

// Each line ties a C++ type to its type code: this one defines AddBool(), FindBool(),
// ReplaceBool() and HasBool(). Points and rectangles are stored as their raw bytes, so the layout
// of BPoint and BRect is part of the flattened form.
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
  // Tested here because strlen() must not be given null.
  if (string == nullptr) return B_BAD_VALUE;
  // The terminator is stored too, which lets FindString() hand out the bytes as a C string: "abc"
  // takes 4 bytes. The field is not fixed size, as strings differ in length.
  return AddItem(name, B_STRING_TYPE, string, static_cast<ssize_t>(std::strlen(string) + 1), false);
}

status_t BMessage::AddString(const char* name, const BString& string) {
  // Goes through the C string, so the text ends at its first NUL.
  return AddString(name, string.String());
}

status_t BMessage::FindString(const char* name, const char** string) const {
  return FindString(name, 0, string);
}

status_t BMessage::FindString(const char* name, int32 index, const char** string) const {
  // The pointer found is passed on as it is, without a copy, and the caller must not free it. The
  // BString form suits text that has to be kept.
  const FieldBytes found = FieldBytes::Find(*this, name, B_STRING_TYPE, index, string);
  if (found.status != B_OK) return found.status;
  *string = static_cast<const char*>(found.data);
  return B_OK;
}

status_t BMessage::FindString(const char* name, BString* string) const {
  return FindString(name, 0, string);
}

status_t BMessage::FindString(const char* name, int32 index, BString* string) const {
  // A local pointer takes the result, so the BString is touched only after the lookup succeeds.
  const char* text = nullptr;
  status_t status = FindString(name, index, &text);
  if (status != B_OK) return status;
  // Comes after the lookup: a missing name is reported as such even when the destination is null.
  if (string == nullptr) return B_BAD_VALUE;
  string->SetTo(text);
  return B_OK;
}

status_t BMessage::ReplaceString(const char* name, const char* string) {
  return ReplaceString(name, 0, string);
}

status_t BMessage::ReplaceString(const char* name, int32 index, const char* string) {
  if (string == nullptr) return B_BAD_VALUE;
  // The length is that of the new string, terminator included, and need not equal the old one:
  // replacing "hi" with "hello" passes 6 bytes where 3 were stored.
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
  // Only the tokens are kept, and nothing here checks that they lead to a target. A messenger read
  // back later may therefore name a looper or handler that has gone; IsValid() on the result
  // tells.
  MessengerBytes bytes{messenger.fPortToken, messenger.fHandlerToken};
  return AddItem(name, B_MESSENGER_TYPE, &bytes, sizeof(bytes), true);
}

status_t BMessage::FindMessenger(const char* name, BMessenger* messenger) const {
  return FindMessenger(name, 0, messenger);
}

status_t BMessage::FindMessenger(const char* name, int32 index, BMessenger* messenger) const {
  MessengerBytes bytes{};
  status_t status = FindValue(*this, name, B_MESSENGER_TYPE, index, &bytes);
  // Built only after a successful lookup; on an error the caller's messenger is unchanged.
  if (status == B_OK) *messenger = BMessenger(bytes.port, bytes.handler);
  return status;
}

status_t BMessage::ReplaceMessenger(const char* name, BMessenger messenger) {
  return ReplaceMessenger(name, 0, messenger);
}

status_t BMessage::ReplaceMessenger(const char* name, int32 index, BMessenger messenger) {
  // The same 8-byte form that AddMessenger() writes, so either call's item can be read by
  // FindMessenger().
  MessengerBytes bytes{messenger.fPortToken, messenger.fHandlerToken};
  return ReplaceItem(name, B_MESSENGER_TYPE, index, &bytes, sizeof(bytes));
}

bool BMessage::HasMessenger(const char* name, int32 index) const {
  return HasData(name, B_MESSENGER_TYPE, index);
}

status_t BMessage::AddPointer(const char* name, const void* pointer) {
  // Takes the address of the parameter, so the pointer's own value is stored and not what it
  // points to. The object stays the caller's to keep alive, and the value means something only
  // within the same process.
  return AddItem(name, B_POINTER_TYPE, &pointer, sizeof(pointer), true);
}

status_t BMessage::FindPointer(const char* name, void** pointer) const {
  // The template's T is void* here, so the size check compares with the size of a pointer.
  return FindValue(*this, name, B_POINTER_TYPE, 0, pointer);
}

status_t BMessage::FindPointer(const char* name, int32 index, void** pointer) const {
  return FindValue(*this, name, B_POINTER_TYPE, index, pointer);
}

status_t BMessage::ReplacePointer(const char* name, const void* pointer) {
  // As in AddPointer(), the extra & makes the pointer value the data.
  return ReplaceItem(name, B_POINTER_TYPE, 0, &pointer, sizeof(pointer));
}

status_t BMessage::ReplacePointer(const char* name, int32 index, const void* pointer) {
  return ReplaceItem(name, B_POINTER_TYPE, index, &pointer, sizeof(pointer));
}

bool BMessage::HasPointer(const char* name, int32 index) const {
  return HasData(name, B_POINTER_TYPE, index);
}

status_t BMessage::AddMessage(const char* name, const BMessage* message) {
  // The nested message is flattened now, so later changes to the original don't reach the stored
  // item. A null message fails here, before a field is touched.
  std::vector<char> flat;
  status_t status = FlattenInto(message, &flat);
  if (status != B_OK) return status;
  // Not fixed size: the byte form grows with the nested message's fields, so two items of one
  // field may differ in length.
  return AddItem(name, B_MESSAGE_TYPE, flat.data(), static_cast<ssize_t>(flat.size()), false);
}

status_t BMessage::FindMessage(const char* name, BMessage* message) const {
  return FindMessage(name, 0, message);
}

status_t BMessage::FindMessage(const char* name, int32 index, BMessage* message) const {
  const FieldBytes found = FieldBytes::Find(*this, name, B_MESSAGE_TYPE, index, message);
  if (found.status != B_OK) return found.status;
  // Unpacked into a local message first. If the stored bytes are not a well-formed message, the
  // caller gets Unflatten()'s error and its own message is unchanged.
  BMessage unflattened;
  status_t status = unflattened.Unflatten(static_cast<const char*>(found.data), found.size);
  if (status == B_OK) *message = unflattened;
  return status;
}

status_t BMessage::ReplaceMessage(const char* name, const BMessage* message) {
  return ReplaceMessage(name, 0, message);
}

status_t BMessage::ReplaceMessage(const char* name, int32 index, const BMessage* message) {
  std::vector<char> flat;
  // Flattening comes before the replacement, so a null message leaves the old item in place.
  status_t status = FlattenInto(message, &flat);
  if (status != B_OK) return status;
  return ReplaceItem(name, B_MESSAGE_TYPE, index, flat.data(), static_cast<ssize_t>(flat.size()));
}

bool BMessage::HasMessage(const char* name, int32 index) const {
  return HasData(name, B_MESSAGE_TYPE, index);
}

bool BMessage::HasRef(const char* name, int32 index) const {
  // Asks only whether an item of this type exists at the index; nothing is read from it.
  return HasData(name, B_REF_TYPE, index);
}
