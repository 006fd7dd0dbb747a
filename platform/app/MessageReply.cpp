// BMessage's delivery state and replies.
#include "app/Message.h"

#include "app/Handler.h"
#include "app/private/AppRegistry.h"

#include <utility>

// A dropped message carries its drop point and return address into the copy. BMessenger::Deliver()
// then replaces the address only if it was given one of its own.
BMessage* BMessage::CopyForDelivery() const {
  BMessage* copy = new BMessage(*this);
  if (fDropped) {
    copy->fDropped = true;
    copy->fDropPoint = fDropPoint;
    copy->fDropOffset = fDropOffset;
    copy->fReplyTo = fReplyTo;
    copy->fReplyRequested = true;
  }
  return copy;
}

void BMessage::ResetDeliveryState() {
  fTargetToken = kPreferredHandlerToken;
  fReplyTo = BMessenger();
  fReplyRequested = false;
  fSourceWaiting = false;
  fReplied = false;
  fDelivered = false;
  fIsReply = false;
  fDropped = false;
  fDropPoint = BPoint();
  fDropOffset = BPoint();
  fPrevious.reset();
}

void BMessage::AdoptFrom(BMessage& other) {
  // Adopting itself would clear the very fields it is about to take.
  if (this == &other) return;
  ResetDeliveryState();
  what = other.what;
  ClearFields();
  // Swapped, not copied: the field pointers change owner, and the other message is left with this
  // one's cleared list.
  fFields.swap(other.fFields);
  fTargetToken = other.fTargetToken;
  fReplyTo = other.fReplyTo;
  fReplyRequested = other.fReplyRequested;
  fSourceWaiting = other.fSourceWaiting;
  fReplied = other.fReplied;
  fDelivered = other.fDelivered;
  fIsReply = other.fIsReply;
  fDropped = other.fDropped;
  fDropPoint = other.fDropPoint;
  fDropOffset = other.fDropOffset;
  fPrevious = std::move(other.fPrevious);
  // The other message no longer speaks for a waiting source.
  other.fSourceWaiting = false;
}

status_t BMessage::SendReply(uint32 command, BHandler* replyTo) {
  BMessage reply(command);
  return SendReply(&reply, replyTo);
}

status_t BMessage::SendReply(BMessage* reply, BHandler* replyTo, bigtime_t timeout) {
  BMessenger messenger;
  if (replyTo != nullptr) messenger.SetTo(replyTo);
  return SendReply(reply, messenger, timeout);
}

status_t BMessage::SendReply(BMessage* reply, BMessenger replyTo, bigtime_t timeout) {
  if (reply == nullptr) return B_BAD_VALUE;
  // A dropped message can be answered without a delivery, because MarkDropped() gave it a return
  // address.
  if (!fDelivered && !fDropped) return B_BAD_REPLY;
  // Only a waiting source is limited to one reply; other messages may be answered repeatedly.
  if (fSourceWaiting && fReplied) return B_DUPLICATE_REPLY;
  if (fReplyTo.fPortToken == 0) return B_BAD_REPLY;
  // Set before the send, so from here on IsSourceWaiting() is false and a further reply is a
  // duplicate, whatever Deliver() returns.
  if (fSourceWaiting) fReplied = true;
  bool named = replyTo.fPortToken != 0;
  // Passing `this` marks the copy as a reply and gives it a copy of this message as its
  // Previous().
  return fReplyTo.Deliver(reply, replyTo, named, false, timeout, this);
}

bool BMessage::WasDelivered() const { return fDelivered; }

bool BMessage::IsSourceWaiting() const { return fSourceWaiting && !fReplied; }

bool BMessage::IsSourceRemote() const { return false; }

bool BMessage::IsReply() const { return fIsReply; }

// The pointer stays owned by this message and ends with it, or earlier on ResetDeliveryState() or
// AdoptFrom().
const BMessage* BMessage::Previous() const { return fPrevious.get(); }

BMessenger BMessage::ReturnAddress() const { return fReplyTo; }

bool BMessage::WasDropped() const { return fDropped; }

BPoint BMessage::DropPoint(BPoint* offset) const {
  if (offset != nullptr) *offset = fDropOffset;
  return fDropPoint;
}

void BMessage::MarkDropped(BPoint dropPoint, BPoint offset, const BMessenger& returnAddress) {
  fDropped = true;
  fDropPoint = dropPoint;
  fDropOffset = offset;
  fReplyTo = returnAddress;
  fReplyRequested = true;
}
