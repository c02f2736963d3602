// What the window remembers from one run to the next: its size and place, and the settings
// model's remembered settings (the zoom, the GIF and view options, the colours, the pen and
// the folders of the file dialogs), in QSettings. The window keeps nothing unless it is given
// a store, so tests run with the program's defaults.
#include <QFileInfo>
#include <QSettings>

#include "ui/dialogs/questions.h"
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

// Asks first and says what goes back. The recent files and the language are the user's
// own record and choice, not options: they stay.
void MainWindow::ResetSettings() {
  FocusGrid();
  if (!questions_.Confirm(this, tr("設定を初期値に戻しますか?\n"
                                   "戻るもの: 表示倍率、表示の切り替え、GIF の設定、色、"
                                   "ペンの太さと感度、待ち0の長さ、ファイルを開く場所。\n"
                                   "最近使ったファイルと言語はそのままです。"))) {
    ShowNote(tr("設定はそのままです。"));
    return;
  }
  if (settingsStore_) {
    for (const SettingInfo& info : SettingsTable()) {
      if (info.key) {
        settingsStore_->remove(QString::fromLatin1(info.key));
        for (const char* former : info.formerKeys) {
          settingsStore_->remove(QString::fromLatin1(former));
        }
      }
    }
    settingsStore_->remove(QStringLiteral("window/geometry"));
    settingsStore_->sync();
  }
  settings_.ResetToDefaults();
  ShowNote(tr("設定を初期値に戻しました（最近使ったファイルと言語はそのままです）。"));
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
