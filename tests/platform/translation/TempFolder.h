// A fresh folder under /tmp, removed with what it holds when the test ends,
// and a scope that works in another working directory.
#pragma once

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace pictures {

class TempFolder {
 public:
  TempFolder() {
    char name[] = "/tmp/combrix_translation_XXXXXX";
    if (mkdtemp(name) != nullptr) fPath = name;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!fPath.empty()) std::filesystem::remove_all(fPath, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return fPath; }
  std::string File(const std::string& name) const { return fPath + "/" + name; }

 private:
  std::string fPath;
};

class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& path) : fOld(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~WorkingDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(fOld, ignored);
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::filesystem::path fOld;
};

}  // namespace pictures
