#include "ui/dialogs/new_background_dialog.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "ui/widgets/color_shape.h"
#include "ui/widgets/spin_edit.h"

namespace pirukado {

namespace {

const char* const kCaption = "背景新規作成";
const char* const kLaserCaption = "レーザー設定";
const char* const kScalingCaption = "ポイントの拡大縮小";
constexpr int kSizeMin = 10;
constexpr int kSizeMax = 1000;
constexpr int kSizeStep = 10;

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, QRect where) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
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
  void stepBy(int steps) override { SpinEdit::stepBy(steps * kSizeStep); }
};

std::optional<Color> PlatformColorDialog(QWidget* parent, Color start) {
  const QColor chosen = QColorDialog::getColor(ToQColor(start), parent);
  if (!chosen.isValid()) {
    return std::nullopt;
  }
  return FromQColor(chosen);
}

}  // namespace

Tnewform::Tnewform(QWidget* parent) : QDialog(parent), chooser_(PlatformColorDialog) {
  setObjectName("newform");
  setWindowTitle(QString::fromUtf8(kCaption));
  setModal(true);
  // A fixed dialog: the title bar offers only the close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(230, 170);

  Label2 = MakeLabel(this, "Label2", "X=", QRect(4, 20, 26, 26));
  SpinEdit1 = new SizeEdit("SpinEdit1", this);
  SpinEdit1->setGeometry(32, 20, 72, 26);
  Label3 = MakeLabel(this, "Label3", " Y=", QRect(110, 20, 30, 26));
  SpinEdit2 = new SizeEdit("SpinEdit2", this);
  SpinEdit2->setGeometry(142, 20, 72, 26);

  Label1 = MakeLabel(this, "Label1", "色指定", QRect(4, 64, 64, 30));
  Shape1 = new ColorShape("Shape1", kWhite, this);
  Shape1->setGeometry(74, 60, 60, 38);

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(24, 124, 84, 30);
  Button1->setDefault(true);
  Button2 = new QPushButton(QStringLiteral("CANCEL"), this);
  Button2->setObjectName("Button2");
  Button2->setGeometry(122, 124, 84, 30);

  // Lies over the size and colour controls, never over the buttons.
  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(0, 0, 230, 112);
  Panel1->setAutoFillBackground(true);
  Label4 = new QLabel(QString::fromUtf8("拡大率指定（50-300）"), Panel1);
  Label4->setObjectName("Label4");
  Label4->setGeometry(16, 20, 200, 26);
  // 20 is the real lower limit, whatever the label says.
  SpinEdit3 = new SpinEdit("SpinEdit3", 20, 300, 100, 3, Panel1);
  SpinEdit3->setGeometry(32, 56, 72, 26);
  Panel1->hide();

  setTabOrder(SpinEdit1, SpinEdit2);
  setTabOrder(SpinEdit2, Button1);
  setTabOrder(Button1, Button2);

  connect(Button1, &QPushButton::clicked, this, &Tnewform::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &Tnewform::Button2Click);
  connect(Shape1, &ColorShape::pressed, this, &Tnewform::Shape1MouseDown);
}

void Tnewform::FormActivate() {
  DialogCancelled = false;
}

void Tnewform::showEvent(QShowEvent* event) {
  FormActivate();
  QDialog::showEvent(event);
  (Panel1->isVisible() ? static_cast<QWidget*>(SpinEdit3) : SpinEdit1)->setFocus();
}

// Esc is the CANCEL button's key; the title-bar close button is not a cancel.
void Tnewform::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    Button2->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void Tnewform::Button1Click() {
  accept();
}

void Tnewform::Button2Click() {
  DialogCancelled = true;
  reject();
}

void Tnewform::Shape1MouseDown() {
  if (const auto color = chooser_(this, lastChosen_)) {
    lastChosen_ = *color;
    Shape1->SetColor(*color);
  }
}

std::optional<NewFormValues> Tnewform::Ask(NewFormUse use, const NewFormValues& preset) {
  switch (use) {
    case NewFormUse::NewBackground:
      setWindowTitle(QString::fromUtf8(kCaption));
      SpinEdit1->SetValue(preset.x);
      SpinEdit2->SetValue(preset.y);
      break;
    case NewFormUse::LaserSettings:
      setWindowTitle(QString::fromUtf8(kLaserCaption));
      SpinEdit1->SetRange(0, kSizeMax);
      SpinEdit2->SetRange(0, kSizeMax);
      SpinEdit1->SetValue(preset.x);
      SpinEdit2->SetValue(preset.y);
      break;
    case NewFormUse::PointScaling:
      // The percentage keeps its last value from one use to the next.
      setWindowTitle(QString::fromUtf8(kScalingCaption));
      Panel1->show();
      break;
  }
  if (preset.swatch) {
    Shape1->SetColor(*preset.swatch);
  }

  exec();

  std::optional<NewFormValues> answer;
  if (!DialogCancelled) {
    // A number still being typed (OK by Enter) is read brought into its box's range.
    answer.emplace();
    answer->x = SpinEdit1->Clamp(SpinEdit1->Value());
    answer->y = SpinEdit2->Clamp(SpinEdit2->Value());
    answer->percent = SpinEdit3->Clamp(SpinEdit3->Value());
    answer->swatch = Shape1->GetColor();
  }

  setWindowTitle(QString::fromUtf8(kCaption));
  SpinEdit1->SetRange(kSizeMin, kSizeMax);
  SpinEdit2->SetRange(kSizeMin, kSizeMax);
  Panel1->hide();
  return answer;
}

}  // namespace pirukado
