#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

namespace pirukado {

// A framed row of radio buttons with one chosen item.
class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(const QString& name, const QString& caption, const QStringList& items,
             QWidget* parent = nullptr);

  int ItemIndex() const;
  // Chooses an item without reporting a click.
  void SetItemIndex(int index);

 signals:
  // The user chose an item.
  void clicked(int index);

 private:
  QButtonGroup* group_;
};

}  // namespace pirukado
