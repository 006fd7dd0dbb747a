/*
 * Reads, writes and guesses the MIME type of a node. SetTo must accept a node before GetType or
 * SetType will work, since both test fStatus before touching fNode. GetType tries the stored
 * attribute, then the stat mode, then GuessType, and each answer passes through CopyType, which
 * checks it before copying.
 */
#include "storage/NodeInfo.h"

#include "storage/Node.h"
#include "storage/private/ErrnoStatus.h"
#include "storage/private/MagicDatabase.h"
#include "support/TypeConstants.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

constexpr const char* kTypeAttribute = "mime_type";

bool CopyType(const char* type, char* out) {
  // The check also keeps the length below B_MIME_TYPE_LENGTH, so the unbounded copy fits the
  // caller's buffer. On false, out is left as it was.
  if (!BNodeInfo::IsValidType(type)) return false;
  std::strcpy(out, type);
  return true;
}

const char* SpecialNodeType(mode_t mode) {
  if (S_ISDIR(mode)) return "inode/directory";
  if (S_ISLNK(mode)) return "inode/symlink";
  if (S_ISFIFO(mode)) return "inode/fifo";
  if (S_ISSOCK(mode)) return "inode/socket";
  if (S_ISCHR(mode)) return "inode/chardevice";
  if (S_ISBLK(mode)) return "inode/blockdevice";
  return nullptr;
}

}  // namespace

BNodeInfo::BNodeInfo() : fNode(nullptr), fStatus(B_NO_INIT) {}

BNodeInfo::BNodeInfo(BNode* node) : fNode(nullptr), fStatus(B_NO_INIT) { SetTo(node); }

BNodeInfo::~BNodeInfo() = default;

status_t BNodeInfo::SetTo(BNode* node) {
  // Cleared first, so a refused node leaves no pointer to the previous one.
  fNode = nullptr;
  if (node == nullptr || node->InitCheck() != B_OK) return fStatus = B_BAD_VALUE;
  fNode = node;
  return fStatus = B_OK;
}

status_t BNodeInfo::InitCheck() const { return fStatus; }

bool BNodeInfo::IsValidType(const char* type) {
  if (type == nullptr) return false;
  const size_t length = std::strlen(type);
  if (length == 0 || length >= B_MIME_TYPE_LENGTH) return false;
  const char* slash = std::strchr(type, '/');
  // Exactly one slash, with text on both sides: "text/plain" passes, while "text", "/plain",
  // "text/" and "a/b/c" do not.
  if (slash == nullptr || slash == type || slash[1] == '\0' || std::strchr(slash + 1, '/'))
    return false;
  for (const char* c = type; *c != '\0'; c++) {
    const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                       (*c >= '0' && *c <= '9') || std::strchr("/!#$&-^_.+", *c) != nullptr;
    if (!plain) return false;
  }
  return true;
}

status_t BNodeInfo::GetType(char* type) const {
  if (type == nullptr) return B_BAD_VALUE;
  if (fStatus != B_OK) return B_NO_INIT;
  std::string stored;
  if (fNode->ReadAttrString(kTypeAttribute, &stored) == B_OK) {
    // Other programs may have stored the terminating zero too.
    while (!stored.empty() && stored.back() == '\0')
      stored.pop_back();
    // A zero still inside the value would make c_str() end early and pass off a shortened type as
    // the stored one. An unusable value is no error: the search goes on below.
    if (stored.find('\0') == std::string::npos && CopyType(stored.c_str(), type)) return B_OK;
  }
  struct stat st;
  status_t status = fNode->GetStat(&st);
  if (status != B_OK) return status;
  if (const char* special = SpecialNodeType(st.st_mode))
    return CopyType(special, type) ? B_OK : B_ERROR;
  return GuessType(fNode->PathString().c_str(), type);
}

status_t BNodeInfo::SetType(const char* type) {
  if (fStatus != B_OK) return B_NO_INIT;
  if (type == nullptr) {
    status_t status = fNode->RemoveAttr(kTypeAttribute);
    // With no attribute there, the wanted state is already reached.
    return status == B_ENTRY_NOT_FOUND ? B_OK : status;
  }
  if (!IsValidType(type)) return B_BAD_VALUE;
  const ssize_t written =
      fNode->WriteAttr(kTypeAttribute, B_MIME_STRING_TYPE, 0, type, std::strlen(type));
  return written < 0 ? static_cast<status_t>(written) : B_OK;
}

status_t BNodeInfo::GuessType(const char* path, char* type) {
  if (path == nullptr || type == nullptr) return B_BAD_VALUE;
  struct stat st;
  if (stat(path, &st) != 0) return storage_private::StatusForErrno(errno);
  if (const char* special = SpecialNodeType(st.st_mode))
    return CopyType(special, type) ? B_OK : B_ERROR;
  magic_t cookie = MagicDatabase::ThreadHandle();
  if (cookie == nullptr) return B_UNSUPPORTED;
  // libmagic owns the returned string, so it is copied out before the handle is used again.
  const char* found = magic_file(cookie, path);
  if (found == nullptr || !CopyType(found, type)) return B_ERROR;
  return B_OK;
}
