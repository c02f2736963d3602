// The song the score is timed to: opening one, removing it, and its offset and volume, each
// one undoable step. The song's bytes are read once and shared by the document and its
// steps.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

#include "core/score/song_edit.h"
#include "ui/dialogs/questions.h"
#include "ui/main_window/main_window.h"

namespace pirukado {

void MainWindow::ConnectSongCommands() {
  QMenu* menu = menuBar()->addMenu(tr("曲(&U)"));
  menu->setObjectName("songMenu");
  openSongAction_ = menu->addAction(tr("曲を開く(&O)..."));
  openSongAction_->setObjectName("openSongAction");
  songSettingsAction_ = menu->addAction(tr("曲の開始位置と音量(&S)..."));
  songSettingsAction_->setObjectName("songSettingsAction");
  removeSongAction_ = menu->addAction(tr("曲を外す(&R)"));
  removeSongAction_->setObjectName("removeSongAction");
  connect(openSongAction_, &QAction::triggered, this, &MainWindow::OpenSong);
  connect(songSettingsAction_, &QAction::triggered, this, &MainWindow::SetSongOffsetAndVolume);
  connect(removeSongAction_, &QAction::triggered, this, &MainWindow::RemoveSongFromScore);
  // The items that need a song follow the document, undo and redo included.
  connect(menu, &QMenu::aboutToShow, this, [this] {
    songSettingsAction_->setEnabled(doc_.song.Present());
    removeSongAction_->setEnabled(doc_.song.Present());
  });
}

void MainWindow::OpenSong() {
  Run([&] {
    FocusGrid();
    OpenFileRequest request;
    request.types = {
        {tr("曲"), QStringLiteral("*.wav;*.flac;*.ogg;*.oga;*.opus;*.mp3;*.m4a;*.aac")},
        {tr("すべてのファイル"), QStringLiteral("*")}};
    request.directory = songOpenDirectory_;
    const std::optional<QString> path = questions_.AskOpenFile(this, request);
    if (!path) {
      return;
    }
    songOpenDirectory_ = QFileInfo(*path).absolutePath();
    // Read before the step begins: a file that cannot be read changes nothing.
    Song song = ReadSongFile(QFile::encodeName(*path).toStdString());
    song.name = QFileInfo(*path).fileName().toStdString();
    Change(StepName(openSongAction_->text()), [&] { SetSong(doc_.song, std::move(song)); });
  });
}

void MainWindow::RemoveSongFromScore() {
  Run([&] {
    FocusGrid();
    if (!doc_.song.Present()) {
      return;
    }
    Change(StepName(removeSongAction_->text()), [&] { RemoveSong(doc_.song); });
  });
}

void MainWindow::SetSongOffsetAndVolume() {
  Run([&] {
    FocusGrid();
    if (!doc_.song.Present()) {
      return;
    }
    const std::optional<SongSettingsValues> values = questions_.AskSongSettings(
        this, SongSettingsValues{doc_.song.offsetMs, doc_.song.volumePercent});
    if (!values) {
      return;
    }
    // Each setting is its own step, so that undo takes back one at a time.
    if (values->offsetMs != doc_.song.offsetMs) {
      Change(tr("曲の開始位置"), [&] { SetSongOffset(doc_.song, values->offsetMs); });
    }
    if (values->volumePercent != doc_.song.volumePercent) {
      Change(tr("曲の音量"), [&] { SetSongVolume(doc_.song, values->volumePercent); });
    }
  });
}

}  // namespace pirukado
