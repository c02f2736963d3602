/*
 * Keeps a list of file paths in the user's settings. A change reads the stored list, edits it and
 * writes it back whole, so objects with the same key share one list.
 */
#include "ui/main_window/recent_files.h"

#include <QFileInfo>
#include <QSettings>

namespace pirukado {

namespace {

// One entry per file, however it was named when it was opened.
QString Canonical(const QString& path) {
  return QFileInfo(path).absoluteFilePath();
}

}  // namespace

QStringList RecentFiles::Files() const {
  QStringList files = QSettings().value(key_).toStringList();
  files.removeAll(QString());
  if (files.size() > kLimit) {
    files.resize(kLimit);
  }
  return files;
}

void RecentFiles::Add(const QString& path) {
  const QString file = Canonical(path);
  QStringList files = Files();
  // Taking the file out first moves a reopened one up: a, b, c becomes c, a, b.
  files.removeAll(file);
  files.prepend(file);
  if (files.size() > kLimit) {
    files.resize(kLimit);
  }
  Store(files);
}

void RecentFiles::Remove(const QString& path) {
  QStringList files = Files();
  files.removeAll(path);
  files.removeAll(Canonical(path));
  Store(files);
}

void RecentFiles::Store(const QStringList& files) {
  QSettings settings;
  settings.setValue(key_, files);
}

}  // namespace pirukado
