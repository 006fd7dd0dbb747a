/*
 * Drives windows from code by building backend events and injecting them into the running display
 * server, then reads back what the server and its backend hold. Window points are turned into
 * device pixels with the server's scale on the way in and on the way out. Input calls return no
 * result, so a caller follows them with WaitForIdle(), which sends a marker event down the same
 * path and waits for its semaphore. Queries about backend state run as jobs through RunAndWait(),
 * and several of them answer only when the backend is the headless one.
 */
#include "testing/DisplayDriver.h"

#include "interface/Window.h"
#include "interface/private/DisplayServer.h"
#include "interface/private/HeadlessBackend.h"
#include "interface/private/PaintState.h"
#include "interface/private/SDLBackend.h"
#include "interface/private/ServerWindow.h"
#include "interface/private/ToolTipTracker.h"
#include "interface/private/ToolTipView.h"
#include "interface/private/WindowPrivate.h"
#include "kernel/OS.h"
#include "translation/PngEncoder.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Asked afresh on each call and not cached; it can be null, which callers test for.
DisplayServer* Server() { return DisplayServer::Running(); }

int32 Scale() {
  DisplayServer* server = Server();
  return server != nullptr ? server->Scale() : 1;
}

// Without a running server the event is silently dropped.
void Inject(BackendEvent e) {
  if (DisplayServer* server = Server()) server->Backend().InjectForTest(e);
}

// The window must already have its server window, whose id addresses the event.
BackendEvent MouseEvent(BackendEvent::Type type, BWindow* window, BPoint where, uint32 buttons,
                        uint32 modifiers) {
  BackendEvent e;
  e.type = type;
  e.window = WindowPrivate::ServerWindowOf(window)->Id();
  float scale = static_cast<float>(Scale());
  // The middle of the device pixels the window point covers.
  e.x = std::round(where.x) * scale + (scale - 1) / 2;
  // At scale 2, a y of 10 covers device pixels 20 and 21 and becomes 20.5; at scale 3 it covers 30
  // to 32 and becomes 31; at scale 1 nothing is added.
  e.y = std::round(where.y) * scale + (scale - 1) / 2;
  e.buttons = buttons;
  e.modifiers = modifiers;
  return e;
}

BackendEvent KeyEvent(BackendEvent::Type type, BWindow* window, const char* bytes, uint32 modifiers,
                      int32 key) {
  BackendEvent e;
  e.type = type;
  e.window = WindowPrivate::ServerWindowOf(window)->Id();
  // Copies at most one byte less than the array holds and leaves the last byte as the event's
  // construction set it. Null leaves the whole array that way.
  if (bytes != nullptr) std::strncpy(e.bytes, bytes, sizeof(e.bytes) - 1);
  e.modifiers = modifiers;
  e.key = key;
  return e;
}

BackendEvent WindowEvent(BackendEvent::Type type, BWindow* window) {
  BackendEvent e;
  e.type = type;
  e.window = WindowPrivate::ServerWindowOf(window)->Id();
  return e;
}

}  // namespace

status_t DisplayDriver::StartHeadless(int32 scale, BRect screen) {
  DisplayServer::Options options;
  options.kind = DisplayServer::kHeadlessBackend;
  options.scale = scale;
  // The scale is raised to at least 1 here, so the conversion to device pixels is not handed 0 or
  // a negative factor.
  options.screen = IntRect::FromRect(screen, std::max<int32>(1, scale));
  return DisplayServer::Start(options, nullptr);
}

void DisplayDriver::MouseDown(BWindow* window, BPoint where, uint32 buttons, int32 clicks,
                              uint32 modifiers) {
  BackendEvent e = MouseEvent(BackendEvent::kMouseDown, window, where, buttons, modifiers);
  // The click count is the caller's to state; earlier presses do not raise it.
  e.clicks = clicks;
  Inject(e);
}

void DisplayDriver::MouseUp(BWindow* window, BPoint where, uint32 buttons, uint32 modifiers) {
  Inject(MouseEvent(BackendEvent::kMouseUp, window, where, buttons, modifiers));
}

void DisplayDriver::MouseMoved(BWindow* window, BPoint where, uint32 buttons, uint32 modifiers) {
  Inject(MouseEvent(BackendEvent::kMouseMoved, window, where, buttons, modifiers));
}

void DisplayDriver::MouseUpOnDesktop(BPoint screen, uint32 buttons, uint32 modifiers) {
  BackendEvent e;
  e.type = BackendEvent::kMouseUp;
  e.window = -1;  // no window: the point is the screen's
  // The same arithmetic as MouseEvent(), which cannot be used here because it takes the event's id
  // from a window.
  float scale = static_cast<float>(Scale());
  e.x = std::round(screen.x) * scale + (scale - 1) / 2;
  e.y = std::round(screen.y) * scale + (scale - 1) / 2;
  e.buttons = buttons;
  e.modifiers = modifiers;
  Inject(e);
}

