/*
 * Drops go to the application, other messages to BWindow, and closing only minimises.
 */
#include "display/MinimizingWindow.h"

#include "display/DroppedFiles.h"

void MinimizingWindow::MessageReceived(BMessage* message) {
  if (!DroppedFiles::HandOn(message, false)) BWindow::MessageReceived(message);
}

bool MinimizingWindow::QuitRequested() {
  Minimize(true);
  return false;
}
