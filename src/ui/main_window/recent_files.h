#pragma once

#include <QString>
#include <QStringList>
#include <utility>

namespace pirukado {

// The files last opened or saved of one kind, newest first, kept in the user's settings so
// that the next run offers them again.
class RecentFiles {
 public:
  static constexpr int kLimit = 10;

  // `key` names the list in the settings.
  explicit RecentFiles(QString key) : key_(std::move(key)) {}

  QStringList Files() const;
  // Puts the file at the top, once, and forgets the oldest past the limit.
  void Add(const QString& path);
  void Remove(const QString& path);

 private:
  void Store(const QStringList& files);

  QString key_;
};

}  // namespace pirukado
