// Texts of Qt's file dialog that Qt's own Japanese translation leaves out. Marked here,
// they come into our translations, which Qt's dialogs consult as well.
#include <QtGlobal>

namespace pirukado {

namespace {

[[maybe_unused]] const char* const kFileTypes[] = {
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "Drive"),
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "Unknown"),
};
[[maybe_unused]] const struct {
  const char* source;
  const char* comment;
} kFolderType = QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Folder", "All other platforms");

}  // namespace

}  // namespace pirukado