void DisplayDriver::DropFiles(BWindow* window, BPoint where,
                              const std::vector<std::string>& paths) {
  BackendEvent e = MouseEvent(BackendEvent::kFilesDropped, window, where, 0, 0);
  e.files = paths;
  Inject(e);
}

void DisplayDriver::Click(BWindow* window, BPoint where, uint32 modifiers) {
  // Made before either goes in, as the click may close the window.
  BackendEvent down =
      MouseEvent(BackendEvent::kMouseDown, window, where, B_PRIMARY_MOUSE_BUTTON, modifiers);
  down.clicks = 1;
  // The buttons word tells what is held once the event has happened: the primary button for the
  // press, 0 for the release.
  const BackendEvent up = MouseEvent(BackendEvent::kMouseUp, window, where, 0, modifiers);
  Inject(down);
  Inject(up);
}

void DisplayDriver::Wheel(BWindow* window, float dx, float dy) {
  BackendEvent e = WindowEvent(BackendEvent::kMouseWheel, window);
  // Unlike positions, the wheel amounts go in without the scale.
  e.wheelX = dx;
  e.wheelY = dy;
  Inject(e);
}

void DisplayDriver::KeyDown(BWindow* window, const char* bytes, uint32 modifiers, int32 key) {
  Inject(KeyEvent(BackendEvent::kKeyDown, window, bytes, modifiers, key));
}

void DisplayDriver::KeyUp(BWindow* window, const char* bytes, uint32 modifiers, int32 key) {
  Inject(KeyEvent(BackendEvent::kKeyUp, window, bytes, modifiers, key));
}

// The key code is sent as 0, so the key is told by its bytes alone; KeyDown() and KeyUp() take a
// code as well.
void DisplayDriver::TypeKey(BWindow* window, const char* bytes, uint32 modifiers) {
  // Both events are made before either goes in: the key press may close
  // the window (an alert answered with Enter) before the release is sent.
  const BackendEvent down = KeyEvent(BackendEvent::kKeyDown, window, bytes, modifiers, 0);
  const BackendEvent up = KeyEvent(BackendEvent::kKeyUp, window, bytes, modifiers, 0);
  Inject(down);
  Inject(up);
}

void DisplayDriver::CloseBox(BWindow* window) {
  Inject(WindowEvent(BackendEvent::kCloseRequested, window));
}

void DisplayDriver::Minimize(BWindow* window, bool minimize) {
  Inject(WindowEvent(minimize ? BackendEvent::kMinimized : BackendEvent::kRestored, window));
}

void DisplayDriver::Activate(BWindow* window) {
  Inject(WindowEvent(BackendEvent::kFocusGained, window));
}

void DisplayDriver::Resize(BWindow* window, float width, float height) {
  BackendEvent e = WindowEvent(BackendEvent::kResized, window);
  // A width here is the distance between the first and last pixel, hence the + 1: 99 means 100
  // pixels, or 200 device pixels at scale 2. Rounding comes before scaling, so the result stays a
  // whole multiple of the scale.
  e.width = static_cast<int32>(std::lround(width + 1)) * Scale();
  e.height = static_cast<int32>(std::lround(height + 1)) * Scale();
  Inject(e);
}

void DisplayDriver::Move(BWindow* window, BPoint leftTop) {
  BackendEvent e = WindowEvent(BackendEvent::kMoved, window);
  // A corner, not a pointer position, so the half-pixel centring of MouseEvent() is left out: 10
  // at scale 2 gives 20.
  e.x = std::round(leftTop.x) * static_cast<float>(Scale());
  e.y = std::round(leftTop.y) * static_cast<float>(Scale());
  Inject(e);
}

void DisplayDriver::Maximize(BWindow* window) {
  Inject(WindowEvent(BackendEvent::kZoomRequested, window));
}

void DisplayDriver::SwitchWorkspace(int32 workspace) {
  // A direct call on the backend, made on the caller's thread, not an injected event.
  if (DisplayServer* server = Server()) server->Backend().SwitchWorkspace(workspace);
}

void DisplayDriver::SetWorkspaceCount(int32 count) {
  if (DisplayServer* server = Server()) server->Backend().SetWorkspaceCount(count);
}

bool DisplayDriver::WaitForIdle(BWindow* window, bigtime_t timeout) {
  DisplayServer* server = Server();
  if (server == nullptr || window == nullptr) return false;
  // Starts at 0, so the wait below succeeds only after the semaphore has been released for the
  // marker.
  sem_id sem = create_sem(0, "idle marker");
  if (sem < 0) return false;
  BackendEvent e = WindowEvent(BackendEvent::kSync, window);
  // The cookie carries the semaphore's number itself, widened to pointer size, not an address. A
  // marker handled after the timeout therefore holds no pointer into this call's stack.
  e.cookie = reinterpret_cast<void*>(static_cast<intptr_t>(sem));
  server->Backend().InjectForTest(e);
  status_t status = acquire_sem_etc(sem, 1, B_RELATIVE_TIMEOUT, timeout);
  // Reached after success and timeout alike, so the semaphore does not leak.
  delete_sem(sem);
  return status == B_OK;
}

