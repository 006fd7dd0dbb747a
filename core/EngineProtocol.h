// The engine's message protocol: the codes that control windows, the display
// and tests send to the engine looper, and the names of their fields. The
// engine looper offers each message to the screen, generation and render
// handlers in turn and answers the daemon's own codes itself; a request
// gets its reply under the same code.
#pragma once

#include "support/SupportDefs.h"

namespace engine_protocol {

// ---- the engine looper: the daemon's settings ----------------------------
inline constexpr uint32 kStep = 'CbP0';           // stop running, or one frame more
inline constexpr uint32 kGo = 'CbP1';             // run continuously
inline constexpr uint32 kSetPeriod = 'CbP2';      // kPeriodField
inline constexpr uint32 kGetPeriod = 'CbP3';      // reply: kPeriodField
inline constexpr uint32 kSetSpeed = 'CbP4';       // kSpeedField (kReplyField unused)
inline constexpr uint32 kGetSpeed = 'CbP5';       // reply: kSpeedField
inline constexpr uint32 kGetFrameRates = 'CbP7';  // reply: the three rate fields
inline constexpr uint32 kSetPriority = 'CbP8';    // kPriorityField
inline constexpr uint32 kSync = 'CbP9';           // reply once all before it is handled
inline constexpr uint32 kSetAvoidFlash = 'CbP:';  // kValueField, 1 or 0
// Counting the live cells of each generation: kValueField, 1 (on) or 0.
inline constexpr uint32 kRecordPopulation = 'CbP;';
// The counts after generation kGenerationField (int64). Reply:
// kGenerationField (the first count's generation), kCountsField (B_RAW_TYPE,
// int64 per generation, -1 where none was counted), kLastField (int64, the
// field's generation now), and kMarksField (B_RAW_TYPE, pairs of int64
// generation and int64 kind, PopulationHistory::MarkKind) from that
// generation on.
inline constexpr uint32 kGetPopulation = 'CbP<';

// ---- the generation handler: the cell field -------------------------------
// Fill the whole field at random: an undo step, except the engine's own
// fill at start-up, which carries kStartUpField.
inline constexpr uint32 kRandomize = 'CbG1';
inline constexpr uint32 kSetRule = 'CbG2';      // kRuleField
inline constexpr uint32 kGetRule = 'CbG3';      // reply: kRuleField
inline constexpr uint32 kResizeField = 'CbG4';  // kWidthField, kHeightField (int16)
// The whole field as RLE text. Reply: kTextField (B_RAW_TYPE, no NUL); a
// kPathField in the request comes back unchanged, so the asker need not
// remember where the text was to go.
inline constexpr uint32 kExportPattern = 'CbG6';
// kTextField (B_RAW_TYPE): an RLE file, put in the middle of the field with
// its rule. Reply: kRuleField (the rule now in force) and kLostField (int64,
// live cells that did not fit), or kErrorField (string) with the field
// untouched.
inline constexpr uint32 kImportPattern = 'CbG7';
// Counting of the transitions each generation takes: kValueField, 1 on, 0
// off. Off, it costs the generation nothing.
inline constexpr uint32 kSetActivity = 'CbG8';
// Reply: kCountsField (32 int64, indexed like the rule word: the cells that
// took each transition in the last generation) and kQuietField (int32, the
// transitions untaken over the last 100 generations), both empty while
// counting is off.
inline constexpr uint32 kGetActivity = 'CbG9';
// Drawing on the display: kPointField (BPoint, one or more pixels of the
// display's bitmap; each is joined to the one before by a line of cells),
// kValueField (int32: 1 makes cells live, 0 dead), kStartField (bool, true
// on the press: a new stroke, which is one undo step until kEndStroke).
// Applied between two generations and painted at once, also while paused.
inline constexpr uint32 kDrawCells = 'CbGd';
inline constexpr uint32 kEndStroke = 'CbGe';  // the button went up
// The user's last changes to the cells (strokes, imports, Randomize) taken
// back and forth; nothing happens when there is none. Generations are not
// steps.
inline constexpr uint32 kUndo = 'CbGu';
inline constexpr uint32 kRedo = 'CbGr';
inline constexpr uint32 kGetHistory = 'CbGh';  // reply: kUndoField, kRedoField (int32 steps)

// ---- the selection handler: the selected block and the Edit menu ----------
// A block of whole rows and columns: kRowField, kColumnField, kRowsField,
// kColumnsField (int32), clipped to the field; no rows or columns select
// nothing.
inline constexpr uint32 kSelectCells = 'CbE0';
inline constexpr uint32 kSelectAll = 'CbE1';
inline constexpr uint32 kGetSelection = 'CbE2';  // reply: the block's four fields
// The selected cells as RLE text. Reply: kTextField (B_RAW_TYPE, no NUL), or
// kErrorField with nothing selected.
inline constexpr uint32 kCopyCells = 'CbE3';
inline constexpr uint32 kCutCells = 'CbE4';  // as kCopyCells, then the block is cleared
inline constexpr uint32 kClearCells = 'CbE5';
inline constexpr uint32 kClearOutside = 'CbE6';
inline constexpr uint32 kFillCells = 'CbE7';  // at random, as kRandomize fills
// kTextField (B_RAW_TYPE): a pattern put with its top-left cell at the
// selection's, else at the pointer's cell, else in the middle of what the
// display shows. Reply as for kImportPattern.
inline constexpr uint32 kPasteCells = 'CbE8';
// The pixel under the pointer in the display, kPointField (BPoint, bitmap
// pixels), or none once the pointer has left it: a paste without a
// selection lands at its cell.
inline constexpr uint32 kPointerCell = 'CbE9';
// A Ctrl-drag in the display selects the block between the cells under its
// first and its latest point: kPointField (BPoint, bitmap pixels), and
// kStartField (bool, true) on the press.
inline constexpr uint32 kSelectFrom = 'CbEA';

// ---- the screen handler: the display --------------------------------------
inline constexpr uint32 kScreenNoOp = 'CbS1';
inline constexpr uint32 kCreateScreen = 'CbS2';
inline constexpr uint32 kScreenShown = 'CbS5';   // sent by the display window
inline constexpr uint32 kScreenHidden = 'CbS6';  // sent by the display window
// The display window's pixels as they are between two frames. Reply:
// kPixelsField (B_RAW_TYPE, 0xAARRGGBB words, rows of kWidthField words) and
// kWidthField, kHeightField (int32), or kErrorField without a display; a
// kPathField in the request comes back unchanged.
inline constexpr uint32 kCopyPicture = 'CbS7';
// One frame more, made at once while the engine is paused (after kStep),
// then its picture. Reply as for kCopyPicture, or kErrorField with
// kValueField 1 when the frame loop does not wait yet: ask again.
inline constexpr uint32 kRecordFrame = 'CbS8';
// The recording is over: the engine runs again if the first kRecordFrame
// paused it.
inline constexpr uint32 kRecordEnd = 'CbS9';

// ---- the render handler: colours, dot size, method -------------------------
inline constexpr uint32 kSetColor = 'CbC0';   // kColorField: r<<24|g<<16|b<<8|state; the
                                              // display sends it bare when activated
inline constexpr uint32 kSetColors = 'CbC2';  // kColorsField, rgb_color items
inline constexpr uint32 kGetColors = 'CbC3';  // kLengthField; reply: kColorsField
inline constexpr uint32 kSetScale = 'CbR0';   // kScaleField: 1, 2, 4 or 8
inline constexpr uint32 kSetMethod = 'CbR2';  // kIndexField: 0 to 3

// ---- field names ----------------------------------------------------------
inline constexpr const char* kPeriodField = "period";
inline constexpr const char* kSpeedField = "speed";
inline constexpr const char* kReplyField = "reply";
inline constexpr const char* kMinRateField = "min rate";
inline constexpr const char* kMaxRateField = "max rate";
inline constexpr const char* kCurrentRateField = "current rate";
inline constexpr const char* kPriorityField = "priority";
inline constexpr const char* kValueField = "value";
inline constexpr const char* kRuleField = "rule";
inline constexpr const char* kWidthField = "width";
inline constexpr const char* kHeightField = "height";
inline constexpr const char* kColorField = "color";
inline constexpr const char* kColorsField = "colors";
inline constexpr const char* kLengthField = "length";
inline constexpr const char* kScaleField = "scale";
inline constexpr const char* kIndexField = "index";
inline constexpr const char* kTextField = "text";
inline constexpr const char* kPathField = "path";
inline constexpr const char* kLostField = "lost";
inline constexpr const char* kErrorField = "error";
inline constexpr const char* kPixelsField = "pixels";
inline constexpr const char* kPointField = "point";
inline constexpr const char* kStartField = "start";
inline constexpr const char* kStartUpField = "start up";
inline constexpr const char* kUndoField = "undo";
inline constexpr const char* kRedoField = "redo";
inline constexpr const char* kGenerationField = "generation";
inline constexpr const char* kCountsField = "counts";
inline constexpr const char* kLastField = "last";
inline constexpr const char* kMarksField = "marks";
inline constexpr const char* kRowField = "row";
inline constexpr const char* kColumnField = "column";
inline constexpr const char* kRowsField = "rows";
inline constexpr const char* kColumnsField = "columns";
inline constexpr const char* kQuietField = "quiet";

}  // namespace engine_protocol
