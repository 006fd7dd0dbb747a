// The program's icon on the desktop: the picture of the installed icon,
// kept in the program, given to every window it opens.
#pragma once

class AppIcon {
 public:
  // From now on every window shows it; false when it could not be decoded.
  static bool Install();

 private:
  AppIcon() = delete;
};
