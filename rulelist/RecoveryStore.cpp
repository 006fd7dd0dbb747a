/*
 * Writes rule-list documents into a private per-user folder and finds them again. Keep() makes the
 * folder, claims a unique name and saves two header lines and the document over it. List() picks
 * regular files by name, sorts them by time and passes each through Read(), which checks owner,
 * size, both header lines and the document's own header before a list counts as kept. Nothing is
 * held in memory between calls: the folder is the only state.
 */
#include "rulelist/RecoveryStore.h"

#include "rulelist/RuleListView.h"
#include "storage/DocumentSaver.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kFirstLine[] = "%Combrix kept list 1\n";
const char kOriginField[] = "origin ";
const char kPrefix[] = "list-";
const char kSuffix[] = ".kept";
constexpr off_t kLargest = 64 << 20;  // far above any list the program makes

// B_ERROR stands in when errno is 0, so a failure never comes back as B_OK. Call it before
// anything else can change errno.
status_t FromErrno() { return errno != 0 ? -errno : B_ERROR; }

// Every byte that is not printable ASCII, and '%', as %XX: the path stays
// one line without tabs, whatever its name holds.
std::string Encode(const std::string& path) {
  std::string out;
  for (unsigned char c : path) {
    // Space is encoded too: "/a b%" becomes "/a%20b%25". The unsigned char keeps bytes from 0x80
    // up positive, so %02X prints exactly two digits.
    if (c > 0x20 && c < 0x7f && c != '%') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Decode(const std::string& text, std::string* path) {
  path->clear();
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] != '%') {
      *path += text[i];
      continue;
    }
    // Both digits must lie inside the text: "%2F" gives 2 and 15, so byte 47, a slash, while a
    // cut-off "%2" gives -1 and fails the whole decode.
    const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
    const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
    if (high < 0 || low < 0) return false;
    *path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

// Makes the folder and those above it that are missing, each 0700; the last
// must be a real folder of the user's own.
status_t MakeFolder(const std::string& path) {
  // The search starts at 1 to pass over the leading slash: "/home/u/x" makes "/home", "/home/u",
  // then the whole path, when find returns npos.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return FromErrno();
    if (slash == std::string::npos) break;
  }
  struct stat info;
  // lstat does not follow a link, so a symbolic link in the folder's place is refused even when it
  // points to a folder.
  if (lstat(path.c_str(), &info) != 0) return FromErrno();
  if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid()) return B_NOT_ALLOWED;
  if ((info.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) return FromErrno();
  return B_OK;
}

bool IsKeptName(const char* name) {
  const size_t length = std::strlen(name);
  // Strictly longer, so "list-.kept" with nothing between is refused. The length test comes first
  // because the suffix test steps back from the end of the name.
  return length > std::strlen(kPrefix) + std::strlen(kSuffix) &&
         std::strncmp(name, kPrefix, std::strlen(kPrefix)) == 0 &&
         std::strcmp(name + length - std::strlen(kSuffix), kSuffix) == 0;
}

}  // namespace

std::string RecoveryStore::Directory() {
  // Only an absolute XDG_STATE_HOME counts.
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return std::string(state) + "/combrix";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    const passwd* user = getpwuid(geteuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] != '/') return "";
  return std::string(home) + "/.local/state/combrix";
}

status_t RecoveryStore::Keep(const std::string& document, const std::string& origin,
                             std::string* path) {
  const std::string folder = Directory();
  if (folder.empty()) return B_ENTRY_NOT_FOUND;
  if (status_t made = MakeFolder(folder); made != B_OK) return made;
  // The name is claimed first (mode 0600), then the whole file is saved
  // over it, which keeps the mode: a reader finds all or nothing.
  std::string name = folder + "/" + kPrefix + "XXXXXX" + kSuffix;
  // mkostemps replaces the six X's in place, so from here on name is the path of a file that
  // exists.
  const int claim = mkostemps(name.data(), static_cast<int>(std::strlen(kSuffix)), O_CLOEXEC);
  if (claim < 0) return FromErrno();
  close(claim);
  const std::string bytes =
      std::string(kFirstLine) + kOriginField + Encode(origin) + "\n" + document;
  const status_t status = BDocumentSaver::Save(name.c_str(), bytes.data(), bytes.size(), nullptr);
  if (status != B_OK) {
    // The claimed file would otherwise stay behind without a kept list in it.
    unlink(name.c_str());
    return status;
  }
  if (path != nullptr) *path = name;
  return B_OK;
}

status_t RecoveryStore::Read(const std::string& path, Kept* kept) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return FromErrno();
  struct stat info;
  std::string bytes;
  status_t status = B_OK;
  // fstat asks about the opened descriptor, so the checks hold for the very file that is read,
  // even if the path is replaced meanwhile.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() ||
      info.st_size > kLargest) {
    status = B_BAD_DATA;
  } else {
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      // An early end, as when the file shrank after fstat, leaves done short and becomes
      // B_IO_ERROR below.
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    if (done != bytes.size()) status = B_IO_ERROR;
  }
  close(fd);
  if (status != B_OK) return status;
  const size_t first = std::strlen(kFirstLine);
  const size_t originEnd = bytes.find('\n', first);
  // A file shorter than the first line fails the first test; the last one must stay behind it,
  // since compare throws when its start lies past the end.
  if (bytes.compare(0, first, kFirstLine) != 0 || originEnd == std::string::npos ||
      bytes.compare(first, std::strlen(kOriginField), kOriginField) != 0)
    return B_BAD_DATA;
  // The field has matched and holds no newline, so originStart is at most originEnd and the length
  // below cannot wrap; an empty origin gives 0.
  const size_t originStart = first + std::strlen(kOriginField);
  if (!Decode(bytes.substr(originStart, originEnd - originStart), &kept->origin)) return B_BAD_DATA;
  kept->path = path;
  kept->document = bytes.substr(originEnd + 1);
  // Only a document of the program's own is kept.
  const std::string header = std::string(RuleListView::DATA_HEADER) + "\n";
  // kept is already filled in when this test fails, so its contents count only together with B_OK.
  return kept->document.compare(0, header.size(), header) == 0 ? B_OK : B_BAD_DATA;
}

std::vector<RecoveryStore::Kept> RecoveryStore::List() {
  std::vector<Kept> kept;
  const std::string folder = Directory();
  DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
  if (dir == nullptr) return kept;
  std::vector<std::pair<long long, std::string>> found;  // (modified, path)
  while (const dirent* entry = readdir(dir)) {
    if (!IsKeptName(entry->d_name)) continue;
    const std::string path = folder + "/" + entry->d_name;
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
      found.emplace_back(
          static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec, path);
  }
  closedir(dir);
  // Pairs sort by time in nanoseconds first, then by path, so files with equal times still come in
  // a fixed order.
  std::sort(found.begin(), found.end());
  for (const auto& [modified, path] : found) {
    Kept one;
    if (Read(path, &one) == B_OK) kept.push_back(one);
  }
  return kept;
}

void RecoveryStore::Remove(const std::string& path) { unlink(path.c_str()); }
