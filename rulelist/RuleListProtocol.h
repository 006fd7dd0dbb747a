// The rule lists' message protocol: the codes that the Edit and File menus,
// the name dialog, drags and the application send to a rule-list window,
// its list view and the name dialog.
#pragma once

#include "support/SupportDefs.h"

namespace rule_list_protocol {

// ---- the list view: the Edit menu, the name dialog, drags -----------------
inline constexpr uint32 kDialogAdd = 'DgAd';  // "Add Current Rule...": asks the engine, then a name
inline constexpr uint32 kDialogRename = 'DgRn';  // "Rename...": asks a name for the selected rule
inline constexpr uint32 kCopy = 'RlR0';
inline constexpr uint32 kCut = 'RlR1';
inline constexpr uint32 kPaste = 'RlR2';
inline constexpr uint32 kRemove = 'RlR3';  // the selected rule
inline constexpr uint32 kRename = 'RlR5';  // "name": the name dialog's answer
// "rule" (int32) and "name": the name dialog's answer, or a dropped rule,
// which also carries where it was dragged from ("index", "row").
inline constexpr uint32 kAdd = 'RlR6';
inline constexpr uint32 kCopyText = 'RlR7';   // to the desktop's clipboard
inline constexpr uint32 kPasteText = 'RlR8';  // from it

// ---- the window: the File menu, the application ---------------------------
inline constexpr uint32 kSave = 'RwSv';
inline constexpr uint32 kSaveAs = 'DgSv';
inline constexpr uint32 kRevert = 'Dgrt';  // asks first
inline constexpr uint32 kRevertConfirmed = 'RwRt';
inline constexpr uint32 kActivate = 'RwAc';  // the application: come forward

// ---- the name dialog -------------------------------------------------------
inline constexpr uint32 kConfirm = 'OkOk';  // the OK button, or Enter in the text field

}  // namespace rule_list_protocol
