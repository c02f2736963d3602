// Saving and loading score files, with dialogs that remember where they were last used.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include "core/io/score_file.h"
#include "ui/dialogs/questions.h"
#include "ui/error_text.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/score_grid_widget.h"

namespace pirukado {

namespace {

std::vector<FileType> ScoreFileTypes() {
  return {{MainWindow::tr("ピルカドスコア"), QStringLiteral("*.pkd")}};
}

const QString kScoreSuffix = QStringLiteral("pkd");

// The name the file functions open, in the file system's own encoding.
std::string FileSystemName(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

void Remember(MainWindow::FileDialogMemory& dialog, const QString& path) {
  const QFileInfo info(path);
  dialog.directory = info.absolutePath();
  dialog.fileName = info.absoluteFilePath();
}

}  // namespace

void MainWindow::ConnectScoreFileCommands() {
  ConnectCommand(loadScoreButton_, loadScoreAction_, &MainWindow::LoadScore);
  ConnectCommand(saveScoreButton_, saveScoreAction_, &MainWindow::SaveScore);
}

void MainWindow::SaveScore() {
  Run([&] {
    FocusGrid();
    SaveFileRequest request;
    request.types = ScoreFileTypes();
    request.defaultSuffix = kScoreSuffix;
    request.directory = scoreSaveDialog_.directory;
    request.fileName = scoreSaveDialog_.fileName;
    const std::optional<SaveFileAnswer> answer = questions_.AskSaveFile(this, request);
    if (!answer) {
      return;
    }
    Remember(scoreSaveDialog_, answer->path);
    SaveScoreFile(FileSystemName(answer->path), doc_);
  });
}

void MainWindow::LoadScore() {
  Run([&] {
    FocusGrid();
    OpenFileRequest request;
    request.types = ScoreFileTypes();
    request.defaultSuffix = kScoreSuffix;
    request.directory = scoreOpenDialog_.directory;
    const std::optional<QString> path = questions_.AskOpenFile(this, request);
    if (!path) {
      return;
    }
    Remember(scoreOpenDialog_, *path);
    try {
      LoadScoreFile(FileSystemName(*path), doc_);
    } catch (const BadScoreFile&) {
      // Not a score file: refused with the program's fixed message, and everything stays as
      // it was.
      questions_.ShowError(this, BadScoreFileText(), FailureWeight::Refused);
      return;
    }
    // The next save proposes the file just loaded.
    scoreSaveDialog_.directory = scoreOpenDialog_.directory;
    scoreSaveDialog_.fileName = QFileInfo(*path).absoluteFilePath();
    RefreshDisplay();
    scoreGrid_->RepaintGrid();
  });
}

}  // namespace pirukado
