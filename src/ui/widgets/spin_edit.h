#pragma once

#include <QAbstractSpinBox>
#include <QString>

namespace pirukado {

// A number box that always holds a number within its range and shows the number it holds:
// - digits and a leading minus sign can be typed, at most MaxDigits characters (0: no limit);
// - a number typed beyond the range is held at the limit it passed, and the box shows the
//   limit at once (above the maximum, or below a minimum that more digits cannot reach);
// - a text that is no number yet (empty, a lone sign, a number below a positive minimum
//   that more digits could reach) leaves the held value as it was until the box is left or
//   Commit() is called: then the box shows what it holds (the minimum for a number below
//   it, the previous value for no number);
// - the arrows (buttons, keys, wheel) step within the range.
// A box may also show nothing, set by the program for a value that does not exist (the
// point of an empty cell); it stays empty until a number is typed or set.
class SpinEdit : public QAbstractSpinBox {
  Q_OBJECT
 public:
  SpinEdit(const QString& name, int minValue, int maxValue, int value, int maxDigits,
           QWidget* parent = nullptr);

  // The number the box holds.
  int Value() const { return value_; }
  // Holds the value brought into range and shows it. Reports no edit.
  void SetValue(int value);
  // Shows nothing; Value() keeps the number held before.
  void SetBlank();
  bool IsBlank() const { return blank_; }
  // Makes the box show what it holds, ending a half-typed text, and returns the value.
  int Commit();

  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  // A held value outside the new range is brought into it and shown.
  void SetRange(int minValue, int maxValue);
  // The value brought into range.
  int Clamp(int value) const;

  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // The user changed the held value: typed a number, stepped, or left a half-typed box.
  // Not sent for values set by the program.
  void edited(int value);
  // A number typed out of range was held at the limit it passed.
  void heldAtLimit(const QString& typed, int limit);
  // Enter or Escape ended the typing: the box shows what it holds. The key still goes on
  // to the box's window (a dialog's default button, or its Cancel).
  void typingFinished();
  // The held value changed, by the user or by the program.
  void valueChanged(int value);

 protected:
  StepEnabled stepEnabled() const override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OnTextEdited(const QString& text);
  void Show(int value);

  int min_;
  int max_;
  int maxDigits_;
  int value_;
  bool blank_ = false;
  // A typed text that validate() replaced with a limit, reported once the edit is done.
  mutable QString limitedText_;
};

}  // namespace pirukado
