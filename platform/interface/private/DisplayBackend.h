// The narrow interface between the display server and a desktop. One
// implementation talks to SDL2, the other keeps windows without a screen.
// Everything is called on the server thread, except Wake and InjectForTest,
// which any thread may call. Sizes and positions are device pixels.
#pragma once

#include "interface/private/BackendEvent.h"
#include "interface/private/BackendWindowSpec.h"
#include "interface/private/Framebuffer.h"

#include <string>

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;

  virtual const char* Name() const = 0;
  // Connects to the desktop; on failure says why in *error.
  virtual status_t Open(std::string* error) = 0;
  virtual void Close() = 0;

  virtual int32 Scale() = 0;  // device pixels per logical pixel
  virtual IntRect ScreenFrame() = 0;
  virtual int32 CountWorkspaces() = 0;
  virtual int32 CurrentWorkspace() = 0;

  virtual bool CreateWindow(int32 id, const BackendWindowSpec& spec) = 0;
  virtual void DestroyWindow(int32 id) = 0;
  virtual void SetTitle(int32 id, const char* title) = 0;
  virtual void MoveWindow(int32 id, int32 x, int32 y) = 0;
  virtual void ResizeWindow(int32 id, int32 width, int32 height) = 0;
  virtual void SetSizeLimits(int32 id, int32 minWidth, int32 minHeight, int32 maxWidth,
                             int32 maxHeight) = 0;
  virtual void ShowWindow(int32 id, bool show) = 0;
  virtual void MinimizeWindow(int32 id, bool minimize) = 0;
  virtual void ActivateWindow(int32 id) = 0;
  // The window serves `owner` (-1: none): the desktop treats it as that
  // window's dialog and keeps it above it.
  virtual void SetTransientFor(int32 id, int32 owner) = 0;
  // The window's flags changed after it was shown: the desktop hears which
  // of its buttons still apply. (One not yet shown is made again instead.)
  virtual void SetFlags(int32 /*id*/, uint32 /*flags*/) {}
  // What the desktop adds around the window; for one not yet shown, what it
  // will add. All zero where nothing is added or the desktop cannot say.
  virtual BackendFrameExtents FrameExtents(int32 id) = 0;
  // The picture the desktop shows for the window (an empty one: none).
  virtual void SetIcon(int32 id, const BackendIcon& icon) = 0;
  // Copies the framebuffer's `dirty` part towards the screen; the caller
  // holds the framebuffer's mutex, so this should only copy. FinishPresent
  // then shows it, with the mutex released, so that drawing goes on.
  virtual void Present(int32 id, const Framebuffer& fb, const IntRect& dirty) = 0;
  virtual void FinishPresent(int32 /*id*/, const IntRect& /*dirty*/) {}

  // Waits up to `timeout` microseconds (B_INFINITE_TIMEOUT allowed) for the
  // next event; false when none came or Wake was called.
  virtual bool WaitEvent(BackendEvent* event, bigtime_t timeout) = 0;
  virtual void Wake() = 0;
  virtual void Beep() = 0;

  // The desktop's clipboard as text, shared with other programs. Get gives
  // false when the desktop cannot say; text that is not there reads empty.
  virtual void SetClipboardText(const std::string& text) = 0;
  virtual bool GetClipboardText(std::string* text) = 0;

  // Feeds an event in as the desktop would, through the backend's own
  // queue (the SDL backend turns it into an SDL event).
  virtual void InjectForTest(const BackendEvent& event) = 0;
  // Where the desktop lets the program choose: the current workspace, and
  // how many there are. Any thread.
  virtual void SwitchWorkspace(int32 /*workspace*/) {}
  virtual void SetWorkspaceCount(int32 /*count*/) {}
};
