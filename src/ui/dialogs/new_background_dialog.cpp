/*
 * Runs a small modal dialog that asks for two numbers and a colour, or for a percentage on a panel
 * laid over those controls. Ask() sets the caption, ranges and values for one use, blocks in
 * exec(), reads the boxes and then undoes its changes, so the same instance can serve the next
 * use. The button, key and show handlers share cancelled_ with it: that flag, not the dialog's
 * result code, decides whether there is an answer. The swatch colour and the percentage live in
 * the controls themselves and so carry over between uses.
 */
#include "ui/dialogs/new_background_dialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "ui/widgets/color_shape.h"
#include "ui/widgets/spin_edit.h"

namespace pirukado {

namespace {

// The captions are only marked for translation here and are looked up by tr() at the time of use.
// The context must stay the full class name, or tr() inside the class will not find them.
const char* const kCaption = QT_TRANSLATE_NOOP("pirukado::NewBackgroundDialog", "背景新規作成");
const char* const kLaserCaption =
    QT_TRANSLATE_NOOP("pirukado::NewBackgroundDialog", "レーザー設定");
const char* const kScalingCaption =
    QT_TRANSLATE_NOOP("pirukado::NewBackgroundDialog", "ポイントの拡大縮小");
// A background's limits, in pixels. The laser origin shares the maximum, but Ask() lowers the
// minimum to 0 for it.
constexpr int kSizeMin = 10;
constexpr int kSizeMax = 1000;
constexpr int kSizeStep = 10;

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect where) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(where);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// The two size boxes step by 10 pixels, as sizes are usually round numbers.
class SizeEdit : public SpinEdit {
 public:
  SizeEdit(const QString& name, QWidget* parent)
      : SpinEdit(name, kSizeMin, kSizeMax, 200, 4, parent) {}
  // One step up or down is passed on as 10 or -10.
  void stepBy(int steps) override { SpinEdit::stepBy(steps * kSizeStep); }
};

// The chooser used unless SetColorChooser() replaces it. QColorDialog reports a cancel as an
// invalid colour, which becomes nullopt here.
std::optional<Color> PlatformColorDialog(QWidget* parent, Color start) {
  const QColor chosen = QColorDialog::getColor(ToQColor(start), parent);
  if (!chosen.isValid()) {
    return std::nullopt;
  }
  return FromQColor(chosen);
}

}  // namespace

NewBackgroundDialog::NewBackgroundDialog(QWidget* parent)
    : QDialog(parent), chooser_(PlatformColorDialog) {
  setObjectName("newBackgroundDialog");
  setWindowTitle(tr(kCaption));
  setModal(true);
  // A fixed dialog: the title bar offers only the close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(230, 170);

  xLabel_ = MakeLabel(this, "xLabel", tr("X="), QRect(4, 20, 26, 26));
  xBox_ = new SizeEdit("xBox", this);
  xBox_->setGeometry(32, 20, 72, 26);
  yLabel_ = MakeLabel(this, "yLabel", tr(" Y="), QRect(110, 20, 30, 26));
  yBox_ = new SizeEdit("yBox", this);
  yBox_->setGeometry(142, 20, 72, 26);

  colorLabel_ = MakeLabel(this, "colorLabel", tr("色指定"), QRect(4, 64, 64, 30));
  colorSwatch_ = new ColorShape("colorSwatch", kWhite, this);
  colorSwatch_->setGeometry(74, 60, 60, 38);

  // The standard buttons, so that their words are those of every other dialog in the
  // interface's language.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName("dialogButtons");
  buttons->setCenterButtons(true);
  buttons->setGeometry(8, 122, 214, 34);
  okButton_ = buttons->button(QDialogButtonBox::Ok);
  okButton_->setObjectName("okButton");
  okButton_->setDefault(true);
  cancelButton_ = buttons->button(QDialogButtonBox::Cancel);
  cancelButton_->setObjectName("cancelButton");

  // Lies over the size and colour controls, never over the buttons.
  scalingPanel_ = new QWidget(this);
  scalingPanel_->setObjectName("scalingPanel");
  scalingPanel_->setGeometry(0, 0, 230, 112);
  // A child widget paints no background of its own by default, so without this the controls
  // underneath would show through.
  scalingPanel_->setAutoFillBackground(true);
  scalingLabel_ = new QLabel(tr("拡大率指定（20-300）"), scalingPanel_);
  scalingLabel_->setObjectName("scalingLabel");
  scalingLabel_->setGeometry(16, 20, 200, 26);
  percentBox_ = new SpinEdit("percentBox", 20, 300, 100, 3, scalingPanel_);
  percentBox_->setGeometry(32, 56, 72, 26);
  scalingPanel_->hide();

  // A number typed beyond a box's range is never made silently: the box shows its limit and
  // this line says why, until the dialog is shown again.
  limitNote_ = new QLabel(this);
  limitNote_->setObjectName("limitNote");
  limitNote_->setGeometry(4, 100, 222, 20);
  limitNote_->setStyleSheet(QStringLiteral("color: #B00000"));
  limitNote_->hide();
  for (SpinEdit* box : {xBox_, yBox_, percentBox_}) {
    connect(box, &SpinEdit::heldAtLimit, this,
            [this, box](const QString& typed, int limit) { ShowLimitNote(box, typed, limit); });
  }

  setTabOrder(xBox_, yBox_);
  setTabOrder(yBox_, okButton_);
  setTabOrder(okButton_, cancelButton_);

  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  // Connected to Cancel() rather than to reject(), which would close the dialog without setting
  // cancelled_.
  connect(cancelButton_, &QPushButton::clicked, this, &NewBackgroundDialog::Cancel);
  connect(colorSwatch_, &ColorShape::pressed, this, &NewBackgroundDialog::ChooseColor);
}

