// The list of named rules in a rule-list window. Selecting a row sends its
// rule to the invoker target (the rule window, whose rule panel passes it
// on to the engine); rules are added from the running automaton, renamed,
// cut, copied and pasted through one clipboard shared by every list, and
// moved or copied by drag and drop. A dirty flag tells the window whether
// the list changed since it was last loaded or saved.
#pragma once

#include "interface/ListView.h"
#include "rulelist/RuleItem.h"
#include "support/DataIO.h"
#include "support/Locker.h"

#include <string>

class LoadReport;

class RuleListView : public BListView {
 public:
  // The rule clipboard of all rule-list windows, guarded by its lock.
  static RuleItem clip_board;
  static BLocker clip_board_lock;
  // The first line of every rule-list document.
  static const char* const DATA_HEADER;
  // A list never holds more rules than this.
  static constexpr int32 kMaxRules = 1000;

  explicit RuleListView(BRect frame);
  ~RuleListView() override;

  void MessageReceived(BMessage* message) override;
  void KeyDown(const char* bytes, int32 numBytes) override;
  void SelectionChanged() override;
  bool InitiateDrag(BPoint where, int32 index, bool wasSelected) override;
  // The list's invocation (double-click, Enter) renames the selected rule.
  status_t Invoke(BMessage* message = nullptr) override;

  // An index below 0 or past the end appends. Nothing happens when the list
  // is full. The selection stays as it was.
  void AddRule(const char* name, uint32 rule, int32 index);
  // Inserts before the selected row (or appends) and selects the new row.
  void AddRule(const char* name, uint32 rule);
  // From a message with "rule" and "name": the name dialog's, or a drop.
  // A drop from this list moves the dragged row; a full list takes nothing
  // and beeps.
  void AddRule(BMessage* message);
  void RemoveRule(int32 index);
  // Removes the selected row and selects the one that moved into its place.
  void RemoveRule();
  void RemoveAll();

  // 0xFFFFFFFF and null when there is no such row.
  uint32 RuleData(int32 index) const;
  void SetRuleData(uint32 rule, int32 index);
  const char* RuleName(int32 index) const;
  void SetRuleName(const char* name, int32 index);

  bool HasSelection() const { return CurrentSelection() >= 0; }
  void SetDirty(bool dirty) { fDirty = dirty; }
  bool IsDirty() const { return fDirty; }

  // Copy also hands the rule to the desktop as Copy as Text does; Paste
  // takes the desktop's text as Paste Text does when another program put
  // it there since, and else the rule clipboard. Beeps when the list is full.
  void CopyRule();
  void PasteRule();
  // The desktop's clipboard: the selected rule as one line of text, and
  // rules from lines of text, inserted where PasteRule inserts (the first
  // of them then selected); an alert says how many lines were no rule.
  void CopyAsText();
  void PasteText();

  // The add dialog, for the rule panel's answer with the current rule; a
  // beep instead when the list is full.
  void DialogAdd(BMessage* reply);
  // Opens with a beep; with nothing selected there is only the beep.
  void DialogRename();
  void Rename(BMessage* message);

  // Replaces every row by the document read from `source`; 0 or the read's
  // error. A document without the header line is loaded only if the user
  // agrees. `report`, when given, tells whether the user declined (the list
  // is then untouched) and what the reader's limits left out.
  status_t LoadRules(BDataIO* source, LoadReport* report = nullptr);
  // Writes the whole list as a document in one write; the bytes written or
  // a negative error (a short write counts as an error).
  ssize_t SaveRules(BDataIO* destination);

 private:
  RuleItem* RuleAt(int32 index) const;
  // The selected rule as a line of text; empty when nothing is selected.
  std::string SelectedLine() const;
  void PasteLines(const std::string& text);

  // The line the last Copy handed the desktop, guarded by clip_board_lock.
  static std::string copied_line;
  // The row a drag from this list carries, where it is now; -1 when it went.
  int32 DraggedRow(const BMessage* drag) const;

  bool fDirty;
};
