// The real program on a real X server with a window manager (openbox, which
// tools/with-display.sh --private starts): what the program asks of the
// manager is read back from the X server, as a pager or task bar reads it.
// No frame covers another window at the start, dialogs are transient for
// the window they serve and centred on it, every window carries the icon,
// and maximising "Controler" leaves it beside "Rule".
#include "SdlProgramTest.h"

#include "interface/private/X11Property.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using uitest::PollFor;
using uitest::RunCommand;

// A window as the X server has it: its content on the root window, and the
// frame the manager says it added.
struct Placed {
  long x = 0, y = 0, width = 0, height = 0;
  long left = 0, right = 0, top = 0, bottom = 0;
  bool framed = false;  // the manager said what it adds
  long FrameLeft() const { return x - left; }
  long FrameTop() const { return y - top; }
  long FrameRight() const { return x + width - 1 + right; }
  long FrameBottom() const { return y + height - 1 + bottom; }
  bool Covers(const Placed& o) const {
    return FrameLeft() <= o.FrameRight() && o.FrameLeft() <= FrameRight() &&
           FrameTop() <= o.FrameBottom() && o.FrameTop() <= FrameBottom();
  }
  std::string Text() const {
    char text[160];
    std::snprintf(text, sizeof text, "content %ldx%ld at (%ld, %ld), frame %ld %ld %ld %ld", width,
                  height, x, y, left, right, top, bottom);
    return text;
  }
};

