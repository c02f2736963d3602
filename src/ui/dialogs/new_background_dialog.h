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
// (a percentage on Panel1). Callers preset it, show it modally and read its controls only
// when DialogCancelled is clear; Ask() does all of that for one use.
class Tnewform : public QDialog {
  Q_OBJECT
 public:
  // The colour dialog the swatch opens, starting at `start`; nullopt when cancelled.
  using ColorChooser = std::function<std::optional<Color>(QWidget* parent, Color start)>;

  explicit Tnewform(QWidget* parent = nullptr);

  // Presets the controls for the use, shows the dialog modally, reads the answer unless it
  // was cancelled, and puts back what the use changed (caption, minimums, Panel1).
  std::optional<NewFormValues> Ask(NewFormUse use, const NewFormValues& preset);

  // Replaces the platform colour dialog (tests answer it with a script).
  void SetColorChooser(ColorChooser chooser) { chooser_ = std::move(chooser); }

  // Set only by CANCEL (or Esc); cleared each time the dialog is shown. Closing the dialog
  // with the title-bar button leaves it clear, so that counts as OK.
  bool DialogCancelled = false;

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  SpinEdit* SpinEdit1 = nullptr;
  SpinEdit* SpinEdit2 = nullptr;
  SpinEdit* SpinEdit3 = nullptr;
  ColorShape* Shape1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QWidget* Panel1 = nullptr;

 public slots:
  void Button1Click();
  void Button2Click();
  void Shape1MouseDown();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormActivate();

  ColorChooser chooser_;
  // The colour dialog opens where the user last left it, not at the swatch's colour.
  Color lastChosen_ = kBlack;
};

}  // namespace pirukado
