// A terminal opened as a file does not become the program's terminal: were
// it to, its hang-up would end the program, and every unsaved list with it.
#include "storage/File.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

TEST(FileTerminal, OpeningOneDoesNotMakeItTheControllingTerminal) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const char* terminal = ptsname(master);
  ASSERT_NE(terminal, nullptr);
  // Only a session leader without a terminal takes one on open: a child
  // that has just made its own session.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setsid() < 0) _exit(2);
    BFile file(terminal, B_READ_ONLY);
    if (file.InitCheck() != B_OK) _exit(3);
    const int tty = open("/dev/tty", O_RDONLY | O_NOCTTY);
    _exit(tty < 0 && errno == ENXIO ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(master);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
