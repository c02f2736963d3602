/*
 * Filters a document's mask and keeps the previous one for undo.
 */
#include "core/edit/mask_edit.h"

#include <utility>

namespace pirukado {

bool ExtractMaskContours(Document& doc, bool grey, const ContourProgress& progress) {
  if (!doc.mask) return false;
  // Filtered before either picture is moved, so a throw here leaves the document unchanged.
  Image filtered = ExtractMaskContours(*doc.mask, grey, progress);
  doc.maskUndo = std::move(*doc.mask);
  doc.mask = std::move(filtered);
  return true;
}

void UndoMask(Document& doc) {
  if (!doc.mask) return;
  if (!doc.maskUndo) {
    // With nothing stored yet, undo only saves a copy and the mask stays as it is.
    doc.maskUndo = doc.mask;
    return;
  }
  std::swap(*doc.mask, *doc.maskUndo);
}

}  // namespace pirukado
