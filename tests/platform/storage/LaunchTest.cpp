// Single launch across processes: a later start hands its files to the
// running application, a crashed one's socket is replaced, a stranger's
// bytes are refused, and the socket and its folder are the user's alone.
// Also the first start's own command line, turned into refs.
#include "Argv.h"
#include "LaunchTestSupport.h"
#include "StorageTestSupport.h"

#include "app/Message.h"
#include "app/private/LaunchSocket.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>
#include <vector>

namespace {

using ltest::RunningApp;
using ltest::StartHelper;

class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(runtime.Path().empty());
    ASSERT_FALSE(work.Path().empty());
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    // The socket is named after the display too: none here, unless a test
    // names one.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
      const char* value = getenv(name);
      saved.emplace_back(name, value != nullptr ? value : "");
      unsetenv(name);
    }
    socketPath = runtime / ltest::kSocketName;
  }
  void TearDown() override {
    for (const auto& [name, value] : saved)
      if (!value.empty()) setenv(name.c_str(), value.c_str(), 1);
  }
  std::vector<std::pair<std::string, std::string>> saved;

  // Connects to the running application as a later start would, sends
  // `bytes`, ends the message and returns the answer ('\0': none).
  char SendRaw(const std::string& bytes) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
    char answer = '\0';
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
      for (size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // refused before the end
        sent += static_cast<size_t>(n);
      }
      shutdown(fd, SHUT_WR);
      pollfd wait = {fd, POLLIN, 0};
      if (poll(&wait, 1, 10000) == 1 && recv(fd, &answer, 1, 0) != 1) answer = '\0';
    }
    close(fd);
    return answer;
  }

  static std::string Flat(const BMessage& message) {
    std::string bytes(static_cast<size_t>(message.FlattenedSize()), '\0');
    message.Flatten(bytes.data(), static_cast<ssize_t>(bytes.size()));
    return bytes;
  }

  stest::TempDir runtime;
  stest::TempDir work;
  std::string socketPath;
};

TEST_F(LaunchTest, ALaterStartHandsItsFilesToTheRunningOneOnePerMessage) {
  ASSERT_EQ(mkdir((work / "sub").c_str(), 0755), 0);
  stest::WriteFile(work / "one.rules", "%Combrix vers.1.0\n");
  const std::string w = work.Path();
  struct Case {
    std::vector<std::string> arguments;
    std::string log;
    std::string refused;  // named on the helper's stderr
  };
  const std::vector<Case> cases = {
      {{}, "relaunch;", ""},
      {{"one.rules"}, "refs(1) " + w + "/one.rules;", ""},
      // A file that does not exist yet still comes, for its window to say so.
      {{"sub/../one.rules", "sub/new.rules", w + "/sub"},
       "refs(1) " + w + "/one.rules;refs(1) " + w + "/sub/new.rules;refs(1) " + w + "/sub;",
       ""},
      {{"a b.rules", "/no/such/folder/x.rules", "c.rules"},
       "refs(1) " + w + "/a b.rules;refs(1) " + w + "/c.rules;",
       "/no/such/folder/x.rules"},
      // Nothing that can be opened: the running one only comes forward.
      {{"/no/such/folder/x.rules"}, "relaunch;", "/no/such/folder/x.rules"},
  };
  RunningApp running;
  ASSERT_EQ(running.App()->InitCheck(), B_OK);
  std::string expected = "ready;";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    const ltest::Started started = StartHelper(w, c.arguments);
    EXPECT_EQ(started.status, 0) << started.errors;
    if (c.refused.empty())
      EXPECT_EQ(started.errors, "");
    else
      EXPECT_NE(started.errors.find("\"" + c.refused + "\""), std::string::npos) << started.errors;
    running.Sync();
    expected += c.log;
    EXPECT_EQ(running.App()->Log(), expected);
  }
}

TEST_F(LaunchTest, FilesBeyondOneMessagesLimitAllArriveInOrder) {
  // About 300 refs of over 400 bytes each: several messages on the wire.
  std::vector<std::string> names;
  std::string expected = "ready;";
  for (int i = 0; i < 300; i++) {
    names.push_back(std::to_string(i) + "-" + std::string(200, 'r'));
    expected += "refs(1) " + work / names.back() + ";";
  }
  RunningApp running;
  const ltest::Started started = StartHelper(work.Path(), names);
  EXPECT_EQ(started.status, 0) << started.errors;
  running.Sync();
  EXPECT_EQ(running.App()->Log(), expected);
}

