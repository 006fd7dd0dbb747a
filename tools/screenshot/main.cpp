// Draws the README's screenshot: the whole program on the screenless
// display, run for a moment, then its three windows — the living field,
// "Controler" enlarged to show its colours, and "Rule" — read back from
// their framebuffers and set side by side in one PNG. With --guide, also
// the pictures of the user guide, one window each, into a folder.
//   combrix_screenshot <output.png> [seconds]
//   combrix_screenshot --guide <folder>
#include "app/AppDefs.h"
#include "app/Application.h"
#include "app/Message.h"
#include "app/Messenger.h"
#include "core/ApplicationProtocol.h"
#include "core/CommunityRuleFormats.h"
#include "core/EngineProtocol.h"
#include "core/RuleListLines.h"
#include "engine/LifeLooper.h"
#include "interface/Window.h"
#include "kernel/OS.h"
#include "storage/EntryRef.h"
#include "testing/DisplayDriver.h"
#include "translation/PngEncoder.h"
#include "ui/ControlProtocol.h"
#include "ui/LifeApplication.h"
#include "ui/LifeControlWindow.h"
#include "ui/RuleControlWindow.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <string>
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
  if (!be_app->Lock()) return nullptr;
  BWindow* found = nullptr;
  for (int32 i = 0; BWindow* window = be_app->WindowAt(i); i++) {
    if (window->Title() != nullptr && std::strcmp(window->Title(), title) == 0) found = window;
  }
  be_app->Unlock();
  return found;
}

// The window titled so once it is there, up to five seconds on.
BWindow* WaitForWindow(const char* title) {
  for (int i = 0; i < 500; i++) {
    if (BWindow* window = FindWindow(title)) return window;
    snooze(10000);
  }
  return nullptr;
}

bool Write(const Picture& picture, const std::string& path) {
  const bool written = PngEncoder::WriteFile(path.c_str(), picture.pixels.data(), picture.width,
                                             picture.height) == B_OK;
  std::printf("%s %s\n", written ? "wrote" : "could not write", path.c_str());
  return written;
}

bool Shoot(const char* title, const std::string& path) {
  Picture picture;
  BWindow* window = WaitForWindow(title);
  return window != nullptr && Capture(window, &picture) && Write(picture, path);
}

// A rule list of a few rules found in the field, as a user keeps them.
std::string WriteRuleList(const std::string& folder) {
  const char* const rules[][2] = {{"gliders", "B2o/S2m34H"},
                                  {"maze", "B2/S2345H"},
                                  {"slow growth", "B2p3o/S2m3mH"},
                                  {"still lifes", "B2o/S2H"}};
  BString text("%Combrix vers.1.0\n");
  for (const auto& rule : rules)
    WriteRule(&text, ParseRuleText(rule[1]).rule, rule[0]);
  const std::string path = folder + "/found.rules";
  std::ofstream(path, std::ios::binary) << text.String();
  return path;
}

// A hexagon of live cells drawn by hand in a cleared, paused field, and a
// block selected beside it with Ctrl held, as the display then shows them.
bool ShootDrawing(const BMessenger& engine, const std::string& path) {
  BWindow* display = FindWindow("life display");
  if (display == nullptr) return false;
  BMessage step(engine_protocol::kStep);
  BMessage reply;
  engine.SendMessage(&step, &reply);
  engine.SendMessage(engine_protocol::kSelectAll);
  engine.SendMessage(engine_protocol::kClearCells);
  BMessage scale(engine_protocol::kSetScale);
  scale.AddInt32(engine_protocol::kScaleField, 4);
  engine.SendMessage(&scale);
  engine.SendMessage(engine_protocol::kSync, &reply);
  const BPoint ring[] = {{200, 160}, {280, 160}, {320, 230}, {280, 300},
                         {200, 300}, {160, 230}, {200, 160}};
  DisplayDriver::MouseDown(display, ring[0]);
  for (const BPoint& point : ring) {
    DisplayDriver::MouseMoved(display, point, B_PRIMARY_MOUSE_BUTTON);
    DisplayDriver::WaitForIdle(display);  // every corner reaches the view
  }
  DisplayDriver::MouseUp(display, ring[6]);
  DisplayDriver::MouseDown(display, BPoint(470, 140), B_PRIMARY_MOUSE_BUTTON, 1, B_COMMAND_KEY);
  DisplayDriver::MouseMoved(display, BPoint(380, 320), B_PRIMARY_MOUSE_BUTTON, B_COMMAND_KEY);
  DisplayDriver::MouseUp(display, BPoint(380, 320), 0, B_COMMAND_KEY);
  DisplayDriver::WaitForIdle(display);
  engine.SendMessage(engine_protocol::kSync, &reply);
  snooze(200000);
  return Shoot("life display", path);
}

// The guide's pictures: each window as a user meets it.
bool ShootGuide(LifeApplication* application, const std::string& folder) {
  BWindow* control = application->ControlWindow();
  const BMessenger engine(nullptr, application->Engine());
  bool good = Shoot("Rule", folder + "/rule.png") && Shoot("Controler", folder + "/controler.png");
  be_app_messenger.SendMessage(application_protocol::kOpenSetRule);
  good = Shoot("Set Rule", folder + "/setrule.png") && good;
  // Activity over the diagram, once enough generations have gone by for
  // the quiet marks.
  BMessage activity(control_protocol::kShowActivity);
  activity.AddInt32("value", 1);
  BMessenger(nullptr, application->RuleWindow()).SendMessage(&activity);
  snooze(2500000);
  good = Shoot("Rule", folder + "/activity.png") && good;
  activity.ReplaceInt32("value", 0);
  BMessenger(nullptr, application->RuleWindow()).SendMessage(&activity);
  BMessenger(control).SendMessage(control_protocol::kPopulationItem);
  snooze(2000000);
  good = Shoot("Population", folder + "/population.png") && good;
  BMessenger(control).SendMessage(control_protocol::kNeighboursItem);
  snooze(1500000);
  good = Shoot("Neighbours", folder + "/neighbours.png") && good;
  BMessenger(control).SendMessage(control_protocol::kAnimationItem);
  good = Shoot("Save Animation", folder + "/animation.png") && good;
  entry_ref ref;
  if (get_ref_for_path(WriteRuleList(folder).c_str(), &ref) == B_OK) {
    BMessage open(B_REFS_RECEIVED);
    open.AddRef("refs", &ref);
    be_app_messenger.SendMessage(&open);
    good = Shoot("found.rules", folder + "/rulelist.png") && good;
  }
  std::remove((folder + "/found.rules").c_str());
  return ShootDrawing(engine, folder + "/drawing.png") && good;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output.png> [seconds]\n", argv[0]);
    return 2;
  }
  const bool guide = std::strcmp(argv[1], "--guide") == 0;
  if (guide && argc < 3) {
    std::fprintf(stderr, "usage: %s --guide <folder>\n", argv[0]);
    return 2;
  }
  const double seconds = guide ? 3.0 : argc > 2 ? std::atof(argv[2]) : 3.0;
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
  bool captured =
      Capture(display, &field) && Capture(control, &controls) && Capture(rule, &diagram);
  if (captured && guide) captured = ShootGuide(application, argv[2]);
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
  const std::string path = guide ? std::string(argv[2]) + "/windows.png" : argv[1];
  return Write(sheet, path) ? 0 : 1;
}
