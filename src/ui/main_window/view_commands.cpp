// The mask view, the laser settings and the test playback window. (The other view switches
// are settings: option_commands.cpp binds them.)
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>

#include "ui/dialogs/playback_window.h"
#include "ui/dialogs/questions.h"
#include "ui/main_window/main_window.h"

namespace pirukado {

void MainWindow::ConnectViewCommands() {
  connect(showMaskButton_, &QAbstractButton::clicked, this, &MainWindow::ShowMask);
  connect(hideMaskButton_, &QAbstractButton::clicked, this, &MainWindow::HideMask);
}

void MainWindow::ShowMask() {
  Run([&] {
    Action("maskView")->setChecked(true);
    RefreshDisplay();
  });
}

void MainWindow::HideMask() {
  Run([&] {
    Action("maskView")->setChecked(false);
    RefreshDisplay();
  });
}

void MainWindow::ToggleMaskView() {
  // The menu item has already turned its check mark over; without a mask it stays as it was.
  const bool show = Action("maskView")->isChecked();
  if (!doc_.mask) {
    Action("maskView")->setChecked(!show);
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
    playback->SetZeroWaitPace(settings_.Number(Setting::ZeroWaitPace));
    playback->exec();
  });
  FocusGrid();
}

}  // namespace pirukado
