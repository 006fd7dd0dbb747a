// The display's window. It tracks whether it can be seen (not minimized and
// on the current workspace), switches the display's buffer on and off to
// match, and reports each change. Its close box minimizes it.
#pragma once

#include "app/Messenger.h"
#include "display/MinimizingWindow.h"

class LifeWindow;

class Window : public MinimizingWindow {
 public:
  static constexpr const char* kTitle = "life display";

  // Created hidden; `target` receives kScreenShown, kScreenHidden and kSetColor.
  Window(BRect frame, const BMessenger& target, LifeWindow* owner);

  bool QuitRequested() override;
  void WorkspacesChanged(uint32 oldWorkspaces, uint32 newWorkspaces) override;
  void WorkspaceActivated(int32 workspace, bool active) override;
  void Minimize(bool minimize) override;
  void WindowActivated(bool active) override;
  // Files dropped on the display: patterns among them are imported.
  void MessageReceived(BMessage* message) override;

  // Publishes a change of visibility: the buffer follows it and the target
  // hears of it.
  void UpdateVisible();

  // Sends to the target (the engine), waiting for room in its port as long
  // as the display is not being destroyed.
  void Send(BMessage* message);

 private:
  void Notify(uint32 code);

  // Window thread only.
  bool fOnWorkspace;
  bool fMinimized;
  bool fVisible;  // the visibility last published

  BMessenger fTarget;
  LifeWindow* fOwner;
};
