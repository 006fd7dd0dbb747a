// A megabyte of rules pasted from another program into the real program on
// a real X server. The other program is played by this test: it holds the
// clipboard and hands the text over in pieces (the INCR protocol), as
// programs do with texts larger than one request of the server.
#include "SdlProgramTest.h"

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool, Status) would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <string>

namespace {

using uitest::PollFor;
using uitest::RunCommand;

constexpr size_t kPiece = 256 * 1024;

class SdlClipboardStoryTest : public uitest::SdlProgramTest {
 protected:
  Atom Intern(const char* name) { return XInternAtom(display, name, False); }

  // Answers what comes to the clipboard's holder until `done`; false when
  // it did not come within 30 s.
  bool Serve(const std::function<bool()>& done) {
    return PollFor(30, [&] {
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == SelectionRequest) Request(event.xselectionrequest);
        if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete &&
            event.xproperty.window == requestor && event.xproperty.atom == property)
          NextPiece();
        if (event.type == SelectionClear) lost = true;
        if (event.type == SelectionNotify) notified = event.xselection.property;
      }
      return done();
    });
  }

  void Request(const XSelectionRequestEvent& request) {
    XEvent reply = {};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    if (request.target == Intern("UTF8_STRING")) {
      // Too large for one piece: the size first, then a piece for each
      // deletion of the property, then an empty one.
      requestor = request.requestor;
      property = request.property;
      sent = 0;
      XSelectInput(display, requestor, PropertyChangeMask);
      const long size = static_cast<long>(text.size());
      XChangeProperty(display, requestor, property, Intern("INCR"), 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&size), 1);
      reply.xselection.property = property;
    }
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
  }

  void NextPiece() {
    if (finished) return;
    const size_t size = std::min(kPiece, text.size() - sent);
    XChangeProperty(display, requestor, property, Intern("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data() + sent),
                    static_cast<int>(size));
    XFlush(display);
    sent += size;
    finished = size == 0;
  }

  std::string text;
  Window requestor = 0;
  Atom property = 0;
  size_t sent = 0;
  bool finished = false;
  bool lost = false;  // another holder took the clipboard
  Atom notified = 0;
};

TEST_F(SdlClipboardStoryTest, CtrlVPastesAMegabyteHandedOverInPieces) {
  // A full list of rules, and more than a megabyte of blank lines after it.
  for (int i = 0; i < 1000; i++)
    text += "big" + std::to_string(i) + "\tB2/S34H\n";
  text += std::string(1100 * 1024, '\n');

  StartProgram();
  const Window control = FindWindow("Controler");
  ASSERT_NE(control, 0u) << "no window \"Controler\"; the program " << (Exited() ? "ended" : "runs");
  ASSERT_TRUE(RunCommand(
      {"xdotool", "windowfocus", "--sync", std::to_string(control), "key", "ctrl+n"}));
  const Window list = FindWindow("Untitled");
  ASSERT_NE(list, 0u) << "no new rule list";

  const Window holder = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display, Intern("CLIPBOARD"), holder, CurrentTime);
  ASSERT_EQ(XGetSelectionOwner(display, Intern("CLIPBOARD")), holder);
  ASSERT_TRUE(
      RunCommand({"xdotool", "windowfocus", "--sync", std::to_string(list), "key", "ctrl+v"}));
  ASSERT_TRUE(Serve([&] { return finished; })) << "the program never took the text whole";

  // The first pasted rule is selected: Ctrl+C hands it back to the desktop.
  ASSERT_TRUE(
      RunCommand({"xdotool", "windowfocus", "--sync", std::to_string(list), "key", "ctrl+c"}));
  ASSERT_TRUE(Serve([&] { return lost; })) << "nothing was pasted to copy again";
  XConvertSelection(display, Intern("CLIPBOARD"), Intern("UTF8_STRING"), Intern("GOT"), holder,
                    CurrentTime);
  XFlush(display);
  ASSERT_TRUE(Serve([&] { return notified != 0; }));
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* value = nullptr;
  ASSERT_EQ(XGetWindowProperty(display, holder, Intern("GOT"), 0, 1 << 16, False, AnyPropertyType,
                               &type, &format, &count, &after, &value),
            Success);
  const std::string copied = value != nullptr ? reinterpret_cast<const char*>(value) : "";
  XFree(value);
  EXPECT_EQ(copied.rfind("big0\t", 0), 0u) << copied;
  XDestroyWindow(display, holder);
}

}  // namespace
