// Single cells of the field, read and written as the renderers see them:
// (x, y) of the field's map (Combrix::GetBufferInfo), where row 0 is the
// last real row seen through its ghost copy. Writing keeps the ghost rows
// true, so the next generation and the next picture both see the change.
#pragma once

#include "support/SupportDefs.h"

class Combrix;

// Whether cell (x, y) is alive; false outside the field or on a field that
// is not ready.
bool FieldCell(const Combrix& field, int32 x, int32 y);

// Makes cell (x, y) alive or dead, in its real row and its ghost copy.
// Returns whether it changed; a cell outside the field changes nothing.
bool SetFieldCell(Combrix* field, int32 x, int32 y, bool alive);

// Copies the last real row into the top ghost row and the first into the
// bottom one, in a buffer of the field's layout (height + 2 rows of
// width / 32 words).
void RefreshGhostRows(int32 width, int32 height, uint32* buffer);
