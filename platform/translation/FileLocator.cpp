/*
 * Turns a picture's name into the path of an existing regular file. SearchFolders builds the
 * ordered folder list afresh at each call, unless an override is set, and Locate tries a relative
 * name against whatever list it is handed. The override is the only state kept between calls, and
 * a mutex guards it.
 */
#include "translation/FileLocator.h"

#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <mutex>
#include <optional>

#ifndef COMBRIX_DATA_DIR
#define COMBRIX_DATA_DIR "/usr/local/share/combrix"
#endif

namespace {

std::mutex gOverrideLock;
std::optional<std::vector<std::string>> gOverride;  // guarded by gOverrideLock

// stat follows symbolic links, so a link to a regular file counts, while a folder of the right
// name does not.
bool IsRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ExecutableFolder() {
  char buffer[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length.
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (length <= 0) return std::string();
  std::string path(buffer, static_cast<size_t>(length));
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  // For a program directly in the root, "/prog", the part before the slash is empty, so "/" is
  // given instead.
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

void FileLocator::OverrideSearchFolders(const std::vector<std::string>* folders) {
  std::lock_guard<std::mutex> lock(gOverrideLock);
  if (folders != nullptr) {
    // The list is copied, so the caller's may go away. An empty list still counts as an override:
    // relative names then find nothing.
    gOverride = *folders;
  } else {
    gOverride.reset();
  }
}

std::vector<std::string> FileLocator::SearchFolders() {
  {
    // The inner block lets the lock go before the file system is asked for the usual folders.
    std::lock_guard<std::mutex> lock(gOverrideLock);
    if (gOverride) return *gOverride;
  }
  std::vector<std::string> folders;
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof(buffer)) != nullptr) folders.emplace_back(buffer);
  std::string executable = ExecutableFolder();
  if (!executable.empty()) {
    folders.push_back(executable);
    // An installed program finds its data beside its bin folder, whatever
    // prefix it was installed to.
    const size_t slash = executable.rfind('/');
    // "/opt/app/bin" gives "/opt/app/share/combrix". The root has no parent and is left out.
    if (slash != std::string::npos && executable != "/")
      folders.push_back(executable.substr(0, slash) + "/share/combrix");
  }
  folders.push_back(DataFolder());
  return folders;
}

std::string FileLocator::DataFolder() { return COMBRIX_DATA_DIR; }

std::string FileLocator::Locate(const char* name, const std::vector<std::string>& folders) {
  if (name == nullptr || name[0] == '\0') return std::string();
  // An absolute name never falls back to the folders.
  if (name[0] == '/') return IsRegularFile(name) ? std::string(name) : std::string();
  for (const std::string& folder : folders) {
    // An empty entry would have no last character to look at below.
    if (folder.empty()) continue;
    std::string path = folder.back() == '/' ? folder + name : folder + "/" + name;
    if (IsRegularFile(path)) return path;
  }
  return std::string();
}
