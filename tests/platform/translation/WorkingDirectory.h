// A scope that works in another working directory.
#pragma once

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace pictures {

// Changes the working directory of the whole process while it lives, then restores the previous
// one, so scopes must nest.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& path) : fOld(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~WorkingDirectory() {
    // Without it, a vanished old folder would throw from the destructor.
    std::error_code ignored;
    std::filesystem::current_path(fOld, ignored);
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::filesystem::path fOld;
};

}  // namespace pictures