void DisplayDriver::WaitForPresent(BWindow* window) {
  if (DisplayServer* server = Server()) {
    // Flushed first, so that drawing still waiting on the window's side is handed over before the
    // server is told to present.
    window->Flush();
    server->PresentNow(WindowPrivate::ServerWindowOf(window)->Id());
  }
}

rgb_color DisplayDriver::PixelAt(BWindow* window, BPoint where) {
  Framebuffer& fb = WindowPrivate::ServerWindowOf(window)->Buffer();
  int32 scale = Scale();
  // Held while the pixel is read, to keep out others that take the buffer's mutex.
  std::lock_guard<std::mutex> lock(fb.Mutex());
  // Reads the top left device pixel of the block the point covers: (5, 7) at scale 2 reads (10,
  // 14).
  uint32 p = fb.Pixel(static_cast<int32>(std::lround(where.x)) * scale,
                      static_cast<int32>(std::lround(where.y)) * scale);
  return PaintState::Unpack(p);
}

bool DisplayDriver::CopyPixels(BWindow* window, std::vector<uint32>* pixels, int32* width,
                               int32* height) {
  if (window == nullptr || pixels == nullptr) return false;
  Framebuffer& fb = WindowPrivate::ServerWindowOf(window)->Buffer();
  std::lock_guard<std::mutex> lock(fb.Mutex());
  // The width is widened before multiplying, so the product is not worked out in 32 bits. Rows are
  // taken as lying end to end without padding. The lock covers the size as well, so it fits the
  // copied pixels.
  pixels->assign(fb.Bits(), fb.Bits() + static_cast<size_t>(fb.Width()) * fb.Height());
  if (width != nullptr) *width = fb.Width();
  if (height != nullptr) *height = fb.Height();
  return true;
}

status_t DisplayDriver::WritePNG(BWindow* window, const char* path) {
  std::vector<uint32> pixels;
  int32 w = 0;
  int32 h = 0;
  // Works from a copy, so the buffer's lock is no longer held while the file is encoded and
  // written.
  if (!CopyPixels(window, &pixels, &w, &h)) return B_BAD_VALUE;
  return PngEncoder::WriteFile(path, pixels.data(), w, h);
}

int64 DisplayDriver::PresentCount(BWindow* window) {
  return WindowPrivate::ServerWindowOf(window)->presents.load();
}

int64 DisplayDriver::BeepCount() {
  DisplayServer* server = Server();
  if (server == nullptr) return 0;
  server->RunAndWait([] {});  // bells asked for before now have rung
  auto* headless = dynamic_cast<HeadlessBackend*>(&server->Backend());
  // A 0 can mean that no bell rang or that the backend is not headless.
  return headless != nullptr ? headless->BeepCount() : 0;
}

bool DisplayDriver::ScreenPixelAt(BWindow* window, BPoint where, rgb_color* color) {
  DisplayServer* server = Server();
  if (server == nullptr) return false;
  auto* headless = dynamic_cast<HeadlessBackend*>(&server->Backend());
  if (headless == nullptr) return false;
  int32 scale = Scale();
  uint32 p = 0;
  // Asks the backend's screen, where PixelAt() reads the window's own buffer; the point is still
  // given relative to the window.
  if (!headless->ScreenPixel(WindowPrivate::ServerWindowOf(window)->Id(),
                             static_cast<int32>(std::lround(where.x)) * scale,
                             static_cast<int32>(std::lround(where.y)) * scale, &p)) {
    // On failure *color keeps its old value.
    return false;
  }
  *color = PaintState::Unpack(p);
  return true;
}

std::string DisplayDriver::DesktopClipboard() {
  std::string text;
  // Without a server the result is an empty string, which looks the same as an empty clipboard.
  if (DisplayServer* server = Server()) server->GetClipboardText(&text);
  return text;
}

void DisplayDriver::SetDesktopClipboard(const std::string& text) {
  if (DisplayServer* server = Server()) server->SetClipboardText(text);
}

void DisplayDriver::SetWindowStartedHook(void (*hook)(BWindow* window)) {
  WindowPrivate::SetStartedHook(hook);
}

