// What the window remembers from one run to the next: its size and place, and the settings
// model's remembered settings (the zoom, the GIF and view options, the colours, the pen and
// the folders of the file dialogs), in QSettings. The window keeps nothing unless it is given
// a store, so tests run with the program's defaults.
#include <QFileInfo>
#include <QSettings>

#include "ui/main_window/main_window.h"

namespace pirukado {

void MainWindow::RememberSettingsIn(std::unique_ptr<QSettings> store) {
  settingsStore_ = std::move(store);
  settings_.ReadFrom(*settingsStore_);
  if (const QByteArray geometry = settingsStore_->value("window/geometry").toByteArray();
      !geometry.isEmpty()) {
    restoreGeometry(geometry);
  }
}

void MainWindow::SaveSettings() {
  if (!settingsStore_) {
    return;
  }
  settings_.WriteTo(*settingsStore_);
  settingsStore_->setValue("window/geometry", saveGeometry());
  settingsStore_->sync();
}

void MainWindow::ResetSettings() {
  if (settingsStore_) {
    settingsStore_->clear();
    settingsStore_->sync();
  }
  settings_.ResetToDefaults();
  FocusGrid();
}

QString MainWindow::FolderOf(const FileDialogMemory& dialog) const {
  return settings_.Text(dialog.folder);
}

void MainWindow::Remember(FileDialogMemory& dialog, const QString& path) {
  const QFileInfo info(path);
  settings_.Set(dialog.folder, info.absolutePath());
  dialog.fileName = info.absoluteFilePath();
}

}  // namespace pirukado
