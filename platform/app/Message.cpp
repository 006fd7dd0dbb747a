// BMessage: construction and copying, generic field access, field
// information and removal.
#include "app/Message.h"

#include "app/private/AppRegistry.h"
#include "app/private/MessageField.h"

#include <cstring>

BMessage::BMessage() : BMessage(0) {}

// Every constructor in this file ends up here, so a new message starts with no delivery history:
// nobody waits for an answer, and it is addressed to the preferred handler until a sender names
// another.
BMessage::BMessage(uint32 command)
    : what(command),
      fTargetToken(kPreferredHandlerToken),
      fReplyRequested(false),
      fSourceWaiting(false),
      fReplied(false),
      fDelivered(false),
      fIsReply(false),
      fDropped(false) {}

// Delegating first gives the copy fresh delivery state. Since fSourceWaiting is false in it,
// destroying a copy never answers the original's sender.
BMessage::BMessage(const BMessage& other) : BMessage(other.what) { CopyFields(other); }

BMessage& BMessage::operator=(const BMessage& other) {
  // CopyFields() clears the destination before it reads the source, so assigning a message to
  // itself would lose every field. The delivery state is left alone: a message whose sender waits
  // still owes its answer after an assignment.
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
    // Set before delivering, so the message already counts as answered while the reply is on its
    // way. The reply itself has no waiting source, so its own destructor does not come back into
    // this branch.
    fReplied = true;
    fReplyTo.Deliver(&noReply, BMessenger(), false, false, 0, nullptr);
  }
  ClearFields();
}

void BMessage::CopyFields(const BMessage& other) {
  ClearFields();
  fFields.reserve(other.fFields.size());
  // Each message deletes its own fields, so they must be cloned; sharing the pointers would delete
  // them twice.
  for (const MessageField* field : other.fFields)
    fFields.push_back(new MessageField(*field));
}

void BMessage::ClearFields() {
  for (MessageField* field : fFields)
    delete field;
  fFields.clear();
}

// ---- generic field access ------------------------------------------------------

namespace {

// Whether item `index` of `field`, the field found under `name`, may be read
// or replaced as `type`.
status_t CheckItem(const char* name, const MessageField* field, type_code type, int32 index) {
  // FindField() returns null for a null name as well as for an unknown one, so the name is tested
  // first to tell the two errors apart. A wrong type is reported before a bad index.
  if (name == nullptr) return B_BAD_VALUE;
  if (field == nullptr) return B_NAME_NOT_FOUND;
  if (type != B_ANY_TYPE && field->Type() != type) return B_BAD_TYPE;
  if (index < 0 || index >= field->CountItems()) return B_BAD_INDEX;
  return B_OK;
}

}  // namespace

// A linear search by exact name. AddItem() extends the field found here instead of creating a
// second one with that name.
MessageField* BMessage::FindField(const char* name) const {
  if (name == nullptr) return nullptr;
  for (MessageField* field : fFields) {
    if (field->NameString() == name) return field;
  }
  return nullptr;
}

status_t BMessage::AddItem(const char* name, type_code type, const void* data, ssize_t size,
                           bool fixedSize) {
  // All of this is checked before a field is created, so refused data leaves no empty field
  // behind. B_ANY_TYPE is a wildcard for lookups and cannot be the type of stored data.
  if (name == nullptr || data == nullptr || size < 0 || type == B_ANY_TYPE ||
      !MessageField::WellFormed(type, data, size))
    return B_BAD_VALUE;
  MessageField* field = FindField(name);
  if (field == nullptr) {
    // fixedSize counts only here, when the first item creates the field; later calls cannot change
    // it.
    field = new MessageField(name, type, fixedSize);
    fFields.push_back(field);
  } else if (field->Type() != type) {
    return B_BAD_TYPE;
  } else if (field->IsFixedSize() && field->CountItems() > 0 && field->ItemSize() != size) {
    // Items of a fixed-size field must match in size: after a 4-byte item, an 8-byte one is
    // refused.
    return B_BAD_VALUE;
  }
  field->AddItem(data, static_cast<size_t>(size));
  return B_OK;
}

status_t BMessage::FindItem(const char* name, type_code type, int32 index, const void** data,
                            ssize_t* size) const {
  const MessageField* field = FindField(name);
  status_t status = CheckItem(name, field, type, index);
  if (status != B_OK) return status;
  const std::vector<char>& item = field->ItemAt(index);
  // An empty item (one read from another process can be) still gets a
  // pointer, so that callers may copy its no bytes from it.
  static const char kNoBytes = 0;
  // Both outputs are optional; HasData() passes null for each and uses only the status.
  if (data != nullptr) *data = item.empty() ? &kNoBytes : item.data();
  if (size != nullptr) *size = static_cast<ssize_t>(item.size());
  return B_OK;
}

