// The zoom, the GIF options with their menu twins, the whole-score drawing switch and the
// colour swatches that open the colour dialog.
#include <QAction>
#include <QCheckBox>
#include <algorithm>

#include "ui/dialogs/questions.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/color_shape.h"
#include "ui/widgets/radio_group.h"

namespace pirukado {

namespace {

constexpr int kMaxZoom = 6;
constexpr int kMinZoom = 1;

}  // namespace

void MainWindow::ConnectOptionCommands() {
  connect(zoomGroup_, &RadioGroup::clicked, this, &MainWindow::ChooseZoom);
  ConnectCommand(nullptr, zoomInAction_, &MainWindow::ZoomIn);
  ConnectCommand(nullptr, zoomOutAction_, &MainWindow::ZoomOut);
  ConnectCommand(sizeOptimizationCheck_, nullptr, &MainWindow::SetSizeOptimizationFromCheck);
  ConnectCommand(nullptr, sizeOptimizationAction_, &MainWindow::SetSizeOptimizationFromItem);
  ConnectCommand(transparentGifCheck_, nullptr, &MainWindow::SetTransparentGifFromCheck);
  ConnectCommand(nullptr, transparentGifAction_, &MainWindow::SetTransparentGifFromItem);
  ConnectCommand(unchangedPixelsCheck_, nullptr, &MainWindow::SetUnchangedPixelsFromCheck);
  ConnectCommand(nullptr, unchangedPixelsAction_, &MainWindow::SetUnchangedPixelsFromItem);
  ConnectCommand(nullptr, wholeScoreAction_, &MainWindow::SetWholeScoreFromItem);
  ConnectCommand(smallestGifCheck_, nullptr, &MainWindow::SetSmallestGifFromCheck);
  ConnectCommand(nullptr, smallestGifAction_, &MainWindow::SetSmallestGifFromItem);
  for (QCheckBox* option : {sizeOptimizationCheck_, transparentGifCheck_, unchangedPixelsCheck_}) {
    connect(option, &QCheckBox::toggled, this, &MainWindow::OfferSmallestGif);
  }
  OfferSmallestGif();
  // The fast colour reduction has no twin: its check mark is the setting the GIF reads.
  connect(drawColorSwatch_, &ColorShape::pressed, this, &MainWindow::ChooseDrawColor);
  connect(backgroundColorSwatch_, &ColorShape::pressed, this, &MainWindow::ChooseBackgroundColor);
  connect(unchangedPixelsColorSwatch_, &ColorShape::pressed, this,
          &MainWindow::ChooseUnchangedPixelsColor);
  connect(japaneseAction_, &QAction::triggered, this,
          [this] { SwitchLanguage(Language::Japanese); });
  connect(englishAction_, &QAction::triggered, this, [this] { SwitchLanguage(Language::English); });
}

void MainWindow::SetZoom(int zoom) {
  zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
  zoomGroup_->SetItemIndex(zoom_ - 1);
}

void MainWindow::ChooseZoom() {
  Run([&] {
    SetZoom(zoomGroup_->ItemIndex() + 1);
    FocusGrid();
    RefreshDisplay();
  });
}

void MainWindow::ZoomIn() {
  Run([&] {
    SetZoom(zoom_ + 1);
    RefreshDisplay();
  });
}

void MainWindow::ZoomOut() {
  Run([&] {
    SetZoom(zoom_ - 1);
    RefreshDisplay();
  });
}

// Each menu item and the check box that mirrors it show the same state; the menu item has
// already turned its check mark over.
void MainWindow::SetSmallestGifFromItem() {
  smallestGifCheck_->setChecked(smallestGifAction_->isChecked());
}
void MainWindow::SetSmallestGifFromCheck() {
  smallestGifAction_->setChecked(smallestGifCheck_->isChecked());
  FocusGrid();
}

void MainWindow::OfferSmallestGif() {
  const bool possible = sizeOptimizationCheck_->isChecked() && !transparentGifCheck_->isChecked() &&
                        !unchangedPixelsCheck_->isChecked();
  smallestGifCheck_->setEnabled(possible);
  smallestGifAction_->setEnabled(possible);
}

void MainWindow::SetSizeOptimizationFromItem() {
  sizeOptimizationCheck_->setChecked(sizeOptimizationAction_->isChecked());
}
void MainWindow::SetTransparentGifFromItem() {
  transparentGifCheck_->setChecked(transparentGifAction_->isChecked());
}
void MainWindow::SetUnchangedPixelsFromItem() {
  unchangedPixelsCheck_->setChecked(unchangedPixelsAction_->isChecked());
}
void MainWindow::SetSizeOptimizationFromCheck() {
  sizeOptimizationAction_->setChecked(sizeOptimizationCheck_->isChecked());
  FocusGrid();
}
void MainWindow::SetTransparentGifFromCheck() {
  transparentGifAction_->setChecked(transparentGifCheck_->isChecked());
  FocusGrid();
}
void MainWindow::SetUnchangedPixelsFromCheck() {
  unchangedPixelsAction_->setChecked(unchangedPixelsCheck_->isChecked());
  FocusGrid();
}

void MainWindow::SetWholeScoreFromItem() {
  Run([&] { RefreshDisplay(); });
}

void MainWindow::ChooseDrawColor() {
  Run([&] {
    if (const auto color = questions_.ChooseColor(this, drawColorSwatch_->GetColor())) {
      drawColorSwatch_->SetColor(*color);
    }
  });
}

void MainWindow::ChooseBackgroundColor() {
  Run([&] {
    if (const auto color = questions_.ChooseColor(this, backgroundColorSwatch_->GetColor())) {
      backgroundColorSwatch_->SetColor(*color);
    }
  });
}

// The colour dialog opens where it was last left, not at the swatch's colour.
void MainWindow::ChooseUnchangedPixelsColor() {
  Run([&] {
    if (const auto color = questions_.ChooseColor(this, std::nullopt)) {
      unchangedPixelsColorSwatch_->SetColor(*color);
    }
  });
}

void MainWindow::SetInterfaceLanguage(Language language) {
  interfaceLanguage_ = language;
  (language == Language::Japanese ? japaneseAction_ : englishAction_)->setChecked(true);
}

void MainWindow::SwitchLanguage(Language language) {
  Run([&] {
    StoreLanguage(language);
    if (language == interfaceLanguage_) return;
    questions_.ShowMessage(this,
                           tr("表示する言語は、次にプログラムを起動したときから切り替わります。"));
  });
}

}  // namespace pirukado
