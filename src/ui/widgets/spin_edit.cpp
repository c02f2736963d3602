#include "ui/widgets/spin_edit.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <climits>

namespace pirukado {

SpinEdit::SpinEdit(const QString& name, int minValue, int maxValue, int value, int maxDigits,
                   QWidget* parent)
    : QAbstractSpinBox(parent), min_(minValue), max_(maxValue), maxDigits_(maxDigits) {
  setObjectName(name);
  setAccelerated(true);
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  setKeyboardTracking(true);
  if (maxDigits_ > 0) {
    lineEdit()->setMaxLength(maxDigits_);
  }
  lineEdit()->setText(QString::number(Clamp(value)));
  connect(lineEdit(), &QLineEdit::textChanged, this, [this] { emit changed(); });
}

int SpinEdit::Value() const {
  bool ok = false;
  const qlonglong v = text().trimmed().toLongLong(&ok);
  if (!ok || v < INT_MIN || v > INT_MAX) {
    return min_;
  }
  return int(v);
}

int SpinEdit::Clamp(int value) const {
  return std::clamp(value, min_, std::max(min_, max_));
}

void SpinEdit::SetValue(int value) {
  const QString text = QString::number(Clamp(value));
  if (lineEdit()->text() != text) {
    lineEdit()->setText(text);
  }
}

void SpinEdit::SetRange(int minValue, int maxValue) {
  min_ = minValue;
  max_ = maxValue;
}

void SpinEdit::stepBy(int steps) {
  const long long next = static_cast<long long>(Clamp(Value())) + steps;
  SetValue(int(std::clamp<long long>(next, INT_MIN, INT_MAX)));
  lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
  if (isReadOnly()) {
    return StepNone;
  }
  StepEnabled enabled = StepNone;
  const int v = Value();
  if (v < max_) {
    enabled |= StepUpEnabled;
  }
  if (v > min_) {
    enabled |= StepDownEnabled;
  }
  return enabled;
}

// Only signs and digits can be typed, as in a plain number box; the range is applied when
// the box loses the focus.
QValidator::State SpinEdit::validate(QString& input, int&) const {
  if (maxDigits_ > 0 && input.size() > maxDigits_) {
    return QValidator::Invalid;
  }
  for (qsizetype i = 0; i < input.size(); ++i) {
    const QChar c = input[i];
    const bool sign = (c == '-' || c == '+') && i == 0;
    if (!sign && !c.isDigit()) {
      return QValidator::Invalid;
    }
  }
  return QValidator::Acceptable;
}

void SpinEdit::fixup(QString& input) const {
  input = QString::number(Clamp(Value()));
}

void SpinEdit::focusOutEvent(QFocusEvent* event) {
  const int v = Value();
  if (Clamp(v) != v || text() != QString::number(v)) {
    SetValue(v);
  }
  QAbstractSpinBox::focusOutEvent(event);
}

QSize SpinEdit::sizeHint() const {
  ensurePolished();
  const int digits = maxDigits_ > 0 ? maxDigits_ : int(QString::number(max_).size());
  const QFontMetrics fm(font());
  const int textWidth = fm.horizontalAdvance(QString(std::max(digits, 2) + 1, '0'));
  QStyleOptionSpinBox option;
  initStyleOption(&option);
  const QSize contents(textWidth + 4, lineEdit()->sizeHint().height());
  return style()->sizeFromContents(QStyle::CT_SpinBox, &option, contents, this);
}

QSize SpinEdit::minimumSizeHint() const {
  return sizeHint();
}

}  // namespace pirukado
