// A message: a command code (`what`) and named, typed fields, each holding
// one or more items. Messages travel between loopers through BMessenger and
// BLooper::PostMessage, which deliver a copy; the receiver may answer with
// SendReply().
#pragma once

#include "app/AppDefs.h"
#include "app/Messenger.h"
#include "interface/Point.h"
#include "interface/Rect.h"
#include "kernel/OS.h"
#include "support/TypeConstants.h"

#include <memory>
#include <vector>

class BHandler;
class BString;
class MessageField;
struct entry_ref;

class BMessage {
 public:
  uint32 what;

  BMessage();
  explicit BMessage(uint32 what);
  // Copies `what` and the fields. Delivery and reply state (return address,
  // waiting source, drop information) are not copied.
  BMessage(const BMessage& other);
  BMessage& operator=(const BMessage& other);
  // A waiting source that never got an answer is sent B_NO_REPLY.
  virtual ~BMessage();

  // ---- fields --------------------------------------------------------------
  // Add* appends an item; a field of another type under the same name gives
  // B_BAD_TYPE. Find* leaves the output untouched unless it returns B_OK:
  // B_NAME_NOT_FOUND (no such name), B_BAD_TYPE (other type), B_BAD_INDEX.

  status_t AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
                   bool isFixedSize = true, int32 count = 1);
  status_t AddBool(const char* name, bool value);
  status_t AddInt8(const char* name, int8 value);
  status_t AddInt16(const char* name, int16 value);
  status_t AddInt32(const char* name, int32 value);
  status_t AddInt64(const char* name, int64 value);
  status_t AddFloat(const char* name, float value);
  status_t AddDouble(const char* name, double value);
  status_t AddString(const char* name, const char* string);
  status_t AddString(const char* name, const BString& string);
  status_t AddPoint(const char* name, BPoint point);
  status_t AddRect(const char* name, BRect rect);
  status_t AddMessenger(const char* name, BMessenger messenger);
  status_t AddPointer(const char* name, const void* pointer);
  status_t AddMessage(const char* name, const BMessage* message);
  // Defined by the Storage Kit (it stores the ref as B_REF_TYPE data).
  status_t AddRef(const char* name, const entry_ref* ref);

  // `type` may be B_ANY_TYPE. The data stays owned by the message and valid
  // until the field changes.
  status_t FindData(const char* name, type_code type, const void** data, ssize_t* numBytes) const;
  status_t FindData(const char* name, type_code type, int32 index, const void** data,
                    ssize_t* numBytes) const;
  status_t FindBool(const char* name, bool* value) const;
  status_t FindBool(const char* name, int32 index, bool* value) const;
  status_t FindInt8(const char* name, int8* value) const;
  status_t FindInt8(const char* name, int32 index, int8* value) const;
  status_t FindInt16(const char* name, int16* value) const;
  status_t FindInt16(const char* name, int32 index, int16* value) const;
  status_t FindInt32(const char* name, int32* value) const;
  status_t FindInt32(const char* name, int32 index, int32* value) const;
  status_t FindInt64(const char* name, int64* value) const;
  status_t FindInt64(const char* name, int32 index, int64* value) const;
  status_t FindFloat(const char* name, float* value) const;
  status_t FindFloat(const char* name, int32 index, float* value) const;
  status_t FindDouble(const char* name, double* value) const;
  status_t FindDouble(const char* name, int32 index, double* value) const;
  status_t FindString(const char* name, const char** string) const;
  status_t FindString(const char* name, int32 index, const char** string) const;
  status_t FindString(const char* name, BString* string) const;
  status_t FindString(const char* name, int32 index, BString* string) const;
  status_t FindPoint(const char* name, BPoint* point) const;
  status_t FindPoint(const char* name, int32 index, BPoint* point) const;
  status_t FindRect(const char* name, BRect* rect) const;
  status_t FindRect(const char* name, int32 index, BRect* rect) const;
  status_t FindMessenger(const char* name, BMessenger* messenger) const;
  status_t FindMessenger(const char* name, int32 index, BMessenger* messenger) const;
  status_t FindPointer(const char* name, void** pointer) const;
  status_t FindPointer(const char* name, int32 index, void** pointer) const;
  status_t FindMessage(const char* name, BMessage* message) const;
  status_t FindMessage(const char* name, int32 index, BMessage* message) const;
  // Defined by the Storage Kit.
  status_t FindRef(const char* name, entry_ref* ref) const;
  status_t FindRef(const char* name, int32 index, entry_ref* ref) const;

  // Replace* overwrite an existing item (B_NAME_NOT_FOUND, B_BAD_TYPE and
  // B_BAD_INDEX as for Find*).
  status_t ReplaceData(const char* name, type_code type, const void* data, ssize_t numBytes);
  status_t ReplaceData(const char* name, type_code type, int32 index, const void* data,
                       ssize_t numBytes);
  status_t ReplaceBool(const char* name, bool value);
  status_t ReplaceBool(const char* name, int32 index, bool value);
  status_t ReplaceInt8(const char* name, int8 value);
  status_t ReplaceInt8(const char* name, int32 index, int8 value);
  status_t ReplaceInt16(const char* name, int16 value);
  status_t ReplaceInt16(const char* name, int32 index, int16 value);
  status_t ReplaceInt32(const char* name, int32 value);
  status_t ReplaceInt32(const char* name, int32 index, int32 value);
  status_t ReplaceInt64(const char* name, int64 value);
  status_t ReplaceInt64(const char* name, int32 index, int64 value);
  status_t ReplaceFloat(const char* name, float value);
  status_t ReplaceFloat(const char* name, int32 index, float value);
  status_t ReplaceDouble(const char* name, double value);
  status_t ReplaceDouble(const char* name, int32 index, double value);
  status_t ReplaceString(const char* name, const char* string);
  status_t ReplaceString(const char* name, int32 index, const char* string);
  status_t ReplaceString(const char* name, const BString& string);
  status_t ReplaceString(const char* name, int32 index, const BString& string);
  status_t ReplacePoint(const char* name, BPoint point);
  status_t ReplacePoint(const char* name, int32 index, BPoint point);
  status_t ReplaceRect(const char* name, BRect rect);
  status_t ReplaceRect(const char* name, int32 index, BRect rect);
  status_t ReplaceMessenger(const char* name, BMessenger messenger);
  status_t ReplaceMessenger(const char* name, int32 index, BMessenger messenger);
  status_t ReplacePointer(const char* name, const void* pointer);
  status_t ReplacePointer(const char* name, int32 index, const void* pointer);
  status_t ReplaceMessage(const char* name, const BMessage* message);
  status_t ReplaceMessage(const char* name, int32 index, const BMessage* message);

  bool HasData(const char* name, type_code type, int32 index = 0) const;
  bool HasBool(const char* name, int32 index = 0) const;
  bool HasInt8(const char* name, int32 index = 0) const;
  bool HasInt16(const char* name, int32 index = 0) const;
  bool HasInt32(const char* name, int32 index = 0) const;
  bool HasInt64(const char* name, int32 index = 0) const;
  bool HasFloat(const char* name, int32 index = 0) const;
  bool HasDouble(const char* name, int32 index = 0) const;
  bool HasString(const char* name, int32 index = 0) const;
  bool HasPoint(const char* name, int32 index = 0) const;
  bool HasRect(const char* name, int32 index = 0) const;
  bool HasMessenger(const char* name, int32 index = 0) const;
  bool HasPointer(const char* name, int32 index = 0) const;
  bool HasMessage(const char* name, int32 index = 0) const;
  bool HasRef(const char* name, int32 index = 0) const;

  status_t GetInfo(const char* name, type_code* typeFound, int32* countFound = nullptr) const;
  status_t GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const;
  status_t GetInfo(const char* name, type_code* typeFound, int32* countFound,
                   bool* fixedSize) const;
  // The index-th field of `type` (B_ANY_TYPE: of any type), in the order the
  // fields were added. The name stays valid until the field is removed.
  status_t GetInfo(type_code type, int32 index, const char** nameFound, type_code* typeFound,
                   int32* countFound = nullptr) const;
  status_t GetInfo(type_code type, int32 index, char** nameFound, type_code* typeFound,
                   int32* countFound = nullptr) const;
  int32 CountNames(type_code type = B_ANY_TYPE) const;
  bool IsEmpty() const;

  status_t RemoveName(const char* name);
  status_t RemoveData(const char* name, int32 index = 0);  // the last item takes the field
  status_t MakeEmpty();

  // A private byte form for nesting messages in fields; Unflatten() checks
  // every size and refuses malformed data with B_BAD_DATA.
  ssize_t FlattenedSize() const;
  status_t Flatten(char* buffer, ssize_t size) const;
  status_t Unflatten(const char* flatBuffer, ssize_t size);

  void PrintToStream() const;

  // ---- delivery and replies -----------------------------------------------

  // Answers the message. Without a named reply target the answer goes to
  // be_app_messenger. B_BAD_REPLY: the message was not delivered (or there is
  // nobody to answer); B_DUPLICATE_REPLY: the waiting source got its answer.
  status_t SendReply(uint32 command, BHandler* replyTo = nullptr);
  status_t SendReply(BMessage* reply, BHandler* replyTo = nullptr,
                     bigtime_t timeout = B_INFINITE_TIMEOUT);
  status_t SendReply(BMessage* reply, BMessenger replyTo, bigtime_t timeout = B_INFINITE_TIMEOUT);

  bool WasDelivered() const;
  bool IsSourceWaiting() const;  // a synchronous sender waits and got no answer yet
  bool IsSourceRemote() const;   // always false: every looper lives in this process
  bool IsReply() const;
  const BMessage* Previous() const;  // for a reply: a copy of the message it answers
  BMessenger ReturnAddress() const;

  bool WasDropped() const;
  BPoint DropPoint(BPoint* offset = nullptr) const;

  // For the Interface Kit's drag and drop: marks the message as dropped at
  // `dropPoint` (screen coordinates), with the pointer `offset` inside the
  // dragged image, and makes `returnAddress` (the dragging view, or the reply
  // target the drag named) its ReturnAddress(). The marks survive delivery.
  void MarkDropped(BPoint dropPoint, BPoint offset, const BMessenger& returnAddress);

 private:
  friend class BHandler;
  friend class BLooper;
  friend class BMessenger;

  MessageField* FindField(const char* name) const;
  status_t FindItem(const char* name, type_code type, int32 index, const void** data,
                    ssize_t* size) const;
  status_t AddItem(const char* name, type_code type, const void* data, ssize_t size,
                   bool fixedSize);
  status_t ReplaceItem(const char* name, type_code type, int32 index, const void* data,
                       ssize_t size);
  void CopyFields(const BMessage& other);
  void ClearFields();
  // A copy for the port: fields plus drop marks; the sender fills in the rest.
  BMessage* CopyForDelivery() const;
  // Takes over everything of `other`, its delivery state included.
  void AdoptFrom(BMessage& other);
  void ResetDeliveryState();

  std::vector<MessageField*> fFields;

  // Delivery state, set on the copy that travels through a port.
  int32 fTargetToken;    // the handler the sender named, or a preferred-handler mark
  BMessenger fReplyTo;   // where answers go
  bool fReplyRequested;  // the sender named fReplyTo (or dropped the message)
  bool fSourceWaiting;
  bool fReplied;
  bool fDelivered;
  bool fIsReply;
  bool fDropped;
  BPoint fDropPoint;
  BPoint fDropOffset;
  std::unique_ptr<BMessage> fPrevious;
};
