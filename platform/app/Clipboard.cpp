/*
 * Implements named clipboards that are shared within the process and, for the one called "system",
 * exchanged with the desktop as plain text. Objects with the same name share one Shared record
 * holding the lock, the committed message and a change count. Lock() copies the committed message
 * into a private working copy, Data() and Clear() act on that copy, and Commit() publishes it;
 * Unlock() drops the copy, so uncommitted changes are lost. A desktop bridge is read on the
 * outermost Lock() and written on Commit().
 */
#include "app/Clipboard.h"

#include "app/Message.h"
#include "support/Locker.h"
#include "support/TypeConstants.h"

#include <atomic>
#include <map>
#include <mutex>

struct BClipboard::Shared {
  explicit Shared(const std::string& name) : lock(("clipboard " + name).c_str()) {}

  BLocker lock;
  // Guarded by `lock`.
  BMessage committed{static_cast<uint32>(0)};
  std::atomic<uint32> count{0};  // read without the lock by SystemCount
  std::string desktopText;       // what the desktop held when we last looked or wrote
};

namespace {

constexpr const char kSystemName[] = "system";
constexpr const char kTextType[] = "text/plain";

std::mutex gRegistryLock;
std::mutex gBridgeLock;
BClipboard::DesktopBridge gBridge;

// Clipboards live as long as the process: windows may still use one while
// it ends.
std::map<std::string, std::shared_ptr<BClipboard::Shared>>& Registry() {
  static auto* registry = new std::map<std::string, std::shared_ptr<BClipboard::Shared>>();
  return *registry;
}

// Returns a copy, so the bridge's functions are called after gBridgeLock has been released.
BClipboard::DesktopBridge Bridge() {
  std::lock_guard<std::mutex> lock(gBridgeLock);
  return gBridge;
}

std::string TextOf(const BMessage& data) {
  const void* bytes = nullptr;
  ssize_t size = 0;
  if (data.FindData(kTextType, B_MIME_TYPE, &bytes, &size) != B_OK || size <= 0) return "";
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(size));
}

}  // namespace

// Made during static initialisation. Registry() builds its map on first use, so it is ready for
// this constructor.
BClipboard* be_clipboard = new BClipboard(kSystemName);

void BClipboard::SetDesktopBridge(const DesktopBridge& bridge) {
  std::lock_guard<std::mutex> lock(gBridgeLock);
  gBridge = bridge;
}

BClipboard::BClipboard(const char* name, bool /*transient*/)
    : fName(name != nullptr ? name : kSystemName), fLocalCount(0), fLockDepth(0) {
  std::lock_guard<std::mutex> lock(gRegistryLock);
  // Lookup and creation happen under one lock, so two threads asking for the same new name get the
  // same record.
  std::shared_ptr<Shared>& shared = Registry()[fName];
  if (!shared) shared = std::make_shared<Shared>(fName);
  fShared = shared;
}

BClipboard::~BClipboard() = default;

const char* BClipboard::Name() const { return fName.c_str(); }

// Counted holds over the shared lock: clang cannot follow the count.
bool BClipboard::Lock() NO_THREAD_SAFETY_ANALYSIS {
  if (!fShared->lock.Lock()) return false;
  // Only this object's outermost lock starts a new working copy.
  if (fLockDepth++ > 0) return true;
  if (fName == kSystemName) TakeInDesktop();
  fData = std::make_unique<BMessage>(fShared->committed);
  // Remembers which version the working copy came from; Commit(true) compares against it.
  fLocalCount = fShared->count;
  return true;
}

void BClipboard::TakeInDesktop() {
  DesktopBridge bridge = Bridge();
  std::string text;
  // The caller holds the shared lock. Text equal to desktopText is either already taken in or our
  // own last write, and importing it again would wipe the other data types committed with it.
  if (bridge.read == nullptr || !bridge.read(&text) || text == fShared->desktopText) return;
  // Another program put text there since we last looked.
  fShared->desktopText = text;
  fShared->committed.MakeEmpty();
  fShared->committed.what = 0;
  if (!text.empty()) {
    fShared->committed.AddData(kTextType, B_MIME_TYPE, text.data(),
                               static_cast<ssize_t>(text.size()));
  }
  // Counts as a change even when the new text is empty, which leaves the clipboard empty.
  fShared->count.fetch_add(1);
}

void BClipboard::Unlock() NO_THREAD_SAFETY_ANALYSIS {
  if (!fShared->lock.IsLocked() || fLockDepth == 0) return;
  // The copy is dropped while the lock is still held, and pointers obtained through Data() die
  // with it.
  if (--fLockDepth == 0) fData.reset();
  fShared->lock.Unlock();
}

// The lock may be held through another object of the same name; this one's depth is then 0 and it
// has no working copy.
bool BClipboard::IsLocked() const { return fLockDepth > 0 && fShared->lock.IsLocked(); }

BMessage* BClipboard::Data() const { return IsLocked() && fLockDepth > 0 ? fData.get() : nullptr; }

status_t BClipboard::Clear() {
  if (!IsLocked() || !fData) return B_NOT_ALLOWED;
  fData->MakeEmpty();
  fData->what = 0;
  return B_OK;
}

status_t BClipboard::Commit() { return Commit(false); }

status_t BClipboard::Commit(bool failIfChanged) {
  if (!IsLocked() || !fData) return B_NOT_ALLOWED;
  // Suppose this object locked at count 4 and another of the same name, nested on the same thread,
  // committed and made it 5: Commit(true) then returns B_ERROR, while a plain Commit() overwrites
  // and makes it 6.
  if (failIfChanged && fShared->count != fLocalCount) return B_ERROR;
  fShared->committed = *fData;
  fShared->count.fetch_add(1);
  fLocalCount = fShared->count;
  if (fName == kSystemName) {
    DesktopBridge bridge = Bridge();
    if (bridge.write != nullptr) {
      std::string text = TextOf(*fData);
      // Recorded before writing, so that the next Lock() does not mistake our own text for another
      // program's. Data without plain text writes an empty string.
      fShared->desktopText = text;
      bridge.write(text);
    }
  }
  return B_OK;
}

status_t BClipboard::Revert() {
  if (!IsLocked() || !fData) return B_NOT_ALLOWED;
  *fData = fShared->committed;
  return B_OK;
}

uint32 BClipboard::LocalCount() const { return fLocalCount; }

// Readable without the lock. Text put on the desktop by another program shows up here only after
// some Lock() has taken it in.
uint32 BClipboard::SystemCount() const { return fShared->count; }

bool BClipboard::PutText(const std::string& text) {
  if (be_clipboard == nullptr || !be_clipboard->Lock()) return false;
  be_clipboard->Clear();
  bool put = false;
  if (BMessage* data = be_clipboard->Data()) {
    data->AddData(kTextType, B_MIME_TYPE, text.data(), static_cast<ssize_t>(text.size()));
    put = be_clipboard->Commit() == B_OK;
  }
  be_clipboard->Unlock();
  return put;
}

bool BClipboard::TakeText(std::string* text) {
  text->clear();
  if (be_clipboard == nullptr || !be_clipboard->Lock()) return false;
  const void* bytes = nullptr;
  ssize_t size = 0;
  BMessage* data = be_clipboard->Data();
  const bool found =
      data != nullptr && data->FindData(kTextType, B_MIME_TYPE, &bytes, &size) == B_OK && size > 0;
  // Copied before Unlock(), because `bytes` points into the working copy that Unlock() destroys.
  if (found) text->assign(static_cast<const char*>(bytes), static_cast<size_t>(size));
  be_clipboard->Unlock();
  return found;
}
