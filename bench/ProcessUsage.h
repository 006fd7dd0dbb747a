// What the benchmark's whole process uses: CPU time and memory.
#pragma once

#include <sys/resource.h>

#include <fstream>
#include <string>

// User and system time of every thread of the process, in seconds.
inline double ProcessCpuSeconds() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A size from /proc/self/status ("VmRSS", "VmHWM") in megabytes; -1 when
// it is not there.
inline double StatusMegabytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size())) / 1024.0;  // kB
  }
  return -1;
}
