// The kernel's own table of objects by id (areas, semaphores), guarded by one
// mutex. Ids are handed out in increasing order from 1 and never reused; once
// they run out, Add refuses. Not part of the platform's interface.
#pragma once

#include "support/SupportDefs.h"

#include <mutex>
#include <unordered_map>
#include <utility>

template <typename T>
class IdTable {
 public:
  // The new id, or -1 when no id is left (the value is then dropped).
  int32 Add(T value) {
    std::lock_guard<std::mutex> guard(fLock);
    if (fNextId == INT32_MAX) return -1;
    const int32 id = fNextId++;
    fEntries.emplace(id, std::move(value));
    return id;
  }

  // Moves the entry out and forgets its id; false for an unknown id.
  bool Remove(int32 id, T* value) {
    std::lock_guard<std::mutex> guard(fLock);
    auto it = fEntries.find(id);
    if (it == fEntries.end()) return false;
    *value = std::move(it->second);
    fEntries.erase(it);
    return true;
  }

  // Calls `use` with the entry while the table is locked; false for an
  // unknown id.
  template <typename Use>
  bool With(int32 id, Use use) const {
    std::lock_guard<std::mutex> guard(fLock);
    auto it = fEntries.find(id);
    if (it == fEntries.end()) return false;
    use(it->second);
    return true;
  }

 private:
  mutable std::mutex fLock;
  std::unordered_map<int32, T> fEntries;
  int32 fNextId = 1;
};