TEST_F(LaunchTest, ASocketLeftByACrashIsReplaced) {
  for (const bool asSocket : {true, false}) {
    SCOPED_TRACE(asSocket ? "a socket nobody listens on" : "a plain file");
    if (asSocket) {
      // As a crash leaves it: bound, never unlinked, its process gone.
      const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address = {};
      address.sun_family = AF_UNIX;
      std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
      ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
      close(stale);
    } else {
      stest::WriteFile(socketPath, "left over");
    }
    RunningApp running;
    EXPECT_EQ(running.App()->InitCheck(), B_OK);
    struct stat info;
    ASSERT_EQ(lstat(socketPath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    const ltest::Started started = StartHelper(work.Path(), {"x.rules"});
    EXPECT_EQ(started.status, 0) << started.errors;
    running.Sync();
    EXPECT_EQ(running.App()->Log(), "ready;refs(1) " + work / "x.rules" + ";");
  }
}

TEST_F(LaunchTest, AnythingButASmallMessageOfRefsIsRefusedAndHarmsNothing) {
  RunningApp running;
  BMessage quit(B_QUIT_REQUESTED);
  BMessage refsAndMore(B_REFS_RECEIVED);
  entry_ref ref;
  ASSERT_EQ(get_ref_for_path((work / "a.rules").c_str(), &ref), B_OK);
  refsAndMore.AddRef("refs", &ref);
  refsAndMore.AddString("be:command", "rm");
  BMessage otherName(B_REFS_RECEIVED);
  otherName.AddRef("files", &ref);
  BMessage strings(B_REFS_RECEIVED);
  strings.AddString("refs", (work / "a.rules").c_str());
  BMessage relaunchWithData(B_SILENT_RELAUNCH);
  relaunchWithData.AddRef("refs", &ref);
  // A ref item whose path is relative: it would mean whatever the running
  // one's working directory holds.
  BMessage relative(B_REFS_RECEIVED);
  const int64 numbers[2] = {0, 0};
  std::string item(reinterpret_cast<const char*>(numbers), sizeof(numbers));
  item += std::string("a.rules") + '\0' + "work/a.rules" + '\0';
  relative.AddData("refs", B_REF_TYPE, item.data(), static_cast<ssize_t>(item.size()), false);
  BMessage big(B_REFS_RECEIVED);
  while (big.FlattenedSize() <= 64 * 1024)
    big.AddRef("refs", &ref);
  const std::string valid = Flat(refsAndMore);

  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"nothing", ""},
      {"garbage", std::string(100, '\x5a')},
      {"another message", Flat(quit)},
      {"a field besides refs", valid},
      {"refs under another name", Flat(otherName)},
      {"refs as strings", Flat(strings)},
      {"a relaunch with fields", Flat(relaunchWithData)},
      {"a relative path", Flat(relative)},
      {"cut short", valid.substr(0, valid.size() - 3)},
      {"over the size limit", Flat(big)},
      {"far over it", std::string(1 << 20, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(SendRaw(c.bytes), 'y');
  }
  // Still listening, and nothing of the above came through.
  const ltest::Started started = StartHelper(work.Path(), {"a.rules"});
  EXPECT_EQ(started.status, 0) << started.errors;
  running.Sync();
  EXPECT_EQ(running.App()->Log(), "ready;refs(1) " + work / "a.rules" + ";");
}

TEST_F(LaunchTest, StartsThatStallHoldUpNoOther) {
  RunningApp running;
  // More stalled starts than one served at a time could wait out before a
  // later start gives up.
  std::vector<int> stalled;
  for (int i = 0; i < 5; i++) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    stalled.push_back(fd);
  }
  const ltest::Started started = StartHelper(work.Path(), {"a.rules"});
  EXPECT_EQ(started.status, 0) << started.errors;
  running.Sync();
  EXPECT_EQ(running.App()->Log(), "ready;refs(1) " + work / "a.rules" + ";");
  for (const int fd : stalled)
    close(fd);
}

TEST_F(LaunchTest, OneProgramRunsPerDisplay) {
  setenv("DISPLAY", ":71", 1);
  RunningApp running;
  // Another X session: a first start of its own there.
  setenv("DISPLAY", ":72", 1);
  EXPECT_EQ(StartHelper(work.Path(), {"a.rules"}).status, 3);
  // Another screen of the same session: handed over.
  setenv("DISPLAY", ":71.1", 1);
  const ltest::Started started = StartHelper(work.Path(), {"a.rules"});
  EXPECT_EQ(started.status, 0) << started.errors;
  running.Sync();
  EXPECT_EQ(running.App()->Log(), "ready;refs(1) " + work / "a.rules" + ";");
  unsetenv("DISPLAY");
}

TEST_F(LaunchTest, AnotherUsersStartIsRefusedEvenWhereTheModesWouldLetItIn) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the right to become another user";
  RunningApp running;
  BMessage refs(B_REFS_RECEIVED);
  entry_ref ref;
  ASSERT_EQ(get_ref_for_path((work / "a.rules").c_str(), &ref), B_OK);
  refs.AddRef("refs", &ref);
  const std::string bytes = Flat(refs);
  // As if the folder and the socket had been opened up to everyone.
  ASSERT_EQ(chmod(runtime.Path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(socketPath.c_str(), 0666), 0);
  const pid_t child = fork();
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    _exit(SendRaw(bytes) == 'y' ? 1 : 0);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_EQ(chmod(runtime.Path().c_str(), 0700), 0);
  running.Sync();
  EXPECT_EQ(running.App()->Log(), "ready;");
}

TEST_F(LaunchTest, TheSocketIsTheUsersAloneAndGoesWithTheApplication) {
  {
    RunningApp running;
    struct stat info;
    ASSERT_EQ(lstat(socketPath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_uid, geteuid());
    running.Quit();
    EXPECT_NE(lstat(socketPath.c_str(), &info), 0);
  }
  // Nobody runs now: the helper is the first start itself.
  EXPECT_EQ(StartHelper(work.Path(), {"a.rules"}).status, 3);
}

TEST_F(LaunchTest, WithoutAPrivateRuntimeFolderAFolderOfItsOwnUnderTmp) {
  ASSERT_EQ(chmod(runtime.Path().c_str(), 0755), 0);  // not private: not used
  setenv("TMPDIR", work.Path().c_str(), 1);
  const std::string folder = work / ("combrix-" + std::to_string(geteuid()));
  ::testing::internal::CaptureStderr();
  {
    RunningApp running;
    // The fallback is an ordinary start: nothing is said about it.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    struct stat info;
    ASSERT_EQ(lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, geteuid());
    ASSERT_EQ(lstat((folder + "/" + ltest::kSocketName).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_NE(lstat(socketPath.c_str(), &info), 0);
    unsetenv("XDG_RUNTIME_DIR");
    const ltest::Started started = StartHelper(work.Path(), {});
    EXPECT_EQ(started.status, 0) << started.errors;
  }
  // A folder of that name that others may enter is not used at all.
  ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  ::testing::internal::CaptureStderr();
  {
    RunningApp running;
    const std::string warned = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(running.App()->InitCheck(), B_OK);
    EXPECT_NE(warned.find("not a private folder"), std::string::npos) << warned;
    struct stat info;
    EXPECT_NE(lstat((folder + "/" + ltest::kSocketName).c_str(), &info), 0);
  }
  unsetenv("TMPDIR");
}

TEST(LaunchArguments, TheFirstStartsFilesArriveAsRefsBeforeReadyToRun) {
  stest::TempDir work;
  const std::string w = work.Path();
  struct Case {
    std::vector<std::string> arguments;
    std::string log;
  };
  const std::vector<Case> cases = {
      {{"combrix"}, "ready;"},
      {{"combrix", "one.rules", w + "/two.rules"},
       "refs(1) " + w + "/one.rules;refs(1) " + w + "/two.rules;ready;"},
      {{"combrix", "/no/such/folder/x", "three"}, "refs(1) " + w + "/three;ready;"},
  };
  char* here = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(w.c_str()), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    std::vector<char*> argv = Argv(c.arguments);
    auto* app = new ltest::LaunchApp(B_MULTIPLE_LAUNCH | B_ARGV_AS_REFS);
    app->SetArguments(static_cast<int>(c.arguments.size()), argv.data());
    app->PostMessage(B_QUIT_REQUESTED);
    app->Run();
    EXPECT_EQ(app->Log(), c.log);
    delete app;
  }
  EXPECT_EQ(chdir(here), 0);
  free(here);
}

TEST(LaunchArguments, AFirstStartHasNobodyToHandItsFilesTo) {
  stest::TempDir work;
  std::string program = "combrix";
  std::string file = work / "one.rules";
  char* argv[] = {program.data(), file.data(), nullptr};
  auto* app = new ltest::LaunchApp(B_MULTIPLE_LAUNCH | B_ARGV_AS_REFS);
  EXPECT_EQ(app->HandArgumentsToRunningInstance(2, argv), B_NO_INIT);
  // Nor does it keep them for itself.
  app->PostMessage(B_QUIT_REQUESTED);
  app->Run();
  EXPECT_EQ(app->Log(), "ready;");
  delete app;
}

}  // namespace
