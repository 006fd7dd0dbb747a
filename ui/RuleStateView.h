// The rule diagram: one 32 x 32 picture per used bit of the rule word, the
// survival half (bits 0-12) in the top row and the birth half (bits 16-28)
// below it, each column one neighbourhood class. A click flips one bit and
// sends the whole word; resting on a cell names what it stands for.
#pragma once

#include "interface/Control.h"
#include "ui/ActivityOverlay.h"

#include <memory>

class BBitmap;

class RuleStateView : public BControl {
 public:
  // Takes ownership of `message`, the model of what a click sends.
  RuleStateView(BPoint where, BMessage* message);
  ~RuleStateView() override;

  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void GetPreferredSize(float* width, float* height) override;
  void SetValue(int32 value) override;
  status_t Invoke(BMessage* message = nullptr) override;
  // Each cell's tip names its transition: "Survival on 2 neighbours, one
  // apart (S2m)".
  bool GetToolTipAt(BPoint where, BString* text) override;

  // Whether the picture sheet could be loaded.
  bool HasPictures() const { return fBitmap != nullptr; }
  // How many rules the diagram has sent so far.
  uint32 Sends() const { return fSends; }

  // Lays the transitions' counts (32, indexed like the rule word) and quiet
  // marks over the cells, or takes them away again.
  void SetActivity(const uint64* counts, uint32 quiet);
  void ClearActivity();

 private:
  std::unique_ptr<BBitmap>
      fBitmap;          // the picture sheet: clear pictures above, set ones 64 px below
  uint32 fChangedMask;  // bits changed by the last SetValue; all ones once drawn
  uint32 fSends = 0;
  ActivityOverlay fActivity;
};
