#pragma once

#include "core/picture/contour.h"
#include "core/score/document.h"

namespace pirukado {

// The mask commands of a document.

// Nothing happens (false) when there is no mask. Otherwise the mask as it was goes to
// maskUndo and the mask becomes the filtered picture.
bool ExtractMaskContours(Document& doc, bool grey, const ContourProgress& progress = {});

// One-level mask undo: swaps the mask and maskUndo, so a second undo restores the first
// state. Does nothing without a mask.
void UndoMask(Document& doc);

}  // namespace pirukado
