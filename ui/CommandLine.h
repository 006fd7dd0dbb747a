// What the command line asks of the program before it starts: its usage,
// its version, or to run with the files named. Options come before the
// files; "--" ends them, so that a file may start with "-".
#pragma once

#include <string>
#include <vector>

class CommandLine {
 public:
  enum Action { kRun, kHelp, kVersion, kBadOption };

  CommandLine(int argc, char** argv);

  Action What() const { return fAction; }
  // The option not understood, for kBadOption.
  const std::string& BadOption() const { return fBadOption; }
  // The program's name followed by the files, for BApplication.
  int Count() const { return static_cast<int>(fArguments.size()) - 1; }
  char** Arguments() { return fArguments.data(); }

  static std::string Usage();
  static std::string Version();

 private:
  Action fAction = kRun;
  std::string fBadOption;
  std::vector<char*> fArguments;  // ends with a null, as argv does
};
