// Draws the README's screenshot: the whole program on the screenless
// display, run for a moment, then its three windows — the living field,
// "Controler" enlarged to show its colours, and "Rule" — read back from
// their framebuffers and set side by side in one PNG.
//   combrix_screenshot <output.png> [seconds]
#include "app/AppDefs.h"
#include "app/Messenger.h"
#include "interface/Window.h"
#include "kernel/OS.h"
#include "testing/DisplayDriver.h"
#include "translation/PngEncoder.h"
#include "ui/LifeApplication.h"
#include "ui/LifeControlWindow.h"
#include "ui/RuleControlWindow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

namespace {

const int32 kGap = 12;
const uint32 kBackground = 0xFF5A6470;  // a desktop's slate grey

struct Picture {
  std::vector<uint32> pixels;  // 0xAARRGGBB
  int32 width = 0;
  int32 height = 0;
};

bool Capture(BWindow* window, Picture* picture) {
  DisplayDriver::WaitForIdle(window);
  return window != nullptr &&
         DisplayDriver::CopyPixels(window, &picture->pixels, &picture->width, &picture->height) &&
         picture->width > 0 && picture->height > 0;
}

void Place(const Picture& from, int32 left, int32 top, Picture* to) {
  for (int32 y = 0; y < from.height && top + y < to->height; y++) {
    for (int32 x = 0; x < from.width && left + x < to->width; x++)
      to->pixels[static_cast<size_t>(top + y) * to->width + left + x] =
          from.pixels[static_cast<size_t>(y) * from.width + x] | 0xFF000000u;
  }
}

BWindow* FindWindow(const char* title) {
  for (int32 i = 0; BWindow* window = be_app->WindowAt(i); i++) {
    if (window->Title() != nullptr && std::strcmp(window->Title(), title) == 0) return window;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output.png> [seconds]\n", argv[0]);
    return 2;
  }
  const double seconds = argc > 2 ? std::atof(argv[2]) : 3.0;
  if (DisplayDriver::StartHeadless() != B_OK) {
    std::fprintf(stderr, "%s: the screenless display did not start\n", argv[0]);
    return 1;
  }
  std::promise<LifeApplication*> built;
  std::future<LifeApplication*> ready = built.get_future();
  std::thread runner([&built] {
    LifeApplication* application = new LifeApplication;
    built.set_value(application);
    application->Run();
    delete application;
  });
  LifeApplication* application = ready.get();
  while (application->IsLaunching())
    snooze(10000);

  BWindow* control = application->ControlWindow();
  BWindow* rule = application->RuleWindow();
  DisplayDriver::WaitForIdle(control);
  DisplayDriver::Resize(control, 262, 262);  // uncovers the colour panel
  snooze(static_cast<bigtime_t>(seconds * 1e6));

  Picture field;
  Picture controls;
  Picture diagram;
  BWindow* display = nullptr;
  if (application->Lock()) {
    display = FindWindow("life display");
    application->Unlock();
  }
  const bool captured =
      Capture(display, &field) && Capture(control, &controls) && Capture(rule, &diagram);
  be_app_messenger.SendMessage(B_QUIT_REQUESTED);
  runner.join();
  if (!captured) {
    std::fprintf(stderr, "%s: a window could not be read\n", argv[0]);
    return 1;
  }

  // The field on the left; on the right "Rule" above "Controler".
  Picture sheet;
  const int32 right = std::max(controls.width, diagram.width);
  sheet.width = kGap + field.width + kGap + right + kGap;
  sheet.height = kGap + std::max(field.height, diagram.height + kGap + controls.height) + kGap;
  sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, kBackground);
  Place(field, kGap, kGap, &sheet);
  Place(diagram, 2 * kGap + field.width, kGap, &sheet);
  Place(controls, 2 * kGap + field.width, 2 * kGap + diagram.height, &sheet);
  if (PngEncoder::WriteFile(argv[1], sheet.pixels.data(), sheet.width, sheet.height) != B_OK) {
    std::fprintf(stderr, "%s: could not write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
