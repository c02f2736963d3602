#pragma once

#include <QAbstractSpinBox>

namespace pirukado {

// A number box as the settings rely on it:
// - Value() reads the text as typed; a text that is not a number reads as the minimum;
// - a number typed beyond the range stays as typed until the box loses the focus, then it
//   is brought into range;
// - the arrows (buttons, keys, wheel) step within the range;
// - at most MaxDigits characters can be typed (0: no limit).
// changed() fires on every change of the text, typed or set by the program.
class SpinEdit : public QAbstractSpinBox {
  Q_OBJECT
 public:
  SpinEdit(const QString& name, int minValue, int maxValue, int value, int maxDigits,
           QWidget* parent = nullptr);

  int Value() const;
  // Shows the value brought into range.
  void SetValue(int value);
  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  void SetRange(int minValue, int maxValue);
  // The value brought into range.
  int Clamp(int value) const;

  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void changed();

 protected:
  StepEnabled stepEnabled() const override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int min_;
  int max_;
  int maxDigits_;
};

}  // namespace pirukado
