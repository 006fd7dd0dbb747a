// A window property of 32-bit items (atoms, windows, cardinals) as the X
// server holds it. The program reaches Xlib through the functions SDL
// loaded, tests through their own link to it: each hands in the two it
// uses. Free of Xlib's headers, so that their macros stay out.
#pragma once

#include <vector>

struct _XDisplay;

struct X11Property {
  // XGetWindowProperty and XFree.
  using Get = int (*)(_XDisplay*, unsigned long window, unsigned long property, long offset,
                      long length, int remove, unsigned long type, unsigned long* actualType,
                      int* format, unsigned long* count, unsigned long* after,
                      unsigned char** data);
  using Free = int (*)(void*);

  // At most `most` items of `property` of type `type` on `window`: empty
  // when it is not there, is of another type or holds other items.
  static std::vector<long> Longs(_XDisplay* display, Get get, Free release, unsigned long window,
                                 unsigned long property, unsigned long type, long most) {
    std::vector<long> values;
    unsigned long actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    constexpr int kSuccess = 0;
    if (get(display, window, property, 0, most, 0, type, &actualType, &format, &count, &after,
            &data) == kSuccess &&
        data != nullptr && format == 32) {
      // Format 32 arrives as longs, whatever their width.
      const long* items = reinterpret_cast<const long*>(data);
      values.assign(items, items + count);
    }
    if (data != nullptr) release(data);
    return values;
  }
};
