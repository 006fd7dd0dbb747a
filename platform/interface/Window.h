// A window: a looper whose thread starts at the first Show(), with a tree
// of views drawn into the window's own framebuffer. The display server
// posts it input and desktop events; the window routes them to its views
// (mouse to the view under it or to the one that captured it, keys to the
// focus view after shortcuts) and calls its hooks. Drawing done while the
// window is locked is handed to the server when the last lock is released.
#pragma once

#include "app/Looper.h"
#include "app/Messenger.h"
#include "interface/InterfaceDefs.h"
#include "interface/Rect.h"

#include <memory>
#include <string>
#include <vector>

class BBitmap;
class BButton;
class BMenuBar;
class BMenuItem;
class BMessage;
class MenuTracker;
class BView;
class ServerWindow;
class ToolTipTracker;
struct WindowShortcut;

class BWindow : public BLooper {
 public:
  BWindow(BRect frame, const char* title, window_type type, uint32 flags,
          uint32 workspace = B_CURRENT_WORKSPACE);
  BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
          uint32 workspace = B_CURRENT_WORKSPACE);
  ~BWindow() override;

  // ---- looper -------------------------------------------------------------------
  // Takes the window off the screen and ends it (see BLooper::Quit).
  void Quit() override;
  void DispatchMessage(BMessage* message, BHandler* handler) override;
  void MessageReceived(BMessage* message) override;

  // ---- hooks --------------------------------------------------------------------
  virtual void WindowActivated(bool active);
  // Minimizes or restores the window; the desktop calls it when the user
  // does either.
  virtual void Minimize(bool minimize);
  virtual void Zoom(BPoint origin, float width, float height);
  void Zoom();
  virtual void WorkspacesChanged(uint32 oldWorkspaces, uint32 newWorkspaces);
  virtual void WorkspaceActivated(int32 workspace, bool active);
  virtual void FrameMoved(BPoint newPosition);
  virtual void FrameResized(float newWidth, float newHeight);
  virtual void MenusBeginning();
  virtual void MenusEnded();

  // ---- visibility ------------------------------------------------------------------
  // Show and Hide nest; a new window is hidden once.
  virtual void Show();
  virtual void Hide();
  bool IsHidden() const;
  bool IsMinimized() const;
  void Activate(bool active = true);
  bool IsActive() const;

  // ---- geometry (content rectangle, screen coordinates) ------------------------------
  BRect Frame() const;
  BRect Bounds() const;
  void MoveBy(float dx, float dy);
  void MoveTo(BPoint where);
  void MoveTo(float x, float y);
  void ResizeBy(float dw, float dh);
  void ResizeTo(float width, float height);  // clamped to the size limits
  void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight);
  void GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight, float* maxHeight) const;
  void SetZoomLimits(float maxWidth, float maxHeight);
  // Kept for the desktop's sake; the content always starts on a word.
  status_t SetWindowAlignment(window_alignment mode, int32 h, int32 hOffset = 0, int32 width = 0,
                              int32 widthOffset = 0, int32 v = 0, int32 vOffset = 0,
                              int32 height = 0, int32 heightOffset = 0);
  status_t GetWindowAlignment(window_alignment* mode = nullptr, int32* h = nullptr,
                              int32* hOffset = nullptr, int32* width = nullptr,
                              int32* widthOffset = nullptr, int32* v = nullptr,
                              int32* vOffset = nullptr, int32* height = nullptr,
                              int32* heightOffset = nullptr) const;
  BPoint ConvertToScreen(BPoint point) const;
  void ConvertToScreen(BPoint* point) const;
  BRect ConvertToScreen(BRect rect) const;
  void ConvertToScreen(BRect* rect) const;
  BPoint ConvertFromScreen(BPoint point) const;
  void ConvertFromScreen(BPoint* point) const;
  BRect ConvertFromScreen(BRect rect) const;
  void ConvertFromScreen(BRect* rect) const;

  // ---- kind ---------------------------------------------------------------------------
  void SetTitle(const char* title);
  const char* Title() const;
  window_look Look() const { return fLook; }
  status_t SetLook(window_look look);
  window_feel Feel() const { return fFeel; }
  status_t SetFeel(window_feel feel);
  uint32 Flags() const { return fFlags; }
  status_t SetFlags(uint32 flags);
  window_type Type() const;
  status_t SetType(window_type type);
  bool IsModal() const;
  bool IsFloating() const;
  // A subset feel applies to the windows added here (normal windows only).
  status_t AddToSubset(BWindow* window);
  status_t RemoveFromSubset(BWindow* window);
  uint32 Workspaces() const;
  void SetWorkspaces(uint32 workspaces);

  // ---- the desktop ----------------------------------------------------------------------
  // Makes this window a dialog of `window` (null: of none): the desktop
  // keeps it above that window and treats the two together.
  void SetTransientFor(BWindow* window);
  // The frame with what the desktop adds around it (title bar, borders);
  // for a window not yet shown, what it will add. Asks the desktop each time.
  BRect DecoratorFrame() const;
  // Moves the window so that its content is centred on `rect`, then keeps
  // its frame on the screen.
  void CenterIn(const BRect& rect);
  // The picture that every window of the program shows on the desktop (in
  // task lists, title bars), from now on; a copy is kept. Null removes it.
  static status_t SetAppIcon(const BBitmap* icon);

  // ---- views ----------------------------------------------------------------------------
  void AddChild(BView* child, BView* before = nullptr);
  bool RemoveChild(BView* child);
  int32 CountChildren() const;
  BView* ChildAt(int32 index) const;
  BView* FindView(const char* name) const;
  BView* FindView(BPoint point) const;  // window coordinates
  BView* CurrentFocus() const { return fFocus; }
  BView* LastMouseMovedView() const { return fMouseView; }

  // ---- keyboard ---------------------------------------------------------------------------
  // A shortcut is the command key (Ctrl) with `key`, plus any of Shift,
  // Option and Control given in `modifiers`. The window owns the message;
  // without a target it goes to the window itself.
  void AddShortcut(uint32 key, uint32 modifiers, BMessage* message);
  void AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target);
  // The message goes by `target`: to a looper's preferred handler, say, in
  // another looper.
  void AddShortcut(uint32 key, uint32 modifiers, BMessage* message, const BMessenger& target);
  void RemoveShortcut(uint32 key, uint32 modifiers);
  bool HasShortcut(uint32 key, uint32 modifiers) const;
  // Command+Escape or F10 opens this bar's first menu; the first bar added to
  // the window is the key menu bar unless another is set.
  void SetKeyMenuBar(BMenuBar* bar);
  BMenuBar* KeyMenuBar() const { return fKeyMenuBar; }
  // Enter invokes the default button unless a button has the focus.
  void SetDefaultButton(BButton* button);
  BButton* DefaultButton() const { return fDefaultButton; }

  // ---- updates ------------------------------------------------------------------------------
  // On the window's thread: redraws what is invalid now instead of later.
  void UpdateIfNeeded();
  bool NeedsUpdate() const;
  void Flush() const;
  void Sync() const;
  void SetPulseRate(bigtime_t rate);
  bigtime_t PulseRate() const { return fPulseRate; }

  // ---- pixels --------------------------------------------------------------------------------
  // A copy of what the window shows: its content as drawn so far, one
  // 0xAARRGGBB word per device pixel, `width` words a row, `height` rows.
  // Safe from any thread; lock the window first if no drawing may be under
  // way meanwhile. B_NO_INIT before the window has a place on the display.
  status_t CopyPixels(std::vector<uint32>* pixels, int32* width, int32* height) const;

 protected:
  void WillUnlock() override;

 private:
  friend class BView;
  friend class WindowPrivate;

  // The window's record in the display server, for the kit's own use.
  ServerWindow* _ServerWindow() const { return fServerWindow.get(); }
  // While menus are open their tracker gets the window's mouse and key
  // messages first (the window owns it); menu items' shortcuts invoke the
  // item. Reached by the kit through WindowPrivate.
  void _SetMenuTracker(MenuTracker* tracker);
  MenuTracker* _MenuTracker() const { return fMenuTracker.get(); }
  // Shows the views' tooltips; sees every message the window dispatches.
  ToolTipTracker* _ToolTips() const { return fToolTips.get(); }
  void _AddMenuShortcut(uint32 key, uint32 modifiers, BMenuItem* item);
  void _RemoveMenuShortcut(BMenuItem* item);
  void Init(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
            uint32 workspace);
  void InstallDefaultShortcuts();
  // Stores the look, feel and flags and tells the server; the window is locked.
  status_t ApplyLook(window_look look, window_feel feel, uint32 flags);
  WindowShortcut* FindShortcut(uint32 key, uint32 modifiers);
  bool HandleShortcut(const char* bytes, uint32 modifiers);
  bool NavigateFocus(bool backwards);
  void SetFocusView(BView* view);
  void ViewDetached(BView* view);
  void PulseViewsChanged(int32 delta);
  void ApplySize(float width, float height);
  void InvalidateWindowRect(BRect rect);
  void DoUpdate();
  void DrawTree(BView* view, BRect windowRect);
  void MoveDragOutline(BMessage* message);
  void DrawDragOutline(BRect windowRect);
  BView* ViewAt(BView* view, BPoint where) const;
  void HandleMouse(BMessage* message);
  void HandleKey(BMessage* message);
  void HandleIdleMarker(BMessage* message);
  void BumpClipStamp() { fClipStamp++; }
  int32 Scale() const { return fScale; }

  std::shared_ptr<ServerWindow> fServerWindow;
  BMessenger fMessenger;
  int32 fScale;
  std::string fTitle;
  window_look fLook;
  window_feel fFeel;
  uint32 fFlags;
  uint32 fWorkspaces;
  BRect fFrame;
  BRect fPreviousFrame;  // before zooming
  float fMinWidth;
  float fMaxWidth;
  float fMinHeight;
  float fMaxHeight;
  float fMaxZoomWidth;
  float fMaxZoomHeight;
  int32 fAlignment[9] = {};
  int32 fShowLevel = 1;
  bool fMinimized = false;
  bool fActive = false;
  bool fStarted = false;

  BView* fTopView;
  BView* fFocus = nullptr;
  BView* fCapture = nullptr;
  bool fCaptureInside = false;
  BView* fMouseView = nullptr;
  BButton* fDefaultButton = nullptr;
  std::vector<WindowShortcut> fShortcuts;
  int32 fPulseViews = 0;
  bigtime_t fPulseRate = 500000;

  BRect fUpdateRect;  // window coordinates; invalid when nothing waits
  bool fUpdatePosted = false;
  bool fUpdateMissed = false;
  bool fInUpdate = false;
  BRect fUpdateArea;   // what the current update redraws
  bool fDrew = false;  // drawn since the last hand-over to the server
  BRect fDragOutline;  // window coordinates; invalid while no drag shows here
  uint64 fClipStamp = 1;
  int64 fDispatched = 0;
  std::unique_ptr<MenuTracker> fMenuTracker;
  std::unique_ptr<ToolTipTracker> fToolTips;
  BMenuBar* fKeyMenuBar = nullptr;
};
