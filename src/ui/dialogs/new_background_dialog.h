#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "core/score/score.h"
#include "ui/dialogs/questions.h"

class QLabel;
class QPushButton;
class QWidget;

namespace pirukado {

class ColorShape;
class SpinEdit;

// The small size-and-colour dialog. One instance serves three commands: a new blank
// background (size and colour), the laser settings (origin and colour) and point scaling
// (a percentage on the scaling panel). Callers preset it, show it modally and read its
// controls only when it was not cancelled; Ask() does all of that for one use.
class NewBackgroundDialog : public QDialog {
  Q_OBJECT
 public:
  // The colour dialog the swatch opens, starting at `start`; nullopt when cancelled.
  using ColorChooser = std::function<std::optional<Color>(QWidget* parent, Color start)>;

  explicit NewBackgroundDialog(QWidget* parent = nullptr);

  // Presets the controls for the use, shows the dialog modally, reads the answer unless it
  // was cancelled, and puts back what the use changed (caption, minimums, scaling panel).
  std::optional<SizeAndColorValues> Ask(SizeAndColorUse use, const SizeAndColorValues& preset);

  // Replaces the platform colour dialog (tests answer it with a script).
  void SetColorChooser(ColorChooser chooser) { chooser_ = std::move(chooser); }

  // The swatch keeps its colour from one use to the next, whoever set it.
  Color SwatchColor() const;
  void SetSwatchColor(Color color);

  // Set only by CANCEL (or Esc); cleared each time the dialog is shown. Closing the dialog
  // with the title-bar button leaves it clear, so that counts as OK.
  bool Cancelled() const { return cancelled_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Cancel();
  void ChooseColor();
  // Says that a typed number was out of range and what the box holds instead.
  void ShowLimitNote(const SpinEdit* box, const QString& typed, int limit);

  QLabel* xLabel_ = nullptr;
  QLabel* yLabel_ = nullptr;
  QLabel* colorLabel_ = nullptr;
  SpinEdit* xBox_ = nullptr;  // width, or the laser origin's x
  SpinEdit* yBox_ = nullptr;  // height, or the laser origin's y
  ColorShape* colorSwatch_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QWidget* scalingPanel_ = nullptr;
  QLabel* scalingLabel_ = nullptr;
  SpinEdit* percentBox_ = nullptr;
  QLabel* limitNote_ = nullptr;

  bool cancelled_ = false;
  ColorChooser chooser_;
  // The colour dialog opens where the user last left it, not at the swatch's colour.
  Color lastChosen_ = kBlack;
};

}  // namespace pirukado
