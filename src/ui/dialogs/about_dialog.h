#pragma once

#include <QDialog>
#include <QString>

namespace pirukado {

// Help -> About: the program's name and version, its licence, the libraries it runs with
// and their versions, and where its settings are kept.
class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AboutDialog(QWidget* parent = nullptr);

  // "Qt 6.4.2", "libwebp 1.2.4", ...: one line for each library, as shown in the box.
  static QStringList LibraryLines();
  // The file the remembered settings are kept in.
  static QString SettingsFile();
};

}  // namespace pirukado
