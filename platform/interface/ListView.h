// A vertical list of items that the user selects with the mouse and the
// keyboard. Items stack with no gaps, each as tall as it says; the list
// never frees them. Every change of the selection calls SelectionChanged()
// and sends the selection message; a double-click, Enter or Space sends
// the invocation message. Both go to the target, by default the window.
#pragma once

#include "app/Invoker.h"
#include "interface/View.h"

#include <memory>
#include <vector>

class BListItem;
class BList;
class BScrollView;

enum list_view_type { B_SINGLE_SELECTION_LIST = 0, B_MULTIPLE_SELECTION_LIST = 1 };

class BListView : public BView, public BInvoker {
 public:
  BListView(BRect frame, const char* name, list_view_type type = B_SINGLE_SELECTION_LIST,
            uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
            uint32 flags = B_WILL_DRAW | B_NAVIGABLE | B_FRAME_EVENTS);
  ~BListView() override;

  // ---- hooks --------------------------------------------------------------
  void AttachedToWindow() override;
  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
  void MouseUp(BPoint where) override;
  void KeyDown(const char* bytes, int32 numBytes) override;
  void MakeFocus(bool focus = true) override;
  void FrameResized(float newWidth, float newHeight) override;
  void TargetedByScrollView(BScrollView* scrollView) override;
  void MessageReceived(BMessage* message) override;
  // After each change of the selection, before the selection message.
  virtual void SelectionChanged();
  // The button went down at `where` on item `index` (selected before the
  // press when `wasSelected`) and the mouse then moved 5 pixels or more.
  // True when a drag was started; the list then stops following the mouse.
  virtual bool InitiateDrag(BPoint where, int32 index, bool wasSelected);

  // ---- items ----------------------------------------------------------------
  virtual bool AddItem(BListItem* item);
  virtual bool AddItem(BListItem* item, int32 index);
  virtual bool AddList(BList* list);
  virtual bool AddList(BList* list, int32 index);
  virtual bool RemoveItem(BListItem* item);
  virtual BListItem* RemoveItem(int32 index);
  virtual bool RemoveItems(int32 index, int32 count);
  virtual void MakeEmpty();
  BListItem* ItemAt(int32 index) const;
  BListItem* FirstItem() const;
  BListItem* LastItem() const;
  int32 CountItems() const { return static_cast<int32>(fItems.size()); }
  bool IsEmpty() const { return fItems.empty(); }
  bool HasItem(BListItem* item) const { return IndexOf(item) >= 0; }
  int32 IndexOf(BListItem* item) const;
  // The item whose row holds the point's y; -1 above or below every row.
  int32 IndexOf(BPoint point) const;
  BListItem** Items() { return fItems.data(); }
  bool SwapItems(int32 a, int32 b);
  bool MoveItem(int32 from, int32 to);
  bool ReplaceItem(int32 index, BListItem* item);
  // `compare` gets pointers to the two item pointers. Deselects all first.
  void SortItems(int (*compare)(const void*, const void*));
  void DoForEach(bool (*func)(BListItem* item));
  void DoForEach(bool (*func)(BListItem* item, void* arg), void* arg);

  // The item's row: the list's full width, invalid without such an item.
  BRect ItemFrame(int32 index);
  void InvalidateItem(int32 index);
  void ScrollToSelection();

  // ---- selection ----------------------------------------------------------------
  list_view_type ListType() const { return fType; }
  void SetListType(list_view_type type);
  // Selects the item; with `extend` (multiple lists) others stay selected.
  void Select(int32 index, bool extend = false);
  void Select(int32 from, int32 to, bool extend = false);
  bool IsItemSelected(int32 index) const;
  // The i-th selected index, in list order; -1 past the last.
  int32 CurrentSelection(int32 i = 0) const;
  void Deselect(int32 index);
  void DeselectAll();
  void DeselectExcept(int32 exceptFrom, int32 exceptTo);

  // Both take ownership; null removes the message.
  virtual void SetSelectionMessage(BMessage* message);
  virtual void SetInvocationMessage(BMessage* message);
  BMessage* SelectionMessage() const { return fSelectionMessage.get(); }
  uint32 SelectionCommand() const;
  BMessage* InvocationMessage() const { return Message(); }
  uint32 InvocationCommand() const { return Command(); }
  // Sends `message` (or the invocation message) with "when", "source" and
  // "index": the first selected index or -1 in a single list, every
  // selected index in a multiple one.
  status_t Invoke(BMessage* message = nullptr) override;

 private:
  struct Tracking {
    bool active = false;
    BPoint where;
    int32 index = -1;
    bool wasSelected = false;
    bool dragTried = false;
    bool narrow = false;  // the release selects only the pressed row
  };

  void UpdateItem(BListItem* item);
  // Puts `added` (none of them here yet) at `index` and fixes what follows.
  void InsertItems(int32 index, const std::vector<BListItem*>& added);
  void Layout() const;
  float DataHeight() const;
  void FixupScrollBar();
  void ScrollToIndex(int32 index);
  bool SetSelected(int32 index, bool selected);
  void SelectionDone(bool changed);
  void KeySelect(int32 index, bool extend);
  int32 NextEnabled(int32 from, int32 step) const;
  int32 PageTarget(int32 from, int32 direction) const;

  list_view_type fType;
  std::vector<BListItem*> fItems;
  mutable std::vector<float> fTops;  // top of each row; empty when stale
  mutable bool fLayoutValid;
  std::unique_ptr<BMessage> fSelectionMessage;
  BScrollView* fScrollView;
  int32 fAnchor;  // where a Shift selection extends from
  int32 fCursor;  // the row the keyboard moves from
  int32 fLastClickIndex;
  BPoint fLastClickWhere;
  Tracking fTrack;
};