Color NewBackgroundDialog::SwatchColor() const {
  return colorSwatch_->GetColor();
}

void NewBackgroundDialog::SetSwatchColor(Color color) {
  colorSwatch_->SetColor(color);
}

// Ask() shows or hides the scaling panel before exec(), so its visibility tells here which box
// should get the focus.
void NewBackgroundDialog::showEvent(QShowEvent* event) {
  cancelled_ = false;
  limitNote_->hide();
  // The note spans y 100 to 120 and the scaling panel reaches down to 112, so the note has to lie
  // above the panel to be readable.
  limitNote_->raise();
  QDialog::showEvent(event);
  (scalingPanel_->isVisible() ? percentBox_ : xBox_)->setFocus();
}

// Esc is the CANCEL button's key; the title-bar close button is not a cancel.
void NewBackgroundDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // QDialog's own handling of Esc calls reject() directly. That would leave cancelled_ clear,
    // and Ask() would return an answer.
    cancelButton_->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void NewBackgroundDialog::ShowLimitNote(const SpinEdit* box, const QString& typed, int limit) {
  limitNote_->setText(tr("%1 は %2～%3 の外です。%4 にしました")
                          .arg(typed)
                          .arg(box->MinValue())
                          .arg(box->MaxValue())
                          .arg(limit));
  limitNote_->show();
  limitNote_->raise();
}

void NewBackgroundDialog::Cancel() {
  cancelled_ = true;
  reject();
}

void NewBackgroundDialog::ChooseColor() {
  // A cancelled chooser changes neither the swatch nor lastChosen_. Colours set through
  // SetSwatchColor() or a preset do not move lastChosen_ either, so the first opening starts at
  // black even over a white swatch.
  if (const auto color = chooser_(this, lastChosen_)) {
    lastChosen_ = *color;
    colorSwatch_->SetColor(*color);
  }
}

std::optional<SizeAndColorValues> NewBackgroundDialog::Ask(SizeAndColorUse use,
                                                           const SizeAndColorValues& preset) {
  switch (use) {
    case SizeAndColorUse::NewBackground:
      setWindowTitle(tr(kCaption));
      xBox_->SetValue(preset.x);
      yBox_->SetValue(preset.y);
      break;
    case SizeAndColorUse::LaserSettings:
      setWindowTitle(tr(kLaserCaption));
      // The range is widened before the values are set, because an origin such as 0 or 3 lies
      // below the usual minimum of 10.
      xBox_->SetRange(0, kSizeMax);
      yBox_->SetRange(0, kSizeMax);
      xBox_->SetValue(preset.x);
      yBox_->SetValue(preset.y);
      break;
    case SizeAndColorUse::PointScaling:
      // The percentage keeps its last value from one use to the next.
      setWindowTitle(tr(kScalingCaption));
      scalingPanel_->show();
      break;
  }
  if (preset.swatch) {
    colorSwatch_->SetColor(*preset.swatch);
  }

  // The result code is ignored on purpose: the title-bar button also ends in reject(), yet it
  // counts as OK. showEvent() clears cancelled_ on the way in.
  exec();

  std::optional<SizeAndColorValues> answer;
  if (!cancelled_) {
    // A number still being typed (OK by Enter) is ended as the box shows it.
    answer.emplace();
    // Read before the ranges are put back below, while a laser origin of 3 is still within its
    // box's range. All the fields are filled whatever the use, so the caller picks those that
    // belong to it.
    answer->x = xBox_->Commit();
    answer->y = yBox_->Commit();
    answer->percent = percentBox_->Commit();
    answer->swatch = colorSwatch_->GetColor();
  }

  // Done after a cancel as well, since the next use relies on it: NewBackground sets no range, and
  // neither it nor LaserSettings hides the panel.
  setWindowTitle(tr(kCaption));
  xBox_->SetRange(kSizeMin, kSizeMax);
  yBox_->SetRange(kSizeMin, kSizeMax);
  scalingPanel_->hide();
  return answer;
}

}  // namespace pirukado