status_t BMessage::ReplaceItem(const char* name, type_code type, int32 index, const void* data,
                               ssize_t size) {
  if (data == nullptr || size < 0) return B_BAD_VALUE;
  MessageField* field = FindField(name);
  status_t status = CheckItem(name, field, type, index);
  if (status != B_OK) return status;
  // A lone item may change its size, as no other item has to match it. With two 4-byte items, an
  // 8-byte replacement is refused.
  if (field->IsFixedSize() && field->ItemSize() != size && field->CountItems() > 1)
    return B_BAD_VALUE;
  // Checked against the field's own type, because `type` may be B_ANY_TYPE.
  if (!MessageField::WellFormed(field->Type(), data, size)) return B_BAD_VALUE;
  field->ReplaceItem(index, data, static_cast<size_t>(size));
  return B_OK;
}

status_t BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
                           bool isFixedSize, int32 /*count*/) {
  // Stricter than AddItem(), which lets a size of 0 through to the WellFormed() check.
  if (numBytes <= 0) return B_BAD_VALUE;
  return AddItem(name, type, data, numBytes, isFixedSize);
}

status_t BMessage::FindData(const char* name, type_code type, const void** data,
                            ssize_t* numBytes) const {
  return FindData(name, type, 0, data, numBytes);
}

status_t BMessage::FindData(const char* name, type_code type, int32 index, const void** data,
                            ssize_t* numBytes) const {
  // FindItem() would accept null here and merely test for the item.
  if (data == nullptr) return B_BAD_VALUE;
  return FindItem(name, type, index, data, numBytes);
}

status_t BMessage::ReplaceData(const char* name, type_code type, const void* data,
                               ssize_t numBytes) {
  return ReplaceData(name, type, 0, data, numBytes);
}

status_t BMessage::ReplaceData(const char* name, type_code type, int32 index, const void* data,
                               ssize_t numBytes) {
  if (numBytes <= 0) return B_BAD_VALUE;
  return ReplaceItem(name, type, index, data, numBytes);
}

bool BMessage::HasData(const char* name, type_code type, int32 index) const {
  return FindItem(name, type, index, nullptr, nullptr) == B_OK;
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
  if (name == nullptr) return B_BAD_VALUE;
  const MessageField* field = FindField(name);
  if (field == nullptr) return B_NAME_NOT_FOUND;
  if (typeFound != nullptr) *typeFound = field->Type();
  if (countFound != nullptr) *countFound = field->CountItems();
  if (fixedSize != nullptr) *fixedSize = field->IsFixedSize();
  return B_OK;
}

status_t BMessage::GetInfo(type_code type, int32 index, const char** nameFound,
                           type_code* typeFound, int32* countFound) const {
  if (index < 0) return B_BAD_INDEX;
  int32 seen = 0;
  bool anyOfType = false;
  for (const MessageField* field : fFields) {
    if (type != B_ANY_TYPE && field->Type() != type) continue;
    anyOfType = true;
    // `seen` counts only fields that pass the type filter. With fields int32, string, int32,
    // asking for int32 at index 1 skips the string and finds the third field; index 2 gives
    // B_BAD_INDEX.
    if (seen++ != index) continue;
    if (nameFound != nullptr) *nameFound = field->Name();
    if (typeFound != nullptr) *typeFound = field->Type();
    if (countFound != nullptr) *countFound = field->CountItems();
    return B_OK;
  }
  // An empty message gives B_BAD_TYPE, even for B_ANY_TYPE.
  return anyOfType ? B_BAD_INDEX : B_BAD_TYPE;
}

status_t BMessage::GetInfo(type_code type, int32 index, char** nameFound, type_code* typeFound,
                           int32* countFound) const {
  // The local keeps *nameFound untouched on failure. The cast changes only the pointer's type; the
  // characters still belong to the message.
  const char* name = nullptr;
  status_t status = GetInfo(type, index, &name, typeFound, countFound);
  if (status == B_OK && nameFound != nullptr) *nameFound = const_cast<char*>(name);
  return status;
}

// For the same type, GetInfo() accepts indexes from 0 to this count minus 1.
int32 BMessage::CountNames(type_code type) const {
  int32 count = 0;
  for (const MessageField* field : fFields) {
    if (type == B_ANY_TYPE || field->Type() == type) count++;
  }
  return count;
}

bool BMessage::IsEmpty() const { return fFields.empty(); }

status_t BMessage::RemoveName(const char* name) {
  if (name == nullptr) return B_BAD_VALUE;
  for (auto it = fFields.begin(); it != fFields.end(); ++it) {
    if ((*it)->NameString() == name) {
      delete *it;
      fFields.erase(it);
      // Returning at once matters: erase() has invalidated the iterator, and `name` may have come
      // from GetInfo() and died with the field.
      return B_OK;
    }
  }
  return B_NAME_NOT_FOUND;
}

status_t BMessage::RemoveData(const char* name, int32 index) {
  MessageField* field = FindField(name);
  if (field == nullptr) return name == nullptr ? B_BAD_VALUE : B_NAME_NOT_FOUND;
  if (index < 0 || index >= field->CountItems()) return B_BAD_INDEX;
  field->RemoveItem(index);
  // A field goes with its last item, so the name is then reported as not found rather than as a
  // field with no items.
  if (field->CountItems() == 0) return RemoveName(name);
  return B_OK;
}

// Only the fields go; `what` and the delivery state stay, so a waiting sender can still be
// answered.
status_t BMessage::MakeEmpty() {
  ClearFields();
  return B_OK;
}