bool DisplayDriver::IsOnScreen(BWindow* window) {
  DisplayServer* server = Server();
  if (server == nullptr) return false;
  auto* headless = dynamic_cast<HeadlessBackend*>(&server->Backend());
  if (headless == nullptr) return false;
  int32 id = WindowPrivate::ServerWindowOf(window)->Id();
  // The job holds its own reference to the result, so the storage lives as long as either side
  // needs it. If the job does not run, the answer stays false.
  auto shown = std::make_shared<std::atomic<bool>>(false);
  server->RunAndWait([headless, id, shown] { shown->store(headless->IsOnScreen(id)); });
  return shown->load();
}

void DisplayDriver::SetFrameExtents(float left, float top, float right, float bottom) {
  DisplayServer* server = Server();
  auto* headless = server != nullptr ? dynamic_cast<HeadlessBackend*>(&server->Backend()) : nullptr;
  if (headless == nullptr) return;
  const int32 scale = Scale();
  // Rounds first, then scales: 4.6 at scale 2 becomes 10. These are thicknesses, so they get no +
  // 1 as in Resize().
  auto device = [scale](float v) { return static_cast<int32>(std::lround(v)) * scale; };
  BackendFrameExtents extents{device(left), device(top), device(right), device(bottom)};
  server->RunAndWait([headless, extents] { headless->SetDecoratorExtents(extents); });
}

unsigned long DisplayDriver::XWindow(BWindow* window) {
  DisplayServer* server = Server();
  auto* sdl = server != nullptr ? dynamic_cast<SDLBackend*>(&server->Backend()) : nullptr;
  // 0 serves as "none", since X11 does not use it as a window's id.
  if (sdl == nullptr || window == nullptr) return 0;
  const int32 id = WindowPrivate::ServerWindowOf(window)->Id();
  auto found = std::make_shared<std::atomic<unsigned long>>(0);
  server->RunAndWait([sdl, id, found] { found->store(sdl->NativeXWindow(id)); });
  return found->load();
}

bool DisplayDriver::IsTransientFor(BWindow* dialog, BWindow* window) {
  DisplayServer* server = Server();
  auto* headless = server != nullptr ? dynamic_cast<HeadlessBackend*>(&server->Backend()) : nullptr;
  if (headless == nullptr || dialog == nullptr || window == nullptr) return false;
  const int32 id = WindowPrivate::ServerWindowOf(dialog)->Id();
  const int32 owner = WindowPrivate::ServerWindowOf(window)->Id();
  auto same = std::make_shared<std::atomic<bool>>(false);
  // Compares one link only: a dialog whose owner is itself a dialog does not count as transient
  // for the window behind both.
  server->RunAndWait(
      [headless, id, owner, same] { same->store(headless->TransientFor(id) == owner); });
  return same->load();
}

bool DisplayDriver::WindowIcon(BWindow* window, std::vector<uint32>* pixels, int32* width,
                               int32* height) {
  DisplayServer* server = Server();
  auto* headless = server != nullptr ? dynamic_cast<HeadlessBackend*>(&server->Backend()) : nullptr;
  if (headless == nullptr || window == nullptr) return false;
  const int32 id = WindowPrivate::ServerWindowOf(window)->Id();
  auto icon = std::make_shared<BackendIcon>();
  server->RunAndWait([headless, id, icon] {
    // Copied inside the job, because the pointer leads into the backend's own data, which may
    // change once the job is over.
    if (const BackendIcon* found = headless->Icon(id)) *icon = *found;
  });
  // No pixels means no icon was found. The output arguments are left alone then, but on success
  // all three must be valid pointers.
  if (icon->pixels.empty()) return false;
  *pixels = icon->pixels;
  *width = icon->width;
  *height = icon->height;
  return true;
}

// The lock LockTarget() takes is the tip window's, which clang cannot see.
BWindow* DisplayDriver::ToolTip(BWindow* window, std::string* text) NO_THREAD_SAFETY_ANALYSIS {
  // Cleared before anything can fail, so that a null result does not leave old text behind.
  if (text != nullptr) text->clear();
  if (!window->Lock()) return nullptr;
  BWindow* tip = WindowPrivate::ToolTipsOf(window)->Shown();
  // Made while the host is locked. Once that lock is released the tip may be deleted, so its
  // pointer must not be followed until LockTarget() has succeeded.
  const BMessenger messenger = tip != nullptr ? BMessenger(tip) : BMessenger();
  window->Unlock();
  // Host lock first, then the tip's, as the host takes them; the tip may
  // have gone between the two.
  if (tip == nullptr || !messenger.LockTarget()) return nullptr;
  // FindView() needs the tip's lock, held here. If the view is missing, the text stays empty but
  // the tip is still returned.
  auto* view = dynamic_cast<ToolTipView*>(tip->FindView(ToolTipView::kName));
  if (text != nullptr && view != nullptr) *text = view->Text();
  // The caller gets the pointer without a lock, so the tip can disappear at any time after this;
  // lock it again before using it.
  tip->Unlock();
  return tip;
}
