// Files named from outside the open dialogs: the recent-file lists of the file menu, the
// command line and files dropped on the window. Each opens as its menu command opens it,
// with the same questions and messages.
#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/io/file_kind.h"
#include "ui/dialogs/questions.h"
#include "ui/main_window/main_window.h"

namespace pirukado {

namespace {

QStringList LocalFiles(const QMimeData* data) {
  QStringList paths;
  if (data && data->hasUrls()) {
    for (const QUrl& url : data->urls()) {
      if (url.isLocalFile()) {
        paths << url.toLocalFile();
      }
    }
  }
  return paths;
}

// "&1 dance.pkd": the number is the item's access key; the whole path is its tip.
void FillRecentMenu(QMenu* menu, const QStringList& files, const QString& namePrefix,
                    const std::function<void(const QString&)>& open) {
  // An item may be the one being triggered: it goes once its signal is over, nameless.
  for (QAction* old : menu->actions()) {
    menu->removeAction(old);
    old->setObjectName(QString());
    old->deleteLater();
  }
  for (int i = 0; i < files.size(); ++i) {
    const QString& path = files[i];
    QString shown = QFileInfo(path).fileName();
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* item = menu->addAction(i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(shown)
                                          : QStringLiteral("1&0 %1").arg(shown));
    item->setObjectName(namePrefix + QString::number(i + 1));
    item->setToolTip(QDir::toNativeSeparators(path));
    item->setStatusTip(QDir::toNativeSeparators(path));
    QObject::connect(item, &QAction::triggered, menu, [open, path] { open(path); });
  }
  menu->setToolTipsVisible(true);
  menu->menuAction()->setEnabled(!files.isEmpty());
}

}  // namespace

void MainWindow::ShowRecentFiles() {
  FillRecentMenu(Menu("recentScores"), recentScores_.Files(), QStringLiteral("recentScoreAction"),
                 [this](const QString& path) {
                   if (FileIsThere(path, &recentScores_)) {
                     OpenScoreFromOutside(path);
                   }
                 });
  FillRecentMenu(Menu("recentPictures"), recentPictures_.Files(),
                 QStringLiteral("recentPictureAction"), [this](const QString& path) {
                   if (FileIsThere(path, &recentPictures_)) {
                     OpenBackgroundFromOutside(path);
                   }
                 });
}

bool MainWindow::FileIsThere(const QString& path, RecentFiles* list) {
  if (QFileInfo(path).isFile()) {
    return true;
  }
  const QString shown = QDir::toNativeSeparators(path);
  if (list) {
    list->Remove(path);
    ShowRecentFiles();
    questions_.ShowMessage(
        this,
        tr("ファイルが見つかりません:\n%1\n\n最近使ったファイルの一覧から外しました。").arg(shown));
  } else {
    questions_.ShowMessage(this, tr("ファイルが見つかりません:\n%1").arg(shown));
  }
  return false;
}

void MainWindow::OpenScoreFromOutside(const QString& path) {
  Run([&] {
    FocusGrid();
    if (!SaveChangesFirst()) {
      return;
    }
    LoadScoreFromFile(path);
  });
}

void MainWindow::OpenFiles(const QStringList& paths) {
  QStringList there;
  for (const QString& path : paths) {
    if (FileIsThere(path, nullptr)) {
      there << path;
    }
  }
  std::vector<std::string> names;
  for (const QString& path : there) {
    names.push_back(QFile::encodeName(path).toStdString());
  }
  const std::vector<FileToOpen> files = FilesToOpen(names);
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (files[i].kind == FileKind::Score) {
      OpenScoreFromOutside(there[qsizetype(i)]);
    } else {
      OpenBackgroundFromOutside(there[qsizetype(i)]);
    }
  }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!LocalFiles(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
  }
}

// The files open once the drop is over, so that the questions they may ask do not hold up
// the program the files were dragged from.
void MainWindow::dropEvent(QDropEvent* event) {
  const QStringList paths = LocalFiles(event->mimeData());
  if (paths.isEmpty()) {
    return;
  }
  event->acceptProposedAction();
  QMetaObject::invokeMethod(
      this, [this, paths] { OpenFiles(paths); }, Qt::QueuedConnection);
}

}  // namespace pirukado
