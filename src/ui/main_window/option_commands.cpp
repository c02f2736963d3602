// The settings' controls bound to the settings model and what a changed setting does, the
// zoom, and the colour swatches that open the colour dialog.
#include <QAction>
#include <QCheckBox>
#include <utility>

#include "ui/dialogs/questions.h"
#include "ui/main_window/main_window.h"
#include "ui/settings_binding.h"
#include "ui/widgets/color_shape.h"
#include "ui/widgets/radio_group.h"

namespace pirukado {

// Binds the settings model to the window's controls and carries changed settings on into the
// document's view flags and the display. BindSettings ties the controls to the model, subscribes
// to its changed signal and then brings the view flags and the smallest-GIF box up to date by
// hand. From then on OnSettingChanged decides what a setting touches. The zoom and colour commands
// write to the model and leave the redraw to that path.
void MainWindow::ConnectOptionCommands() {
  connect(drawColorSwatch_, &ColorShape::pressed, this, &MainWindow::ChooseDrawColor);
  connect(backgroundColorSwatch_, &ColorShape::pressed, this, &MainWindow::ChooseBackgroundColor);
  connect(unchangedPixelsColorSwatch_, &ColorShape::pressed, this,
          &MainWindow::ChooseUnchangedPixelsColor);
}

void MainWindow::BindSettings() {
  const std::pair<Setting, QCheckBox*> checks[] = {
      {Setting::SizeOptimization, sizeOptimizationCheck_},
      {Setting::TransparentGif, transparentGifCheck_},
      {Setting::UnchangedPixels, unchangedPixelsCheck_},
      {Setting::SmallestGif, smallestGifCheck_},
      {Setting::PenView, penViewCheck_},
      {Setting::PointerCross, pointerCrossCheck_},
      {Setting::ReversePlay, reversePlayCheck_},
      {Setting::Laser, laserCheck_},
  };
  for (const auto& [setting, check] : checks) {
    BindCheck(settings_, setting, check);
    // A click on a check box leaves the keys with the grid.
    connect(check, &QCheckBox::clicked, this, &MainWindow::FocusGrid);
  }
  BindChoice(settings_, Setting::Zoom, zoomGroup_, 1);
  connect(zoomGroup_, &RadioGroup::clicked, this, &MainWindow::FocusGrid);
  BindChoice(settings_, Setting::ColorReduction, colorReductionBox_);
  BindColour(settings_, Setting::DrawColor, drawColorSwatch_);
  BindColour(settings_, Setting::BackgroundColor, backgroundColorSwatch_);
  BindColour(settings_, Setting::UnchangedPixelsColor, unchangedPixelsColorSwatch_);
  BindNumber(settings_, Setting::PenSize, penSizeBox_);
  BindNumber(settings_, Setting::Sensitivity, sensitivityBox_);
  BindNumber(settings_, Setting::IntervalCount, intervalCountBox_);
  BindNumber(settings_, Setting::ZeroWaitPace, zeroWaitPaceBox_);
  // The status line names a filled shape's colour, which is the background swatch's.
  connect(&settings_, &SettingsModel::changed, this, [this](Setting setting) {
    // OnSettingChanged does nothing for this colour, so the status line is brought up to date
    // here.
    if (setting == Setting::BackgroundColor) {
      ShowStatus();
    }
  });
  connect(&settings_, &SettingsModel::changed, this, &MainWindow::OnSettingChanged);
  // The signal tells only of later changes, so the flags the document keeps for itself are copied
  // once from the settings as they stand now.
  doc_.view.penView = settings_.Flag(Setting::PenView);
  doc_.view.reversePlay = settings_.Flag(Setting::ReversePlay);
  doc_.view.laserView = settings_.Flag(Setting::Laser);
  // One call serves all three settings of that case, since the box's state is worked out from the
  // whole model and not from the setting passed in.
  OnSettingChanged(Setting::SizeOptimization);
}

// A break leads on to RefreshDisplay, while a return leaves the lambda and skips it. PenView
// stores its flag and redraws; DrawColor falls to the default and does neither.
void MainWindow::OnSettingChanged(Setting setting) {
  Run([&] {
    switch (setting) {
      case Setting::PenView:
        doc_.view.penView = settings_.Flag(setting);
        break;
      case Setting::ReversePlay:
        doc_.view.reversePlay = settings_.Flag(setting);
        return;
      case Setting::Laser:
        doc_.view.laserView = settings_.Flag(setting);
        break;
      case Setting::Zoom:
      case Setting::PointerCross:
      case Setting::WholeScore:
        break;
      case Setting::SizeOptimization:
      case Setting::TransparentGif:
      case Setting::UnchangedPixels: {
        const bool offered = SmallestGifOffered(settings_);
        smallestGifCheck_->setEnabled(offered);
        RefreshCommandStates();
        return;
      }
      default:
        return;
    }
    RefreshDisplay();
  });
}

void MainWindow::ZoomIn() {
  Run([&] { settings_.Set(Setting::Zoom, settings_.Number(Setting::Zoom) + 1); });
}

void MainWindow::ZoomOut() {
  Run([&] { settings_.Set(Setting::Zoom, settings_.Number(Setting::Zoom) - 1); });
}

void MainWindow::ChooseDrawColor() {
  Run([&] {
    // The test is whether there is an answer, not what it is: a colour whose number is 0 is still
    // stored, and no answer leaves the setting alone.
    if (const auto color = questions_.ChooseColor(this, settings_.ColourOf(Setting::DrawColor))) {
      settings_.Set(Setting::DrawColor, qulonglong(*color));
    }
  });
}

void MainWindow::ChooseBackgroundColor() {
  Run([&] {
    if (const auto color =
            questions_.ChooseColor(this, settings_.ColourOf(Setting::BackgroundColor))) {
      settings_.Set(Setting::BackgroundColor, qulonglong(*color));
    }
  });
}

// The colour dialog opens where it was last left, not at the swatch's colour.
void MainWindow::ChooseUnchangedPixelsColor() {
  Run([&] {
    if (const auto color = questions_.ChooseColor(this, std::nullopt)) {
      settings_.Set(Setting::UnchangedPixelsColor, qulonglong(*color));
    }
  });
}

void MainWindow::SetInterfaceLanguage(Language language) {
  interfaceLanguage_ = language;
  Action(language == Language::Japanese ? "japanese" : "english")->setChecked(true);
}

void MainWindow::SwitchLanguage(Language language) {
  Run([&] {
    // Stored before the comparison, so that going back to the running language replaces an earlier
    // choice. Running in Japanese, picking English stores it and shows the message; picking
    // Japanese again stores that and stays silent, as interfaceLanguage_ has not moved.
    StoreLanguage(language);
    if (language == interfaceLanguage_) return;
    questions_.ShowMessage(this,
                           tr("表示する言語は、次にプログラムを起動したときから切り替わります。"));
  });
}

}  // namespace pirukado
