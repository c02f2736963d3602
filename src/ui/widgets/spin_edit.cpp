#include "ui/widgets/spin_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

namespace pirukado {

namespace {

// The number a text of digits with an optional leading minus names, or nothing for a text
// that names none yet. Numbers too long for 64 bits read as the farthest value.
std::optional<long long> NumberIn(const QString& text) {
  if (text.isEmpty() || text == QStringLiteral("-")) {
    return std::nullopt;
  }
  bool ok = false;
  const long long v = text.toLongLong(&ok);
  if (!ok) {
    return text.startsWith('-') ? LLONG_MIN : LLONG_MAX;
  }
  return v;
}

}  // namespace

SpinEdit::SpinEdit(const QString& name, int minValue, int maxValue, int value, int maxDigits,
                   QWidget* parent)
    : QAbstractSpinBox(parent),
      min_(minValue),
      max_(std::max(minValue, maxValue)),
      maxDigits_(maxDigits),
      value_(std::clamp(value, min_, max_)) {
  setObjectName(name);
  setAccelerated(true);
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  setKeyboardTracking(true);
  if (maxDigits_ > 0) {
    lineEdit()->setMaxLength(maxDigits_);
  }
  lineEdit()->setText(QString::number(value_));
  connect(lineEdit(), &QLineEdit::textEdited, this, &SpinEdit::OnTextEdited);
}

int SpinEdit::Clamp(int value) const {
  return std::clamp(value, min_, max_);
}

void SpinEdit::Show(int value) {
  const bool changed = value != value_;
  value_ = value;
  blank_ = false;
  if (changed) {
    emit valueChanged(value_);
  }
  const QString text = QString::number(value);
  if (lineEdit()->text() != text) {
    lineEdit()->setText(text);
  }
}

void SpinEdit::SetValue(int value) {
  Show(Clamp(value));
}

void SpinEdit::SetBlank() {
  blank_ = true;
  if (!lineEdit()->text().isEmpty()) {
    lineEdit()->setText(QString());
  }
}

void SpinEdit::SetRange(int minValue, int maxValue) {
  min_ = minValue;
  max_ = std::max(minValue, maxValue);
  if (blank_) {
    if (const int clamped = Clamp(value_); clamped != value_) {
      value_ = clamped;
      emit valueChanged(value_);
    }
  } else {
    Show(Clamp(value_));
  }
}

// A typed number in range is held at once; one beyond the range was already replaced by
// its limit in validate().
void SpinEdit::OnTextEdited(const QString& text) {
  const QString limited = std::exchange(limitedText_, QString());
  const std::optional<long long> typed = NumberIn(text);
  if (typed && *typed >= min_ && *typed <= max_) {
    const bool changed = int(*typed) != value_;
    value_ = int(*typed);
    blank_ = false;
    if (changed) {
      emit valueChanged(value_);
    }
    emit edited(value_);
  }
  if (!limited.isEmpty()) {
    emit heldAtLimit(limited, value_);
  }
}

int SpinEdit::Commit() {
  const QString text = lineEdit()->text();
  const std::optional<long long> typed = NumberIn(text);
  if (!typed) {
    // No number: the box shows again what it holds (or stays empty).
    if (!blank_ && text != QString::number(value_)) {
      lineEdit()->setText(QString::number(value_));
    }
    return value_;
  }
  const int held = int(std::clamp<long long>(*typed, min_, max_));
  const bool changed = blank_ || held != value_;
  Show(held);
  if (changed) {
    emit edited(held);
  }
  if (held != *typed) {
    emit heldAtLimit(text, held);
  }
  return held;
}

void SpinEdit::stepBy(int steps) {
  const long long next = static_cast<long long>(value_) + steps;
  Show(int(std::clamp<long long>(next, min_, max_)));
  emit edited(value_);
  lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
  if (isReadOnly()) {
    return StepNone;
  }
  StepEnabled enabled = StepNone;
  if (blank_ || value_ < max_) {
    enabled |= StepUpEnabled;
  }
  if (blank_ || value_ > min_) {
    enabled |= StepDownEnabled;
  }
  return enabled;
}

// Only a leading minus and digits can be typed. A number that has passed a limit which more
// digits cannot bring it back from is replaced by that limit at once.
QValidator::State SpinEdit::validate(QString& input, int& pos) const {
  if (maxDigits_ > 0 && input.size() > maxDigits_) {
    return QValidator::Invalid;
  }
  for (qsizetype i = 0; i < input.size(); ++i) {
    if (!input[i].isDigit() && !(input[i] == '-' && i == 0)) {
      return QValidator::Invalid;
    }
  }
  const std::optional<long long> v = NumberIn(input);
  if (!v) {
    return QValidator::Intermediate;
  }
  const bool full = maxDigits_ > 0 && input.size() >= maxDigits_;
  const bool beyondMax = *v > max_;
  // Below the minimum, a negative number only moves further off as digits are added; a
  // positive one may still grow into the range.
  const bool beyondMin = *v < min_ && (*v < 0 || full);
  if (beyondMax || beyondMin) {
    limitedText_ = input;
    input = QString::number(beyondMax ? max_ : min_);
    pos = int(input.size());
    return QValidator::Acceptable;
  }
  return *v < min_ ? QValidator::Intermediate : QValidator::Acceptable;
}

void SpinEdit::fixup(QString& input) const {
  if (!(blank_ && input.isEmpty())) {
    input = QString::number(value_);
  }
}

void SpinEdit::focusOutEvent(QFocusEvent* event) {
  Commit();
  QAbstractSpinBox::focusOutEvent(event);
}

void SpinEdit::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool ends = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
  if (ends) Commit();
  QAbstractSpinBox::keyPressEvent(event);
  if (ends) emit typingFinished();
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
