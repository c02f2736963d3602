// What the window remembers from one run to the next: its size and place, the zoom, the GIF
// and view options, the colours and the folders of the file dialogs, in QSettings. The
// window keeps nothing unless it is given a store, so tests run with the program's defaults.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QSettings>
#include <algorithm>
#include <functional>
#include <vector>

#include "ui/main_window/main_window.h"
#include "ui/widgets/color_shape.h"
#include "ui/widgets/spin_edit.h"

namespace pirukado {

namespace {

using Remembered = MainWindow::SettingEntry;

Remembered Check(const char* key, QAction* item) {
  // The menu item and its check box are kept equal; triggering the item updates both.
  return {key, [item] { return item->isChecked(); },
          [item](const QVariant& v) {
            if (item->isChecked() != v.toBool()) item->trigger();
          }};
}

Remembered Swatch(const char* key, ColorShape* swatch) {
  return {key, [swatch] { return qulonglong(swatch->GetColor()); },
          [swatch](const QVariant& v) { swatch->SetColor(Color(v.toULongLong() & 0xFFFFFF)); }};
}

Remembered Folder(const char* key, MainWindow::FileDialogMemory& memory) {
  return {key, [&memory] { return memory.directory; },
          [&memory](const QVariant& v) { memory.directory = v.toString(); }};
}

}  // namespace

void MainWindow::RememberSettingsIn(std::unique_ptr<QSettings> store) {
  settings_ = std::move(store);
  // What the window holds now is the default a reset goes back to.
  defaultSettings_.clear();
  for (const auto& [key, value] : CurrentSettings()) {
    defaultSettings_.insert(key, value);
  }
  ApplySettings([this](const QString& key) { return settings_->value(key); });
  if (const QByteArray geometry = settings_->value("window/geometry").toByteArray();
      !geometry.isEmpty()) {
    restoreGeometry(geometry);
  }
}

std::vector<std::pair<QString, QVariant>> MainWindow::CurrentSettings() {
  std::vector<std::pair<QString, QVariant>> values;
  for (const auto& setting : SettingsTable()) {
    values.emplace_back(QString::fromLatin1(setting.key), setting.read());
  }
  return values;
}

void MainWindow::ApplySettings(const std::function<QVariant(const QString&)>& valueOf) {
  for (const auto& setting : SettingsTable()) {
    const QVariant value = valueOf(QString::fromLatin1(setting.key));
    if (value.isValid()) {
      setting.write(value);
    }
  }
  RefreshDisplay();
}

void MainWindow::SaveSettings() {
  if (!settings_) {
    return;
  }
  for (const auto& [key, value] : CurrentSettings()) {
    settings_->setValue(key, value);
  }
  settings_->setValue("window/geometry", saveGeometry());
  settings_->sync();
}

void MainWindow::ResetSettings() {
  if (settings_) {
    settings_->clear();
    settings_->sync();
  }
  if (!defaultSettings_.isEmpty()) {
    ApplySettings([this](const QString& key) { return defaultSettings_.value(key); });
  }
  FocusGrid();
}

std::vector<MainWindow::SettingEntry> MainWindow::SettingsTable() {
  return {
      {"view/zoom", [this] { return zoom_; },
       [this](const QVariant& v) { SetZoom(std::clamp(v.toInt(), 1, 6)); }},
      Check("view/penView", penViewAction_),
      Check("view/pointerCross", pointerCrossAction_),
      Check("view/reversePlay", reversePlayAction_),
      Check("view/laser", laserAction_),
      Check("view/wholeScore", wholeScoreAction_),
      Check("gif/sizeOptimization", sizeOptimizationAction_),
      Check("gif/transparent", transparentGifAction_),
      Check("gif/unchangedPixels", unchangedPixelsAction_),
      Check("gif/fastReduction", fastReductionAction_),
      Check("gif/smallest", smallestGifAction_),
      {"gif/colorReduction", [this] { return colorReductionBox_->currentIndex(); },
       [this](const QVariant& v) {
         const int item = v.toInt();
         if (item >= 0 && item < colorReductionBox_->count()) {
           colorReductionBox_->setCurrentIndex(item);
         }
       }},
      Swatch("gif/unchangedPixelsColor", unchangedPixelsColorSwatch_),
      Swatch("colors/draw", drawColorSwatch_),
      Swatch("colors/background", backgroundColorSwatch_),
      {"pen/size", [this] { return penSizeBox_->Value(); },
       [this](const QVariant& v) { penSizeBox_->SetValue(v.toInt()); }},
      {"pen/sensitivity", [this] { return sensitivityBox_->Value(); },
       [this](const QVariant& v) { sensitivityBox_->SetValue(v.toInt()); }},
      Folder("folders/pictureOpen", pictureOpenDialog_),
      Folder("folders/pictureSave", pictureSaveDialog_),
      Folder("folders/scoreOpen", scoreOpenDialog_),
      Folder("folders/scoreSave", scoreSaveDialog_),
  };
}

}  // namespace pirukado
