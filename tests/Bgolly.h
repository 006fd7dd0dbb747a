// bgolly (Debian's golly package) as an independent reader and simulator of
// pattern files, for the tests that compare the program with it. Tests skip
// where it is not installed.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace bgolly {

inline std::string Find() {
  const char* path = getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::string candidate = (dir.empty() ? "." : dir) + "/bgolly";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// Runs `file` (any format bgolly reads, named with `suffix`) `generations`
// on and gives what bgolly wrote as `output` (by its name: .rle or .mc);
// false when bgolly failed.
inline bool Run(const std::string& file, int generations, std::string* result,
                const std::string& suffix = ".rle", const std::string& output = "out.rle") {
  char dir[] = "/tmp/combrix-bgolly-XXXXXX";
  if (mkdtemp(dir) == nullptr) return false;
  const std::string in = std::string(dir) + "/in" + suffix;
  const std::string out = std::string(dir) + "/" + output;
  std::ofstream(in, std::ios::binary) << file;
  // Only the hashing algorithm reads and writes macrocells.
  const bool macrocell = (suffix + output).find(".mc") != std::string::npos;
  const std::string command = Find() + (macrocell ? " -a HashLife" : "") + " -q -q -m " +
                              std::to_string(generations) + " -o " + out + " " + in +
                              " > /dev/null 2>&1";
  const bool ran = std::system(command.c_str()) == 0;
  std::ifstream written(out, std::ios::binary);
  std::stringstream text;
  text << written.rdbuf();
  *result = text.str();
  std::remove(in.c_str());
  std::remove(out.c_str());
  rmdir(dir);
  return ran && !result->empty();
}

}  // namespace bgolly
