// Files and text from other programs, handed to the real program on a real
// X server. The other programs are played by this test: an X client of its
// own that drags a file in as file managers do (the XDND protocol), and
// holds the clipboard with a text handed over in pieces (the INCR
// protocol), as programs do with texts larger than one request.
#include "SdlProgramTest.h"

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool, Status) would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace {

using uitest::PollFor;
using uitest::RunCommand;

constexpr size_t kPiece = 256 * 1024;

class SdlExchangeStoryTest : public uitest::SdlProgramTest {
 protected:
  Atom Intern(const char* name) { return XInternAtom(display, name, False); }

  void Send(Window target, Atom message, long l0, long l1, long l2, long l3, long l4) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = message;
    event.xclient.format = 32;
    const long data[5] = {l0, l1, l2, l3, l4};
    for (int i = 0; i < 5; i++)
      event.xclient.data.l[i] = data[i];
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
  }

  bool Got(const char* message) { return messages.count(Intern(message)) > 0; }

  // Answers what comes to this client until `done`; false when it did not
  // come within 30 s.
  bool Serve(const std::function<bool()>& done) {
    return PollFor(30, [&] {
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == SelectionRequest) Request(event.xselectionrequest);
        if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete &&
            event.xproperty.window == requestor && event.xproperty.atom == property)
          NextPiece();
        if (event.type == ClientMessage) messages[event.xclient.message_type] = event.xclient;
        if (event.type == SelectionClear) lost = true;
        if (event.type == SelectionNotify) notified = event.xselection.property;
      }
      return done();
    });
  }

  // The text, whole or (with `inPieces`) its size first, then a piece for
  // each deletion of the property, then an empty one.
  void Request(const XSelectionRequestEvent& request) {
    XEvent reply = {};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    if (request.target == type) {
      requests++;
      requestor = request.requestor;
      property = request.property;
      const long size = static_cast<long>(text.size());
      if (inPieces) XSelectInput(display, requestor, PropertyChangeMask);
      XChangeProperty(display, requestor, property, inPieces ? Intern("INCR") : type,
                      inPieces ? 32 : 8, PropModeReplace,
                      inPieces ? reinterpret_cast<const unsigned char*>(&size)
                               : reinterpret_cast<const unsigned char*>(text.data()),
                      inPieces ? 1 : static_cast<int>(text.size()));
      reply.xselection.property = property;
    }
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
  }

  void NextPiece() {
    if (!inPieces || finished) return;
    const size_t size = std::min(kPiece, text.size() - sent);
    XChangeProperty(display, requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data() + sent),
                    static_cast<int>(size));
    XFlush(display);
    sent += size;
    finished = size == 0;
  }

  // What this client hands over, and how.
  Atom type = 0;
  std::string text;
  bool inPieces = false;
  int requests = 0;
  Window requestor = 0;
  Atom property = 0;
  size_t sent = 0;
  bool finished = false;  // the last, empty piece went
  std::map<Atom, XClientMessageEvent> messages;
  bool lost = false;  // another holder took the clipboard
  Atom notified = 0;
  TempFolder folder{"combrix-drop"};
};

TEST_F(SdlExchangeStoryTest, ARuleListDraggedFromAFileManagerOntoTheControlWindowOpens) {
  const std::string path = folder / "dropped.rules";
  std::ofstream(path) << "%Combrix vers.1.0\ndropped\ta3\n";
  // The file manager offers the file's URI.
  type = Intern("text/uri-list");
  text = "file://" + path + "\r\n";

  StartProgram();
  const Window target = FindWindow("Controler");
  ASSERT_NE(target, 0u) << "no window \"Controler\"; the program " << (Exited() ? "ended" : "runs");
  XWindowAttributes attributes;
  ASSERT_TRUE(PollFor(30, [&] {
    return XGetWindowAttributes(display, target, &attributes) != 0 &&
           attributes.map_state == IsViewable;
  }));
  // The window says that it takes drops, and in which version.
  Atom kind = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* aware = nullptr;
  ASSERT_EQ(XGetWindowProperty(display, target, Intern("XdndAware"), 0, 1, False, XA_ATOM, &kind,
                               &format, &count, &after, &aware),
            Success);
  ASSERT_EQ(count, 1u) << "the window does not take drops";
  const long version = std::min<long>(5, static_cast<long>(*reinterpret_cast<Atom*>(aware)));
  XFree(aware);

  const Window source =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display, Intern("XdndSelection"), source, CurrentTime);
  ASSERT_EQ(XGetSelectionOwner(display, Intern("XdndSelection")), source);

  // The pointer goes where the file is let go, as in a real drag.
  int rootX = 0;
  int rootY = 0;
  Window child = 0;
  ASSERT_TRUE(XTranslateCoordinates(display, target, DefaultRootWindow(display),
                                    attributes.width / 2, attributes.height / 2, &rootX, &rootY,
                                    &child));
  XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, rootX, rootY);
  XSync(display, False);

  Send(target, Intern("XdndEnter"), static_cast<long>(source), version << 24,
       static_cast<long>(Intern("text/uri-list")), 0, 0);
  Send(target, Intern("XdndPosition"), static_cast<long>(source), 0, (rootX << 16) | rootY,
       CurrentTime, static_cast<long>(Intern("XdndActionCopy")));
  ASSERT_TRUE(Serve([&] { return Got("XdndStatus"); })) << "the program never answered the drag";
  ASSERT_EQ(messages[Intern("XdndStatus")].data.l[1] & 1, 1) << "the program refused the drop";

  Send(target, Intern("XdndDrop"), static_cast<long>(source), 0, CurrentTime, 0, 0);
  ASSERT_TRUE(Serve([&] { return Got("XdndFinished"); })) << "the drop never finished";
  EXPECT_EQ(requests, 1);
  EXPECT_NE(FindWindow("dropped.rules"), 0u) << "the dropped list did not open";
  XDestroyWindow(display, source);
}

TEST_F(SdlExchangeStoryTest, CtrlVPastesAMegabyteHandedOverInPieces) {
  // A full list of rules, and more than a megabyte of blank lines after it.
  type = Intern("UTF8_STRING");
  inPieces = true;
  for (int i = 0; i < 1000; i++)
    text += "big" + std::to_string(i) + "\tB2/S34H\n";
  text += std::string(1100 * 1024, '\n');

  StartProgram();
  const Window control = FindWindow("Controler");
  ASSERT_NE(control, 0u) << "no window \"Controler\"; the program "
                         << (Exited() ? "ended" : "runs");
  ASSERT_TRUE(
      RunCommand({"xdotool", "windowfocus", "--sync", std::to_string(control), "key", "ctrl+n"}));
  const Window list = FindWindow("Untitled");
  ASSERT_NE(list, 0u) << "no new rule list";

  const Window holder =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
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
  Atom kind = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* value = nullptr;
  ASSERT_EQ(XGetWindowProperty(display, holder, Intern("GOT"), 0, 1 << 16, False, AnyPropertyType,
                               &kind, &format, &count, &after, &value),
            Success);
  const std::string copied = value != nullptr ? reinterpret_cast<const char*>(value) : "";
  XFree(value);
  EXPECT_EQ(copied.rfind("big0\t", 0), 0u) << copied;
  XDestroyWindow(display, holder);
}

}  // namespace
