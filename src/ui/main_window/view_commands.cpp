// The view switches: pen picture, pointer cross, reverse playback, laser and mask. Each
// check box and its menu item always show the same state, and the renderers' flags follow.
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>

#include "ui/dialogs/questions.h"
#include "ui/main_window/main_window.h"

namespace pirukado {

void TForm1::PrepareViewCommands() {}

void TForm1::CheckBox1Click() {
  Run([&] {
    doc_.view.PenView = CheckBox1->isChecked();
    pen1->setChecked(CheckBox1->isChecked());
    FocusGrid();
    RefreshDisplay();
  });
}

void TForm1::pointerClick() {
  Run([&] {
    Point1->setChecked(pointer->isChecked());
    FocusGrid();
    RefreshDisplay();
  });
}

void TForm1::CheckBox2Click() {
  doc_.view.ReversePlay = CheckBox2->isChecked();
  Reverse1->setChecked(CheckBox2->isChecked());
}

void TForm1::CheckBox3Click() {
  Run([&] {
    doc_.view.LaserView = CheckBox3->isChecked();
    Lerser1->setChecked(CheckBox3->isChecked());
    FocusGrid();
    RefreshDisplay();
  });
}

// The menu item has already turned its check mark over.
void TForm1::pen1Click() {
  CheckBox1->setChecked(pen1->isChecked());
  CheckBox1Click();
}

void TForm1::Point1Click() {
  pointer->setChecked(Point1->isChecked());
  pointerClick();
}

void TForm1::Reverse1Click() {
  CheckBox2->setChecked(Reverse1->isChecked());
  CheckBox2Click();
}

void TForm1::Lerser1Click() {
  CheckBox3->setChecked(Lerser1->isChecked());
  CheckBox3Click();
}

void TForm1::SpeedButton1Click() {
  Run([&] {
    MaskView1->setChecked(true);
    RefreshDisplay();
  });
}

void TForm1::SpeedButton2Click() {
  Run([&] {
    MaskView1->setChecked(false);
    RefreshDisplay();
  });
}

void TForm1::MaskView1Click() {
  // The menu item has already turned its check mark over; without a mask it stays as it was.
  const bool show = MaskView1->isChecked();
  if (!doc_.MaskImage) {
    MaskView1->setChecked(!show);
    return;
  }
  Run([&] {
    (show ? SpeedButton1 : SpeedButton2)->setChecked(true);
    RefreshDisplay();
  });
}

// The laser's origin and colour, set in the size-and-colour dialog, which allows an origin
// of 0 while it serves this use. The display is redrawn even when the user cancels.
void TForm1::Button8Click() {
  Run([&] {
    NewFormValues preset;
    preset.x = doc_.view.LaserOrigin.x;
    preset.y = doc_.view.LaserOrigin.y;
    preset.swatch = doc_.view.LaserColor;
    if (const auto answer = questions_.AskNewForm(this, NewFormUse::LaserSettings, preset)) {
      doc_.view.LaserOrigin = Point{answer->x, answer->y};
      doc_.view.LaserColor = answer->swatch.value_or(questions_.NewFormSwatch());
    }
    FocusGrid();
    RefreshDisplay();
  });
}

}  // namespace pirukado
