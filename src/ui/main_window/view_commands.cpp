// The view switches: pen picture, pointer cross, reverse playback, laser and mask. Each
// check box and its menu item always show the same state, and the renderers' flags follow.
// Also the laser settings and the test playback window.
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>

#include "ui/dialogs/playback_window.h"
#include "ui/dialogs/questions.h"
#include "ui/main_window/main_window.h"

namespace pirukado {

void MainWindow::ConnectViewCommands() {
  ConnectCommand(penViewCheck_, nullptr, &MainWindow::SetPenViewFromCheck);
  ConnectCommand(nullptr, penViewAction_, &MainWindow::SetPenViewFromItem);
  ConnectCommand(pointerCrossCheck_, nullptr, &MainWindow::SetPointerCrossFromCheck);
  ConnectCommand(nullptr, pointerCrossAction_, &MainWindow::SetPointerCrossFromItem);
  ConnectCommand(reversePlayCheck_, nullptr, &MainWindow::SetReversePlayFromCheck);
  ConnectCommand(nullptr, reversePlayAction_, &MainWindow::SetReversePlayFromItem);
  ConnectCommand(laserCheck_, nullptr, &MainWindow::SetLaserFromCheck);
  ConnectCommand(nullptr, laserAction_, &MainWindow::SetLaserFromItem);
  ConnectCommand(showMaskButton_, nullptr, &MainWindow::ShowMask);
  ConnectCommand(hideMaskButton_, nullptr, &MainWindow::HideMask);
  ConnectCommand(nullptr, maskViewAction_, &MainWindow::ToggleMaskView);
  ConnectCommand(laserSettingsButton_, nullptr, &MainWindow::OpenLaserSettings);
  ConnectCommand(testPlaybackButton_, testPlaybackAction_, &MainWindow::OpenTestPlayback);
}

void MainWindow::SetPenViewFromCheck() {
  Run([&] {
    doc_.view.penView = penViewCheck_->isChecked();
    penViewAction_->setChecked(penViewCheck_->isChecked());
    FocusGrid();
    RefreshDisplay();
  });
}

void MainWindow::SetPointerCrossFromCheck() {
  Run([&] {
    pointerCrossAction_->setChecked(pointerCrossCheck_->isChecked());
    FocusGrid();
    RefreshDisplay();
  });
}

void MainWindow::SetReversePlayFromCheck() {
  doc_.view.reversePlay = reversePlayCheck_->isChecked();
  reversePlayAction_->setChecked(reversePlayCheck_->isChecked());
}

void MainWindow::SetLaserFromCheck() {
  Run([&] {
    doc_.view.laserView = laserCheck_->isChecked();
    laserAction_->setChecked(laserCheck_->isChecked());
    FocusGrid();
    RefreshDisplay();
  });
}

// The menu item has already turned its check mark over.
void MainWindow::SetPenViewFromItem() {
  penViewCheck_->setChecked(penViewAction_->isChecked());
  SetPenViewFromCheck();
}

void MainWindow::SetPointerCrossFromItem() {
  pointerCrossCheck_->setChecked(pointerCrossAction_->isChecked());
  SetPointerCrossFromCheck();
}

void MainWindow::SetReversePlayFromItem() {
  reversePlayCheck_->setChecked(reversePlayAction_->isChecked());
  SetReversePlayFromCheck();
}

void MainWindow::SetLaserFromItem() {
  laserCheck_->setChecked(laserAction_->isChecked());
  SetLaserFromCheck();
}

void MainWindow::ShowMask() {
  Run([&] {
    maskViewAction_->setChecked(true);
    RefreshDisplay();
  });
}

void MainWindow::HideMask() {
  Run([&] {
    maskViewAction_->setChecked(false);
    RefreshDisplay();
  });
}

void MainWindow::ToggleMaskView() {
  // The menu item has already turned its check mark over; without a mask it stays as it was.
  const bool show = maskViewAction_->isChecked();
  if (!doc_.mask) {
    maskViewAction_->setChecked(!show);
    return;
  }
  Run([&] {
    (show ? showMaskButton_ : hideMaskButton_)->setChecked(true);
    RefreshDisplay();
  });
}

// The laser's origin and colour, set in the size-and-colour dialog, which allows an origin
// of 0 while it serves this use. The display is redrawn even when the user cancels.
void MainWindow::OpenLaserSettings() {
  Run([&] {
    SizeAndColorValues preset;
    preset.x = doc_.view.laserOrigin.x;
    preset.y = doc_.view.laserOrigin.y;
    preset.swatch = doc_.view.laserColor;
    if (const auto answer =
            questions_.AskSizeAndColor(this, SizeAndColorUse::LaserSettings, preset)) {
      doc_.view.laserOrigin = Point{answer->x, answer->y};
      doc_.view.laserColor = answer->swatch.value_or(questions_.SizeAndColorSwatch());
    }
    FocusGrid();
    RefreshDisplay();
  });
}

void MainWindow::OpenTestPlayback() {
  Run([&] {
    // One playback window for the whole run, made at its first use.
    auto* playback = findChild<PlaybackWindow*>("playbackWindow", Qt::FindDirectChildrenOnly);
    if (!playback) {
      playback = new PlaybackWindow(doc_, this);
    }
    // The song as it is now; with one, playback follows its clock.
    playback->SetSong(doc_.song);
    playback->exec();
  });
  FocusGrid();
}

}  // namespace pirukado
