// BApplication's end without asking: termination signals and the desktop's
// loss lead here.
#include "app/AppDefs.h"
#include "app/Application.h"
#include "app/Message.h"
#include "app/private/DisplayHook.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

std::atomic<bool> gEnding{false};
// The pipe's write end, for the signal handler; -1 while nobody watches.
// A lock-free atomic may be read in a signal handler.
std::atomic<int> gSignalWriteEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

// Async-signal-safe: one byte to the pipe, errno kept for the interrupted code.
void NoteSignal(int signal) {
  const int saved = errno;
  const int fd = gSignalWriteEnd.load();
  if (fd >= 0) {
    const unsigned char byte = static_cast<unsigned char>(signal);
    (void)!write(fd, &byte, 1);
  }
  errno = saved;
}

}  // namespace

void BApplication::EndWithoutAsking(const char* why, int32 signal) {
  if (gEnding.exchange(true)) return;
  if (const DisplayHook* hook = display_hook(); hook != nullptr && hook->end != nullptr)
    hook->end();
  BMessage end(B_END_REQUESTED);
  end.AddString("why", why != nullptr ? why : "");
  if (signal != 0) end.AddInt32("signal", signal);
  be_app_messenger.SendMessage(&end);
}

bool BApplication::IsEnding() { return gEnding.load(); }

status_t BApplication::WatchEndSignals() {
  if (fSignalWatcher.joinable()) return B_OK;
  if (pipe2(fSignalPipe, O_CLOEXEC) != 0) return B_ERROR;
  // A full pipe drops the byte rather than block the handler; one is enough.
  fcntl(fSignalPipe[1], F_SETFL, O_NONBLOCK);
  const int readEnd = fSignalPipe[0];
  fSignalWatcher = std::thread([readEnd] {
    pthread_setname_np(pthread_self(), "end signals");
    while (true) {
      unsigned char byte = 0;
      const ssize_t n = read(readEnd, &byte, 1);
      if (n < 0 && errno == EINTR) continue;
      // Zero is the application's own word to stop watching.
      if (n <= 0 || byte == 0) return;
      EndWithoutAsking("signal", byte);
    }
  });
  gSignalWriteEnd.store(fSignalPipe[1]);
  struct sigaction action = {};
  action.sa_handler = NoteSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal : kEndSignals)
    sigaction(signal, &action, nullptr);
  return B_OK;
}

void BApplication::StopWatchingSignals() {
  if (!fSignalWatcher.joinable()) return;
  for (int signal : kEndSignals)
    std::signal(signal, SIG_DFL);
  gSignalWriteEnd.store(-1);
  const unsigned char stop = 0;
  (void)!write(fSignalPipe[1], &stop, 1);
  fSignalWatcher.join();
  close(fSignalPipe[0]);
  close(fSignalPipe[1]);
  fSignalPipe[0] = fSignalPipe[1] = -1;
}
