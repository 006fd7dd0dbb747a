// A fresh folder under /tmp for one test, removed with all it holds when the
// object goes (never reaching into a file system mounted inside it). Built
// on the standard library and POSIX alone, so that every layer's tests can
// use it. Path() is empty when no folder could be made.
#pragma once

#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

class TempFolder {
 public:
  // The folder is /tmp/<prefix>-XXXXXX, its real path kept.
  explicit TempFolder(const std::string& prefix = "combrix-test") {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    char* real = realpath(pattern.c_str(), nullptr);
    fPath = real != nullptr ? real : pattern;
    free(real);
  }
  ~TempFolder() { Remove(); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return fPath; }
  std::string operator/(const std::string& leaf) const { return fPath + "/" + leaf; }

  // Removes the folder now; Path() is empty afterwards.
  void Remove() {
    if (!fPath.empty()) nftw(fPath.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
    fPath.clear();
  }

 private:
  static int RemoveOne(const char* path, const struct stat*, int, struct FTW*) {
    std::remove(path);
    return 0;
  }
  std::string fPath;
};
