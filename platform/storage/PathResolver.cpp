/*
 * Splits a path into a real directory and a leaf name. Each round of ResolveEntry yields that
 * pair, or starts over with the path's real name or a link's target, or fails without touching the
 * outputs. The root has no leaf, so it comes out as "/" with ".", which JoinPath turns back into
 * "/".
 */
#include "storage/private/PathResolver.h"

#include "storage/StorageDefs.h"
#include "storage/private/ErrnoStatus.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace storage_private {

namespace {

// As many hops as Linux itself follows before ELOOP.
constexpr int kMaxLinkHops = 40;

status_t RealPath(const std::string& path, std::string* out) {
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return StatusForErrno(errno);
  *out = real;
  std::free(real);
  return B_OK;
}

}  // namespace

std::string JoinPath(const std::string& directory, const std::string& leaf) {
  if (leaf == ".") return directory;
  if (directory == "/") return "/" + leaf;
  return directory + "/" + leaf;
}

status_t ResolveEntry(const char* path, bool traverse, std::string* directory, std::string* leaf) {
  if (path == nullptr || path[0] == '\0') return B_BAD_VALUE;
  std::string full = path;
  if (full[0] != '/') {
    char* cwd = getcwd(nullptr, 0);
    if (cwd == nullptr) return StatusForErrno(errno);
    full = std::string(cwd) + "/" + full;
    std::free(cwd);
  }
  for (int hops = 0;; hops++) {
    while (full.size() > 1 && full.back() == '/')
      full.pop_back();
    const size_t slash = full.rfind('/');
    std::string name = full.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
      // The path names a directory through itself: resolve it whole.
      std::string real;
      status_t status = RealPath(full, &real);
      if (status != B_OK) return status;
      if (real == "/") {
        *directory = "/";
        *leaf = ".";
        return B_OK;
      }
      full = real;
      continue;
    }
    if (name.size() >= B_FILE_NAME_LENGTH) return B_NAME_TOO_LONG;
    std::string parent;
    status_t status = RealPath(slash == 0 ? "/" : full.substr(0, slash), &parent);
    if (status != B_OK) return status;
    struct stat st;
    if (stat(parent.c_str(), &st) != 0) return StatusForErrno(errno);
    // realpath also accepts a regular file, so a path such as "/a/file/x" is caught here and not
    // by the call above.
    if (!S_ISDIR(st.st_mode)) return B_NOT_A_DIRECTORY;
    const std::string entry = JoinPath(parent, name);
    // A failed lstat is no error: a leaf that does not exist yet is returned as it stands.
    if (traverse && lstat(entry.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      if (hops >= kMaxLinkHops) return B_LINK_LIMIT;
      char target[PATH_MAX];
      const ssize_t length = readlink(entry.c_str(), target, sizeof target);
      if (length < 0) return StatusForErrno(errno);
      // readlink cuts a long target without saying so, so a full buffer counts as too long.
      if (length == 0 || static_cast<size_t>(length) >= sizeof target) return B_BAD_VALUE;
      std::string link(target, static_cast<size_t>(length));
      // A relative target counts from the link's own directory: "../x" in "/a/b" becomes
      // "/a/b/../x", and the next round resolves the parent to "/a".
      full = link[0] == '/' ? link : JoinPath(parent, link);
      continue;
    }
    *directory = parent;
    *leaf = name;
    return B_OK;
  }
}

}  // namespace storage_private
