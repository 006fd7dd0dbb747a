// BMessage's byte form and its debugging print-out.
//
// Layout, native byte order: magic, what, field count; then per field its
// type, flags (1 = fixed size), name length, name bytes, item count and, per
// item, its size and bytes. Nothing is padded.
#include "app/Message.h"

#include "app/private/MessageField.h"
#include "app/private/MessageFlatProtocol.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// Appends pieces to a caller's buffer. A piece that doesn't fit is refused whole and leaves fUsed
// where it was, so Flatten() can chain calls with && and stop at the first failure.
class Writer {
 public:
  Writer(char* buffer, ssize_t size) : fBuffer(buffer), fSize(size), fUsed(0) {}
  bool Put(const void* data, size_t size) {
    // Compares with the room left instead of computing fUsed + size, which could overflow. With 10
    // of 12 bytes used, Put32() needs 4, finds 2 and fails.
    if (fBuffer == nullptr || static_cast<size_t>(fSize - fUsed) < size) return false;
    // An empty item has no bytes, and its data() may be null: memcpy's
    // arguments must not be, even for no bytes.
    if (size == 0) return true;
    std::memcpy(fBuffer + fUsed, data, size);
    fUsed += static_cast<ssize_t>(size);
    return true;
  }
  bool Put32(uint32 value) { return Put(&value, sizeof(value)); }

 private:
  char* fBuffer;
  ssize_t fSize;
  ssize_t fUsed;
};

// The counterpart of Writer. Take() returns a pointer into the buffer instead of a copy, so the
// buffer must outlive what is read from it.
class Reader {
 public:
  Reader(const char* buffer, ssize_t size) : fBuffer(buffer), fSize(size), fUsed(0) {}
  const char* Take(size_t size) {
    // Lengths come from the data itself and are held against the bytes left: a claimed 4000 with
    // 20 left gives null, and the position stays put.
    if (fBuffer == nullptr || static_cast<size_t>(fSize - fUsed) < size) return nullptr;
    const char* data = fBuffer + fUsed;
    fUsed += static_cast<ssize_t>(size);
    return data;
  }
  bool Get32(uint32* value) {
    const char* data = Take(sizeof(*value));
    if (data == nullptr) return false;
    // Copied rather than read through a cast pointer: with no padding, a value may sit at any
    // address, for instance just after a 3-byte name.
    std::memcpy(value, data, sizeof(*value));
    return true;
  }
  bool AtEnd() const { return fUsed == fSize; }

 private:
  const char* fBuffer;
  ssize_t fSize;
  ssize_t fUsed;
};

void PrintCode(uint32 code) {
  char text[5];
  for (int i = 0; i < 4; i++) {
    // Takes the highest byte first, so 0x41424344 prints as 'ABCD'. Bytes outside printable ASCII
    // become dots.
    char c = static_cast<char>((code >> (24 - 8 * i)) & 0xff);
    text[i] = (c >= 0x20 && c < 0x7f) ? c : '.';
  }
  text[4] = '\0';
  std::printf("'%s'", text);
}

template <typename T>
T ValueOf(const std::vector<char>& item) {
  T value{};
  // An item of another size than T is not read at all; the zero value is printed in its place.
  if (item.size() == sizeof(T)) std::memcpy(&value, item.data(), sizeof(T));
  return value;
}

void PrintItem(type_code type, const std::vector<char>& item) {
  switch (type) {
    case B_BOOL_TYPE:
      std::printf("bool(%s)", ValueOf<bool>(item) ? "true" : "false");
      break;
    case B_INT8_TYPE:
      std::printf("int8(%d)", ValueOf<int8>(item));
      break;
    case B_INT16_TYPE:
      std::printf("int16(%d)", ValueOf<int16>(item));
      break;
    case B_INT32_TYPE: {
      int32 v = ValueOf<int32>(item);
      std::printf("int32(%" PRId32 " or 0x%" PRIx32 ")", v, static_cast<uint32>(v));
      break;
    }
    case B_INT64_TYPE: {
      int64 v = ValueOf<int64>(item);
      std::printf("int64(%" PRId64 " or 0x%" PRIx64 ")", v, static_cast<uint64>(v));
      break;
    }
    case B_FLOAT_TYPE:
      std::printf("float(%.4f)", ValueOf<float>(item));
      break;
    case B_DOUBLE_TYPE:
      std::printf("double(%.8f)", ValueOf<double>(item));
      break;
    case B_STRING_TYPE:
      // The stored size includes the terminating NUL: "abc" prints three characters and "4 bytes".
      // The empty case is split off because size() - 1 would wrap around at 0.
      std::printf("string(\"%.*s\", %zu bytes)",
                  static_cast<int>(item.empty() ? 0 : item.size() - 1), item.data(), item.size());
      break;
    case B_POINT_TYPE: {
      BPoint p = ValueOf<BPoint>(item);
      std::printf("BPoint(x:%.1f, y:%.1f)", p.x, p.y);
      break;
    }
    case B_RECT_TYPE: {
      BRect r = ValueOf<BRect>(item);
      std::printf("BRect(l:%.1f, t:%.1f, r:%.1f, b:%.1f)", r.left, r.top, r.right, r.bottom);
      break;
    }
    case B_POINTER_TYPE:
      std::printf("pointer(%p)", ValueOf<void*>(item));
      break;
    default:
      // Types without a case of their own, nested messages and messengers among them, show just
      // their code and size.
      PrintCode(type);
      std::printf("(%zu bytes)", item.size());
      break;
  }
}

}  // namespace

