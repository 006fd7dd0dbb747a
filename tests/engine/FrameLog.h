// What the daemon did to the fake screen and renderer, one string per frame
// ('L' buffer locked, 'l' refused, 'G' buffer described, 'R' rendered,
// 'U' unlocked, 'S' synced; 'S' closes a frame). SyncScreen can be held
// after a given frame, so a test decides when the daemon draws on.
#pragma once

#include "support/SupportDefs.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

class FrameLog {
 public:
  // Events of the frame in progress.
  void Add(char event);
  // Closes the frame and blocks while the frame count is beyond the hold.
  void Sync();

  int32 Frames() const;
  std::string Frame(int32 index) const;  // "" beyond the recorded frames

  // Waits until at least `count` frames are closed; false after a generous
  // safety timeout.
  bool WaitForFrames(int32 count) const;
  // SyncScreen of frame `count` (counting from 1) and later ones block until
  // the hold moves on; a negative count releases every hold.
  void HoldAfter(int32 count);

 private:
  static constexpr size_t kKeptFrames = 256;

  mutable std::mutex fLock;
  mutable std::condition_variable fChanged;
  std::vector<std::string> fFrames;
  std::string fCurrent;
  int32 fCount = 0;
  int32 fHold = -1;
};
