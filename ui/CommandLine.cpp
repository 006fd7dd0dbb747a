/*
 * Sorts the arguments into one action and a list of files, in a single pass. Of several --help and
 * --version options the last one decides, while an unknown option ends the pass at once. With no
 * option the action stays kRun.
 */
#include "ui/CommandLine.h"

#include <cstring>

CommandLine::CommandLine(int argc, char** argv) {
  if (argc > 0) fArguments.push_back(argv[0]);
  bool options = true;
  for (int i = 1; i < argc; i++) {
    const char* argument = argv[i];
    if (options && std::strcmp(argument, "--") == 0) {
      // Only the first "--" is swallowed; a later one counts as a file.
      options = false;
    } else if (options && argument[0] == '-' && argument[1] != '\0') {
      if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
        fAction = kHelp;
      } else if (std::strcmp(argument, "--version") == 0) {
        fAction = kVersion;
      } else {
        fAction = kBadOption;
        fBadOption = argument;
        return;
      }
    } else {
      // A lone "-" lands here too, as a file.
      fArguments.push_back(argv[i]);
    }
  }
  fArguments.push_back(nullptr);  // as argv ends
}

std::string CommandLine::Usage() {
  return "Usage: Combrix [OPTION]... [FILE]...\n"
         "Runs a Life-like cellular automaton on a hexagonal grid, and opens each FILE\n"
         "as a rule list. When Combrix is running already, the files open there.\n"
         "\n"
         "  -h, --help     show this help and exit\n"
         "      --version  show the version and exit\n"
         "  --             take everything after it as a file\n";
}

std::string CommandLine::Version() { return std::string("Combrix ") + COMBRIX_VERSION + "\n"; }
