// A view the user operates: it has a label and a value, can be disabled,
// and invokes its message (with "when", "source" and the current value as
// "be:value" added) on its target, which is its window unless another was
// set.
#pragma once

#include "app/Invoker.h"
#include "interface/View.h"

#include <string>

enum { B_CONTROL_OFF = 0, B_CONTROL_ON = 1 };

class BControl : public BView, public BInvoker {
 public:
  BControl(BRect frame, const char* name, const char* label, BMessage* message, uint32 resizingMode,
           uint32 flags);
  ~BControl() override;

  void AttachedToWindow() override;
  void MessageReceived(BMessage* message) override;
  void MakeFocus(bool focus = true) override;
  // Space and Enter flip the value and invoke.
  void KeyDown(const char* bytes, int32 numBytes) override;
  void WindowActivated(bool active) override;
  void GetPreferredSize(float* width, float* height) override;

  virtual void SetLabel(const char* label);
  const char* Label() const;
  virtual void SetValue(int32 value);
  int32 Value() const { return fValue; }
  // A disabled control ignores input, cannot take the focus and draws faded.
  virtual void SetEnabled(bool enabled);
  bool IsEnabled() const { return fEnabled; }

  status_t Invoke(BMessage* message = nullptr) override;

 protected:
  // Sets the value without redrawing.
  void SetValueNoUpdate(int32 value) { fValue = value; }
  bool IsTracking() const { return fTracking; }
  void SetTracking(bool tracking) { fTracking = tracking; }

 private:
  std::string fLabel;
  bool fHasLabel;
  int32 fValue;
  bool fEnabled;
  bool fTracking;
  bool fWasNavigable;
};