ssize_t BMessage::FlattenedSize() const {
  // Must add up exactly what Flatten() writes. One int32 field named "id" takes 12 bytes of
  // header, 16 of field numbers, 2 of name, and 4 + 4 for the item: 38 in all.
  size_t size = 3 * sizeof(uint32);
  for (const MessageField* field : fFields) {
    size += 4 * sizeof(uint32) + field->NameString().size();
    for (int32 i = 0; i < field->CountItems(); i++)
      size += sizeof(uint32) + field->ItemAt(i).size();
  }
  return static_cast<ssize_t>(size);
}

status_t BMessage::Flatten(char* buffer, ssize_t size) const {
  // The buffer may be larger than needed; bytes past FlattenedSize() stay untouched. Pass that
  // size to Unflatten(), not the buffer's capacity, because it refuses trailing bytes.
  if (buffer == nullptr || size < FlattenedSize()) return B_BAD_VALUE;
  Writer out(buffer, size);
  bool ok =
      out.Put32(kFlatMagic) && out.Put32(what) && out.Put32(static_cast<uint32>(fFields.size()));
  for (const MessageField* field : fFields) {
    const std::string& name = field->NameString();
    ok = ok && out.Put32(field->Type()) && out.Put32(field->IsFixedSize() ? 1 : 0) &&
         out.Put32(static_cast<uint32>(name.size())) && out.Put(name.data(), name.size()) &&
         out.Put32(static_cast<uint32>(field->CountItems()));
    for (int32 i = 0; ok && i < field->CountItems(); i++) {
      const std::vector<char>& item = field->ItemAt(i);
      ok = out.Put32(static_cast<uint32>(item.size())) && out.Put(item.data(), item.size());
    }
  }
  return ok ? B_OK : B_BAD_VALUE;
}

// Reads everything into a local message first. On any error return, this message still has its old
// `what` and fields.
status_t BMessage::Unflatten(const char* flatBuffer, ssize_t size) {
  if (flatBuffer == nullptr || size <= 0) return B_BAD_VALUE;
  Reader in(flatBuffer, size);
  uint32 magic = 0;
  uint32 command = 0;
  uint32 fieldCount = 0;
  if (!in.Get32(&magic) || magic != kFlatMagic || !in.Get32(&command) || !in.Get32(&fieldCount))
    return B_BAD_DATA;
  BMessage result(command);
  // Names are checked against a set and each field is built here, not
  // looked up by name per item: a message with many fields stays linear.
  std::unordered_set<std::string> names;
  // The count is not used to reserve memory. Each pass consumes at least 16 bytes, so an
  // exaggerated count ends in B_BAD_DATA once the data runs out.
  for (uint32 f = 0; f < fieldCount; f++) {
    uint32 type = 0;
    uint32 flags = 0;
    uint32 nameLength = 0;
    uint32 itemCount = 0;
    if (!in.Get32(&type) || type == B_ANY_TYPE || !in.Get32(&flags) || flags > 1 ||
        !in.Get32(&nameLength))
      return B_BAD_DATA;
    const char* nameBytes = in.Take(nameLength);
    // The name is handed on as a C string below, which would cut it at an embedded NUL: the set
    // would then hold a different name from the field. A field without items is refused too.
    if (nameBytes == nullptr || !in.Get32(&itemCount) || itemCount == 0 ||
        std::memchr(nameBytes, '\0', nameLength) != nullptr)
      return B_BAD_DATA;
    std::string name(nameBytes, nameLength);
    if (!names.insert(name).second) return B_BAD_DATA;
    auto* field = new MessageField(name.c_str(), type, flags == 1);
    result.fFields.push_back(field);
    for (uint32 i = 0; i < itemCount; i++) {
      uint32 itemSize = 0;
      if (!in.Get32(&itemSize)) return B_BAD_DATA;
      const char* item = in.Take(itemSize);
      // In a fixed-size field each item after the first must match the field's item size: 4 bytes
      // followed by 8 is bad data. The first has nothing to match yet.
      if (item == nullptr || !MessageField::WellFormed(type, item, itemSize) ||
          (field->IsFixedSize() && field->CountItems() > 0 && field->ItemSize() != itemSize))
        return B_BAD_DATA;
      field->AddItem(item, itemSize);
    }
  }
  // The size must be exact; leftover bytes mean the counts and the data disagree.
  if (!in.AtEnd()) return B_BAD_DATA;
  what = result.what;
  CopyFields(result);
  return B_OK;
}

void BMessage::PrintToStream() const {
  std::printf("BMessage(");
  PrintCode(what);
  std::printf(") {\n");
  for (const MessageField* field : fFields) {
    for (int32 i = 0; i < field->CountItems(); i++) {
      // The index appears only when a field has several items.
      if (field->CountItems() > 1)
        std::printf("        %s[%" PRId32 "] = ", field->Name(), i);
      else
        std::printf("        %s = ", field->Name());
      PrintItem(field->Type(), field->ItemAt(i));
      std::printf("\n");
    }
  }
  std::printf("}\n");
}