class SdlDesktopStoryTest : public uitest::SdlProgramTest {
 protected:
  void SetUp() override {
    uitest::SdlProgramTest::SetUp();
    if (HasFatalFailure()) return;
    root = DefaultRootWindow(display);
    ASSERT_FALSE(Longs(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty())
        << "needs a window manager (tools/with-display.sh --private starts openbox)";
    StartProgram();
  }

  Atom Intern(const char* name) { return XInternAtom(display, name, False); }

  std::vector<long> Longs(Window window, const char* name, Atom type) {
    return X11Property::Longs(display, XGetWindowProperty, XFree, window, Intern(name), type,
                              1 << 20);
  }

  bool Place(Window window, Placed* placed) {
    XWindowAttributes attributes;
    Window child = 0;
    int x = 0;
    int y = 0;
    if (XGetWindowAttributes(display, window, &attributes) == 0 ||
        attributes.map_state != IsViewable ||
        !XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child))
      return false;
    *placed = Placed{x, y, attributes.width, attributes.height};
    const std::vector<long> e = Longs(window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    placed->framed = e.size() == 4;
    if (placed->framed) {
      placed->left = e[0];
      placed->right = e[1];
      placed->top = e[2];
      placed->bottom = e[3];
    }
    return true;
  }

  Window Find(const char* title) {
    const Window found = FindWindow(title);
    EXPECT_NE(found, 0u) << "no window \"" << title << "\"; the program "
                         << (Exited() ? "ended" : "runs");
    return found;
  }

  // The window titled `title` that the keys typed in `window` open; 0 when none does.
  Window OpenWith(Window window, const char* keys, const char* title) {
    const bool typed =
        RunCommand({"xdotool", "windowactivate", "--sync", std::to_string(window), "key", keys});
    EXPECT_TRUE(typed) << keys;
    return typed ? Find(title) : 0;
  }

  // `dialog` is a dialog of `owner` and centred on it, its title bar on the screen.
  void ExpectDialogOf(Window dialog, Window owner, bool centredDown) {
    ASSERT_NE(dialog, 0u);
    EXPECT_EQ(Longs(dialog, "WM_TRANSIENT_FOR", XA_WINDOW), std::vector<long>{long(owner)});
    EXPECT_EQ(Longs(dialog, "_NET_WM_WINDOW_TYPE", XA_ATOM),
              std::vector<long>{long(Intern("_NET_WM_WINDOW_TYPE_DIALOG"))});
    Placed d;
    Placed o;
    ASSERT_TRUE(PollFor(30, [&] { return Place(dialog, &d) && d.framed && Place(owner, &o); }));
    std::printf("dialog %s\n  on %s\n", d.Text().c_str(), o.Text().c_str());
    EXPECT_LE(std::labs((2 * d.x + d.width) - (2 * o.x + o.width)), 2) << d.Text();
    if (centredDown) {
      EXPECT_LE(std::labs((2 * d.y + d.height) - (2 * o.y + o.height)), 2) << d.Text();
    }
    EXPECT_GE(d.FrameTop(), 0);
    EXPECT_GE(d.FrameLeft(), 0);
  }

  Window root = 0;
};

TEST_F(SdlDesktopStoryTest, AtTheStartNoFrameCoversAnotherWindow) {
  const char* titles[] = {"Rule", "Controler", "life display"};
  std::vector<Window> windows;
  for (const char* title : titles)
    windows.push_back(Find(title));
  ASSERT_EQ(windows.size(), 3u);
  std::vector<Placed> placed(3);
  auto apart = [&] {
    for (size_t i = 0; i < 3; i++) {
      if (!Place(windows[i], &placed[i]) || !placed[i].framed) return false;
    }
    return !placed[0].Covers(placed[1]) && !placed[0].Covers(placed[2]) &&
           !placed[1].Covers(placed[2]);
  };
  const bool settled = PollFor(30, apart);
  for (size_t i = 0; i < 3; i++)
    std::printf("%s: %s\n", titles[i], placed[i].Text().c_str());
  ASSERT_TRUE(settled) << "frames still cover one another";
  // The manager draws something: otherwise there is nothing to tell.
  EXPECT_GT(placed[0].top, 0);
  // Where the program puts them, which leaves room for their title bars.
  EXPECT_EQ(placed[0].x, 20);
  EXPECT_EQ(placed[0].y, 30);
  EXPECT_EQ(placed[1].x, 540);
  EXPECT_EQ(placed[1].y, 30);
  // The screen keeps its column below "Rule", just clear of its frame.
  EXPECT_EQ(placed[2].x, 20);
  EXPECT_EQ(placed[2].FrameTop(), placed[0].FrameBottom() + 1);
}

TEST_F(SdlDesktopStoryTest, DialogsAreTransientForTheirWindowAndCentredOnIt) {
  const Window control = Find("Controler");
  ASSERT_NE(control, 0u);
  {
    SCOPED_TRACE("the open panel, from Controler");
    // Taller than "Controler", which lies near the top: only its column is kept.
    ExpectDialogOf(OpenWith(control, "ctrl+o", "Open"), control, false);
  }
  const Window list = OpenWith(control, "ctrl+n", "Untitled");
  ASSERT_NE(list, 0u);
  {
    SCOPED_TRACE("the name dialog, from a rule list");
    ExpectDialogOf(OpenWith(list, "ctrl+d", "Name Input"), list, true);
  }
  // Normal windows stay normal.
  EXPECT_EQ(Longs(list, "_NET_WM_WINDOW_TYPE", XA_ATOM),
            std::vector<long>{long(Intern("_NET_WM_WINDOW_TYPE_NORMAL"))});
  EXPECT_TRUE(Longs(list, "WM_TRANSIENT_FOR", XA_WINDOW).empty());
}

TEST_F(SdlDesktopStoryTest, EveryWindowCarriesTheHexagonIcon) {
  for (const char* title : {"Rule", "Controler", "life display"}) {
    SCOPED_TRACE(title);
    const Window window = Find(title);
    ASSERT_NE(window, 0u);
    std::vector<long> icon;
    ASSERT_TRUE(PollFor(30, [&] {
      icon = Longs(window, "_NET_WM_ICON", XA_CARDINAL);
      return !icon.empty();
    }));
    ASSERT_EQ(icon.size(), 2u + 64 * 64);
    EXPECT_EQ(icon[0], 64);
    EXPECT_EQ(icon[1], 64);
    auto at = [&](int x, int y) {
      return static_cast<unsigned long>(static_cast<uint32_t>(icon[2 + y * 64 + x]));
    };
    // desktop/combrix.svg: clear outside its rounded square, the yellow
    // middle cell, a green one on its left.
    EXPECT_EQ(at(0, 0) >> 24, 0u);
    EXPECT_EQ(at(32, 32), 0xfff2c230u);
    EXPECT_EQ(at(15, 32), 0xff55c27au);
  }
}

TEST_F(SdlDesktopStoryTest, MaximisingControlerZoomsItBesideRule) {
  const Window control = Find("Controler");
  const Window rule = Find("Rule");
  ASSERT_NE(control, 0u);
  ASSERT_NE(rule, 0u);
  Placed before;
  ASSERT_TRUE(PollFor(30, [&] { return Place(control, &before) && before.framed; }));
  // What the title bar's maximise button asks, sent as a task bar sends it.
  XEvent maximise{};
  maximise.xclient.type = ClientMessage;
  maximise.xclient.window = control;
  maximise.xclient.message_type = Intern("_NET_WM_STATE");
  maximise.xclient.format = 32;
  maximise.xclient.data.l[0] = 1;  // add
  maximise.xclient.data.l[1] = static_cast<long>(Intern("_NET_WM_STATE_MAXIMIZED_VERT"));
  maximise.xclient.data.l[2] = static_cast<long>(Intern("_NET_WM_STATE_MAXIMIZED_HORZ"));
  maximise.xclient.data.l[3] = 1;
  XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &maximise);
  XFlush(display);
  Placed zoomed;
  Placed r;
  const bool grown = PollFor(30, [&] {
    return Place(control, &zoomed) && Place(rule, &r) && zoomed.height == 263 &&
           zoomed.x == before.x && zoomed.y == before.y;
  });
  std::printf("Controler zoomed: %s\nRule: %s\n", zoomed.Text().c_str(), r.Text().c_str());
  ASSERT_TRUE(grown) << "Controler did not zoom in place: " << zoomed.Text();
  EXPECT_EQ(zoomed.width, 263);
  EXPECT_FALSE(zoomed.Covers(r));
}

}  // namespace
