// Saving and loading score files, with dialogs that remember where they were last used.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <algorithm>
#include <exception>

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

// Saving offers a second type: the plain score alone, as older versions write and read it,
// without the pictures and the song.
std::vector<FileType> ScoreSaveTypes() {
  return {{MainWindow::tr("ピルカドスコア"), QStringLiteral("*.pkd")},
          {MainWindow::tr("ピルカドスコア（スコアのみ・旧版用）"), QStringLiteral("*.pkd")}};
}

const QString kScoreSuffix = QStringLiteral("pkd");

// The name the file functions open, in the file system's own encoding.
std::string FileSystemName(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace

// A new score: after the question whether to save the changes, an empty score with no
// waits and no file name, over the picture as it is (its size is the new score's). The
// step can be undone like any other.
void MainWindow::NewScore() {
  FocusGrid();
  if (!SaveChangesFirst()) {
    ShowNote(tr("新しいスコアは作りませんでした。"));
    return;
  }
  Change(CommandStepName("newScore"), [&] {
    StartNewScore(doc_);
    scoreGrid_->MoveTo(0, 0);
    RefreshDisplay();
    scoreGrid_->RepaintGrid();
  });
  scoreFile_.clear();
  scoreSaveDialog_.fileName.clear();
  history_.MarkSaved();
  ShowHistoryState();
  ShowNote(tr("新しいスコアを始めました（画像は %1 × %2 ピクセルのままです）。")
               .arg(doc_.background.Width())
               .arg(doc_.background.Height()));
}

void MainWindow::SaveScore() {
  Run([&] {
    FocusGrid();
    SaveScoreToChosenFile();
  });
}

bool MainWindow::SaveScoreToChosenFile() {
  SaveFileRequest request;
  request.types = ScoreSaveTypes();
  request.defaultSuffix = kScoreSuffix;
  request.directory = FolderOf(scoreSaveDialog_);
  request.fileName = scoreSaveDialog_.fileName;
  const std::optional<SaveFileAnswer> answer = questions_.AskSaveFile(this, request);
  if (!answer) {
    return false;
  }
  Remember(scoreSaveDialog_, answer->path);
  const bool plain = answer->typeIndex == 1;
  SaveScoreFile(FileSystemName(answer->path), doc_,
                plain ? ScoreSaveContent::PlainScore : ScoreSaveContent::Everything);
  scoreFile_ = QFileInfo(answer->path).absoluteFilePath();
  // A plain score leaves the pictures and the song unsaved, unless there is nothing of them
  // to lose.
  const bool allSaved = !plain || (!doc_.song.Present() && !doc_.mask && !doc_.penPicture &&
                                   std::ranges::all_of(doc_.background.Pixels(),
                                                       [](Color c) { return c == kWhite; }));
  if (allSaved) {
    history_.MarkSaved();
  }
  recentScores_.Add(scoreFile_);
  ShowRecentFiles();
  ShowHistoryState();
  return true;
}

bool MainWindow::SaveChangesFirst() {
  if (!IsModified()) {
    return true;
  }
  switch (
      questions_.AskSaveChanges(this, tr("「%1」への変更を保存しますか?").arg(DocumentName()))) {
    case SaveChoice::Save:
      // A save that is cancelled or fails keeps the changes, so the action waits too.
      try {
        return SaveScoreToChosenFile();
      } catch (const std::exception& e) {
        ShowFailure(e);
        return false;
      }
    case SaveChoice::Discard:
      return true;
    case SaveChoice::Cancel:
      break;
  }
  return false;
}

void MainWindow::LoadScore() {
  Run([&] {
    FocusGrid();
    if (!SaveChangesFirst()) {
      return;
    }
    OpenFileRequest request;
    request.types = ScoreFileTypes();
    request.defaultSuffix = kScoreSuffix;
    request.directory = FolderOf(scoreOpenDialog_);
    const std::optional<QString> path = questions_.AskOpenFile(this, request);
    if (!path) {
      return;
    }
    Remember(scoreOpenDialog_, *path);
    LoadScoreFromFile(*path);
  });
}

// Loading is a step like any other, so the picture it replaces can be had back; the
// document as loaded is then the saved one. The file is read on a worker thread first: one
// with a long song takes a while, and Cancel changes nothing.
void MainWindow::LoadScoreFromFile(const QString& path) {
  const std::string file = FileSystemName(path);
  ScoreFileReader reader =
      scoreFileReader_ ? scoreFileReader_ : ScoreFileReader(&ReadScoreFileUnlessStopped);
  std::optional<LoadedScoreFile> read;
  try {
    const bool finished = WorkWhileWindowRuns(
        tr("スコアを開く"), tr("スコア「%1」を読み込んでいます...").arg(QFileInfo(path).fileName()),
        QStringLiteral("scoreLoadingDialog"),
        [&](const WorkProgress& progress) { read = reader(file, progress); });
    if (!finished || !read) {
      ShowNote(tr("スコアは開きませんでした。"));
      return;
    }
  } catch (const BadScoreFile& error) {
    // Not a score file: refused with the program's fixed message, the file and what is
    // wrong with it, and everything stays as it was.
    questions_.ShowError(this, ErrorText(error), FailureWeight::Refused);
    return;
  }
  bool loaded = false;
  const ScoreFileNote note = read->note;
  Change(CommandStepName("loadScore"), [&] {
    PutLoadedScore(std::move(*read), doc_);
    loaded = true;
    // The next save proposes the file just loaded.
    Remember(scoreSaveDialog_, path);
    RefreshDisplay();
    scoreGrid_->RepaintGrid();
  });
  if (!loaded) {
    return;
  }
  scoreFile_ = QFileInfo(path).absoluteFilePath();
  history_.MarkSaved();
  recentScores_.Add(scoreFile_);
  ShowRecentFiles();
  ShowHistoryState();
  // The score is in; what of the stored pictures and song could not be read is said once.
  if (note.Any()) {
    questions_.ShowError(this, ScoreFileNoteText(note), FailureWeight::Refused);
  }
}

}  // namespace pirukado
