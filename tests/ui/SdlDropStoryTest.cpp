// A rule list dragged from a file manager onto the real program on a real X
// server. The file manager is played by this test: an X client of its own
// that speaks the drag-and-drop protocol (XDND) as file managers do, moves
// the pointer where it lets go, and hands over the file's URI when the
// program asks for it.
#include "SdlProgramTest.h"

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool, Status) would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fstream>
#include <string>

namespace {

using uitest::PollFor;

class SdlDropStoryTest : public uitest::SdlProgramTest {
 protected:
  Atom Intern(const char* name) { return XInternAtom(display, name, False); }

  void Send(Window target, Atom type, long l0, long l1, long l2, long l3, long l4) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    const long data[5] = {l0, l1, l2, l3, l4};
    for (int i = 0; i < 5; i++)
      event.xclient.data.l[i] = data[i];
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
  }

  // The next client message of that type to the source window, answering
  // every request for the selection meanwhile; false when none came.
  bool Await(Atom type, XEvent* got) {
    return PollFor(30, [&] {
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == SelectionRequest) Answer(event.xselectionrequest);
        if (event.type == ClientMessage && event.xclient.message_type == type) {
          *got = event;
          return true;
        }
      }
      return false;
    });
  }

  // What a file manager gives for the dragged files: their URIs.
  void Answer(const XSelectionRequestEvent& request) {
    XEvent reply = {};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    if (request.target == Intern("text/uri-list")) {
      XChangeProperty(display, request.requestor, request.property, request.target, 8,
                      PropModeReplace, reinterpret_cast<const unsigned char*>(uris.data()),
                      static_cast<int>(uris.size()));
      reply.xselection.property = request.property;
      requests++;
    }
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
  }

  std::string uris;
  int requests = 0;
  TempFolder folder{"combrix-drop"};
};

TEST_F(SdlDropStoryTest, ARuleListDraggedFromAFileManagerOntoTheControlWindowOpens) {
  const std::string path = folder / "dropped.rules";
  std::ofstream(path) << "%Combrix vers.1.0\ndropped\ta3\n";
  uris = "file://" + path + "\r\n";

  StartProgram();
  const Window target = FindWindow("Controler");
  ASSERT_NE(target, 0u) << "no window \"Controler\"; the program " << (Exited() ? "ended" : "runs");
  XWindowAttributes attributes;
  ASSERT_TRUE(PollFor(30, [&] {
    return XGetWindowAttributes(display, target, &attributes) != 0 &&
           attributes.map_state == IsViewable;
  }));
  // The window says that it takes drops, and in which version.
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* aware = nullptr;
  ASSERT_EQ(XGetWindowProperty(display, target, Intern("XdndAware"), 0, 1, False, XA_ATOM, &type,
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
  XEvent status;
  ASSERT_TRUE(Await(Intern("XdndStatus"), &status)) << "the program never answered the drag";
  ASSERT_EQ(status.xclient.data.l[1] & 1, 1) << "the program refused the drop";

  Send(target, Intern("XdndDrop"), static_cast<long>(source), 0, CurrentTime, 0, 0);
  XEvent finished;
  ASSERT_TRUE(Await(Intern("XdndFinished"), &finished)) << "the drop never finished";
  EXPECT_EQ(requests, 1);
  EXPECT_NE(FindWindow("dropped.rules"), 0u) << "the dropped list did not open";
  XDestroyWindow(display, source);
}

}  // namespace
