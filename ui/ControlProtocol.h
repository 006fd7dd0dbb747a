// The control windows' message protocol: the codes that menus, buttons,
// file panels and controls send to the control window's pattern files and
// field editing, the rule panel and its Set Rule window, and the colour
// panel.
#pragma once

#include "support/SupportDefs.h"

namespace control_protocol {

// ---- the pattern files (PatternFiles): the File menu's items ---------------
inline constexpr uint32 kExportItem = 'LcEx';
inline constexpr uint32 kImportItem = 'LcIm';
inline constexpr uint32 kPictureItem = 'LcPi';
// What their panels send: the chosen file.
inline constexpr uint32 kExportChosen = 'LcEc';
inline constexpr uint32 kImportChosen = 'LcIc';
inline constexpr uint32 kPictureChosen = 'LcPc';
// A file dropped on the display, in "refs": imported as a chosen one is,
// though the panels keep their folder.
inline constexpr uint32 kImportDropped = 'LcId';

// ---- the field editing (FieldEditing): the Edit menu's clipboard items -----
inline constexpr uint32 kEditCut = 'FeCt';
inline constexpr uint32 kEditCopy = 'FeCp';
inline constexpr uint32 kEditPaste = 'FePs';

// ---- the rule panel ---------------------------------------------------------
inline constexpr uint32 kAlternate = 'Altr';  // the "Alternate" button
inline constexpr uint32 kClear = 'Cler';      // no rule bit set
inline constexpr uint32 kFill = 'Fill';       // every rule bit set
// A rule the engine already runs, installed elsewhere (an imported
// pattern's): shown, not sent. Carries the int32 "rule".
inline constexpr uint32 kShowRule = 'RpSh';
// Play > Show Activity, and what it tells the rule panel: int32 "value", 1
// to lay the engine's transition counts over the diagram, 0 to stop.
inline constexpr uint32 kShowActivity = 'RpAc';

// ---- the Set Rule window (SetRuleDialog) ------------------------------------
inline constexpr uint32 kSetRuleApply = 'SrOk';    // "OK", or Enter
inline constexpr uint32 kSetRuleForward = 'SrFw';  // comes forward

// ---- the colour panel -------------------------------------------------------
inline constexpr uint32 kPicked = 'Colr';       // the picker
inline constexpr uint32 kSynchronize = 'Auto';  // the "Synchronize" check box
inline constexpr uint32 kSelected = 'Slct';     // the swatch row, while synchronized

// ---- the population window ------------------------------------------------
inline constexpr uint32 kPopulationItem = 'PpSh';     // Play > Population, to "Controler"
inline constexpr uint32 kPopulationPoll = 'PpPl';     // the window's timer
inline constexpr uint32 kPopulationCopy = 'PpCp';     // Edit > Copy: the series as CSV
inline constexpr uint32 kPopulationPicture = 'PpPi';  // File > Save Picture...
inline constexpr uint32 kPopulationPictureChosen = 'PpPc';
inline constexpr uint32 kPopulationLinear = 'PpLn';       // Scale > Linear
inline constexpr uint32 kPopulationLogarithmic = 'PpLg';  // Scale > Logarithmic

// ---- the animation recorder ---------------------------------------------
inline constexpr uint32 kAnimationItem = 'AnSh';    // File > Save Animation..., to "Controler"
inline constexpr uint32 kAnimationRecord = 'AnRc';  // the "Record..." button
inline constexpr uint32 kAnimationChosen = 'AnCh';  // its save panel's choice
inline constexpr uint32 kAnimationCancel = 'AnCn';  // the "Cancel" button
inline constexpr uint32 kAnimationRetry = 'AnRt';   // ask for the frame again

// ---- the neighbours window ------------------------------------------------
inline constexpr uint32 kNeighboursItem = 'NbSh';  // Play > Explore Neighbours, to "Controler"
inline constexpr uint32 kNeighboursTick = 'NbTk';  // its 60 Hz timer

}  // namespace control_protocol
