// A modal message window with one to three buttons. Go() shows it and
// blocks the calling thread until a button is chosen, returning the
// button's index (0 for the leftmost); the alert then deletes itself.
// Go(invoker) returns at once and sends the invoker's message with the
// index as "which". Enter chooses the rightmost button, which is the
// default; SetShortcut gives a button a key of its own (B_ESCAPE, say).
// When the application ends without asking (BApplication::EndWithoutAsking)
// every alert that Go() waits for is answered with its Escape button (-1
// without one): those open then, and those shown later at once.
#pragma once

#include "interface/Window.h"

#include <atomic>
#include <string>

class AlertView;
class BButton;
class BInvoker;

enum button_width { B_WIDTH_AS_USUAL = 0, B_WIDTH_FROM_LABEL = 1, B_WIDTH_FROM_WIDEST = 2 };

enum button_spacing { B_EVEN_SPACING = 0, B_OFFSET_SPACING = 1 };

enum alert_type {
  B_EMPTY_ALERT = 0,
  B_INFO_ALERT = 1,
  B_IDEA_ALERT = 2,
  B_WARNING_ALERT = 3,
  B_STOP_ALERT = 4
};

class BAlert : public BWindow {
 public:
  BAlert(const char* title, const char* text, const char* button1, const char* button2 = nullptr,
         const char* button3 = nullptr, button_width width = B_WIDTH_AS_USUAL,
         alert_type type = B_INFO_ALERT);
  BAlert(const char* title, const char* text, const char* button1, const char* button2,
         const char* button3, button_width width, button_spacing spacing,
         alert_type type = B_INFO_ALERT);
  ~BAlert() override;

  void SetShortcut(int32 index, char key);
  char Shortcut(int32 index) const;

  // -1 when the alert went away unanswered (the application quit).
  int32 Go();
  // The alerts that Go() waits for now: how many, bringing them forward, and
  // answering them as an end without asking does. Any thread.
  static int32 CountWaiting();
  static void ActivateWaiting();
  static void AnswerWaitingForEnd();
  status_t Go(BInvoker* invoker);

  void DispatchMessage(BMessage* message, BHandler* handler) override;
  void MessageReceived(BMessage* message) override;
  bool QuitRequested() override;

  BButton* ButtonAt(int32 index) const;
  int32 CountButtons() const { return fButtonCount; }
  const char* Text() const;
  alert_type Type() const { return fType; }

 private:
  void Layout(const char* text, const char* const labels[3]);
  void Answer(int32 index);
  static BRect InitialFrame();
  int32 EscapeIndex() const;
  void Register(bool shown);

  alert_type fType;
  button_width fWidthMode;
  button_spacing fSpacing;
  AlertView* fView;
  BButton* fButtons[3];
  char fKeys[3];
  int32 fButtonCount;
  sem_id fSem;
  int32* fResultSlot;  // Go()'s local answer
  BInvoker* fInvoker;
  bool fAnswered;
};
