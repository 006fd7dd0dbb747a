#include "display/MinimizingWindow.h"

bool MinimizingWindow::QuitRequested() {
  Minimize(true);
  return false;
}
