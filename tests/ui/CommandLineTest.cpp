// The program's command line as a shell user meets it: usage and version
// on standard output with status 0, an unknown option on standard error with
// status 2, and none of them starts the program or opens a window. The
// options as read, table by table.
#include "ui/CommandLine.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the program with no display at all: an option must be answered
// before the program needs one.
Outcome RunProgram(const std::vector<std::string>& arguments) {
  char errName[] = "/tmp/combrix-cli-err-XXXXXX";
  const int errFile = mkstemp(errName);
  std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY COMBRIX_DISPLAY=none " + std::string(COMBRIX_PROGRAM);
  for (const std::string& argument : arguments)
    command += " '" + argument + "'";
  command += " 2>" + std::string(errName);
  Outcome outcome;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[512];
  size_t n = 0;
  while (pipe != nullptr && (n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
    outcome.out.append(buffer, n);
  const int status = pipe != nullptr ? pclose(pipe) : -1;
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  while ((n = static_cast<size_t>(read(errFile, buffer, sizeof(buffer)))) > 0 &&
         n <= sizeof(buffer))
    outcome.err.append(buffer, n);
  close(errFile);
  std::remove(errName);
  return outcome;
}

TEST(CommandLineProgram, OptionsAreAnsweredBeforeTheProgramStarts) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char* out;  // the start of standard output
    const char* err;  // the start of standard error
  } cases[] = {
      {{"--help"}, 0, "Usage: Combrix [OPTION]... [FILE]...\n", ""},
      {{"-h", "list.rules"}, 0, "Usage: Combrix", ""},
      {{"--version"}, 0, "Combrix 1.0.0\n", ""},
      {{"--bogus"}, 2, "", "Combrix: unknown option '--bogus'\nTry 'Combrix --help'.\n"},
      {{"-x", "--help"}, 2, "", "Combrix: unknown option '-x'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    const Outcome outcome = RunProgram(c.arguments);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.out.rfind(c.out, 0), 0u) << outcome.out;
    EXPECT_EQ(outcome.err.rfind(c.err, 0), 0u) << outcome.err;
    if (c.err[0] == '\0') {
      EXPECT_EQ(outcome.err, "");
    }
  }
}

TEST(CommandLine, FilesFollowTheOptionsAndDoubleDashEndsThem) {
  const struct {
    std::vector<const char*> argv;
    CommandLine::Action action;
    std::vector<std::string> files;
  } cases[] = {
      {{"Combrix"}, CommandLine::kRun, {}},
      {{"Combrix", "a.rules", "b"}, CommandLine::kRun, {"a.rules", "b"}},
      {{"Combrix", "--", "--help", "-"}, CommandLine::kRun, {"--help", "-"}},
      {{"Combrix", "-", "x"}, CommandLine::kRun, {"-", "x"}},  // "-" is a file's name
      {{"Combrix", "a", "--version"}, CommandLine::kVersion, {"a"}},
      {{"Combrix", "--helpme"}, CommandLine::kBadOption, {}},
  };
  for (const auto& c : cases) {
    std::vector<char*> argv;
    for (const char* a : c.argv)
      argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    CommandLine line(static_cast<int>(c.argv.size()), argv.data());
    EXPECT_EQ(line.What(), c.action) << c.argv.back();
    if (line.What() != CommandLine::kRun) continue;
    ASSERT_EQ(line.Count(), static_cast<int>(c.files.size()) + 1);
    EXPECT_STREQ(line.Arguments()[0], "Combrix");
    for (size_t i = 0; i < c.files.size(); i++)
      EXPECT_EQ(line.Arguments()[i + 1], c.files[i]);
    EXPECT_EQ(line.Arguments()[line.Count()], nullptr);
  }
}

}  // namespace
