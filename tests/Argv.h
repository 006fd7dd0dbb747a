// A command line as main() and exec take it: pointers to the strings'
// characters, then a null pointer. Valid while the strings live unchanged.
#pragma once

#include <string>
#include <vector>

inline std::vector<char*> Argv(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  return argv;
}
