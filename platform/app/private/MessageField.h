// One named field of a BMessage: a type and its items, each kept as bytes.
#pragma once

#include "support/SupportDefs.h"
#include "support/TypeConstants.h"

#include <string>
#include <vector>

class MessageField {
 public:
  MessageField(const char* name, type_code type, bool fixedSize)
      : fName(name), fType(type), fFixedSize(fixedSize) {}

  // A string item must end in its NUL, or its readers would run past its end.
  static bool WellFormed(type_code type, const void* data, ssize_t size) {
    return type != B_STRING_TYPE || (size > 0 && static_cast<const char*>(data)[size - 1] == '\0');
  }

  const char* Name() const { return fName.c_str(); }
  const std::string& NameString() const { return fName; }
  type_code Type() const { return fType; }
  bool IsFixedSize() const { return fFixedSize; }
  int32 CountItems() const { return static_cast<int32>(fItems.size()); }
  // Every item of a fixed-size field has the size of the first.
  ssize_t ItemSize() const { return fItems.empty() ? 0 : static_cast<ssize_t>(fItems[0].size()); }

  const std::vector<char>& ItemAt(int32 index) const { return fItems[static_cast<size_t>(index)]; }
  void AddItem(const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    fItems.emplace_back(bytes, bytes + size);
  }
  void ReplaceItem(int32 index, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    fItems[static_cast<size_t>(index)].assign(bytes, bytes + size);
  }
  void RemoveItem(int32 index) { fItems.erase(fItems.begin() + index); }

 private:
  std::string fName;
  type_code fType;
  bool fFixedSize;
  std::vector<std::vector<char>> fItems;
};
