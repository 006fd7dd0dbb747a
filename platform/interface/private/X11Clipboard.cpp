/*
 * Fetches the X11 clipboard as UTF-8 text over a connection opened for each read. Read asks the
 * selection's holder to convert the text into a property of a small window, waits in Await for the
 * answer, and collects the value with Take, either whole or piece by piece under the INCR
 * protocol. While it waits, the calling thread keeps running the caller's pump. An empty clipboard
 * counts as success with empty text.
 */
#include "interface/private/X11Clipboard.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// How long the holder may take for each piece, and how often the pump runs.
constexpr int kPieceWaitMs = 2000;
constexpr int kPumpMs = 5;
// Far beyond any text a person copies; more is refused, not held in memory.
constexpr size_t kMaxText = size_t(256) << 20;

struct Connection {
  // xcb_connect returns an object even when it fails, so the destructor may always disconnect;
  // closing also destroys the window Read creates.
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  ~Connection() { xcb_disconnect(c); }
  bool Ok() const { return xcb_connection_has_error(c) == 0; }
};

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(
          c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
      &std::free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The next event that `wanted` accepts, waiting up to kPieceWaitMs; null on
// a timeout or a lost connection.
template <typename Wanted>
Reply<xcb_generic_event_t> Await(xcb_connection_t* c, void (*pump)(), Wanted wanted) {
  // The limit covers one wait, so a transfer in many pieces may take longer in total. Events that
  // `wanted` turns down are freed, not kept for a later call.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPieceWaitMs);
  for (;;) {
    // Emptied before polling, since xcb may already have queued events that the socket no longer
    // signals.
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
      Reply<xcb_generic_event_t> owned(event, &std::free);
      if (wanted(owned.get())) return owned;
    }
    if (xcb_connection_has_error(c) != 0) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) break;
    if (pump != nullptr) pump();
    pollfd fd = {xcb_get_file_descriptor(c), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(std::min<long long>(left, kPumpMs)));
  }
  return Reply<xcb_generic_event_t>(nullptr, &std::free);
}

// Takes the property's whole value and deletes it, which asks an INCR
// holder for the next piece.
Reply<xcb_get_property_reply_t> Take(xcb_connection_t* c, xcb_window_t window,
                                     xcb_atom_t property) {
  // The length counts four-byte units, hence the division by 4.
  return Reply<xcb_get_property_reply_t>(
      xcb_get_property_reply(
          c, xcb_get_property(c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
          nullptr),
      &std::free);
}

}  // namespace

bool X11Clipboard::Read(std::string* text, void (*pump)()) {
  text->clear();
  Connection connection;
  if (!connection.Ok()) return false;
  xcb_connection_t* c = connection.c;
  const xcb_atom_t clipboard = Atom(c, "CLIPBOARD");
  const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
  const xcb_atom_t incr = Atom(c, "INCR");
  const xcb_atom_t property = Atom(c, "COMBRIX_CLIPBOARD");
  Reply<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr), &std::free);
  if (!owner) return false;
  if (owner->owner == XCB_WINDOW_NONE) return true;

  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t window = xcb_generate_id(c);
  // Selected before the conversion is requested, or the notices that announce INCR pieces would
  // not arrive.
  const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
  xcb_convert_selection(c, window, clipboard, utf8, property, XCB_CURRENT_TIME);
  // The request has no reply to wait for, and Await only polls, so it must be pushed out here.
  xcb_flush(c);
  Reply<xcb_generic_event_t> notify = Await(c, pump, [](xcb_generic_event_t* e) {
    // The holder's answer comes through SendEvent, which sets the top bit: 31 arrives as 159, and
    // the mask restores 31.
    return (e->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
  });
  if (!notify) return false;
  if (reinterpret_cast<xcb_selection_notify_event_t*>(notify.get())->property == XCB_ATOM_NONE)
    return true;  // no text there
  Reply<xcb_get_property_reply_t> value = Take(c, window, property);
  if (!value) return false;
  if (value->type != incr) {
    text->assign(static_cast<const char*>(xcb_get_property_value(value.get())),
                 static_cast<size_t>(xcb_get_property_value_length(value.get())));
    return true;
  }
  // In pieces: each one is a new value of the property; an empty one ends.
  xcb_flush(c);
  for (;;) {
    // Taking a piece deletes the property and raises a notice too, so only new values count. The
    // notice for the INCR marker itself came before the selection's answer and was dropped by the
    // first Await.
    Reply<xcb_generic_event_t> changed = Await(c, pump, [&](xcb_generic_event_t* e) {
      if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
      auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
      return p->atom == property && p->state == XCB_PROPERTY_NEW_VALUE;
    });
    if (!changed) break;
    Reply<xcb_get_property_reply_t> piece = Take(c, window, property);
    xcb_flush(c);
    if (!piece) break;
    const size_t size = static_cast<size_t>(xcb_get_property_value_length(piece.get()));
    if (size == 0) return true;
    if (text->size() + size > kMaxText) break;
    text->append(static_cast<const char*>(xcb_get_property_value(piece.get())), size);
  }
  // A timeout, a lost connection or too much text ends here; a partial text is never handed back.
  text->clear();
  return false;
}
