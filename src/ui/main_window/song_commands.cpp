// The song the score is timed to: opening one, removing it, and its offset and volume, each
// one undoable step. The song's bytes are read once, on a worker thread, and shared by the
// document and its steps. The grid shows the song along the frames.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "core/playback/song_timing.h"
#include "core/playback/step_times.h"
#include "core/score/song_edit.h"
#include "ui/audio/song_waveform.h"
#include "ui/dialogs/questions.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/score_grid_widget.h"

namespace pirukado {

void MainWindow::ConnectSongCommands() {
  // The items that need a song follow the document, undo and redo included.
  connect(Menu("song"), &QMenu::aboutToShow, this, &MainWindow::RefreshCommandStates);
  songWaveform_ = new SongWaveformSource(this);
  connect(songWaveform_, &SongWaveformSource::summaryReady, this, &MainWindow::ShowSongOnGrid);
  // Frames without a wait last as long as the pace says.
  connect(&settings_, &SettingsModel::changed, this, [this](Setting setting) {
    if (setting == Setting::ZeroWaitPace) ShowSongOnGrid();
  });
}

void MainWindow::ShowSongOnGrid() {
  if (songWaveform_ == nullptr || scoreGrid_ == nullptr) {
    return;
  }
  songWaveform_->Follow(doc_.song);
  const std::shared_ptr<const WaveformSummary> summary = songWaveform_->Summary();
  if (!doc_.song.Present() || !summary) {
    scoreGrid_->SetSongWave({});
    QString note;
    if (doc_.song.Present()) {
      note = songWaveform_->Working() ? tr("曲の波形を作っています...")
                                      : tr("この曲の波形は描けません。");
    }
    scoreGrid_->SetSongStripNote(note);
    return;
  }
  scoreGrid_->SetSongStripNote({});
  const std::vector<std::int64_t> starts =
      StepStartTimes(doc_.frameWaits, kLastFrame, settings_.Number(Setting::ZeroWaitPace));
  scoreGrid_->SetSongWave(
      ShapeSongWave(*summary, starts, doc_.song.offsetMs, ScoreGridWidget::kColumnPitch));
}

std::optional<Song> MainWindow::ReadSongWhileWindowRuns(const QString& path) {
  const std::string file = QFile::encodeName(path).toStdString();
  SongFileReader reader =
      songFileReader_ ? songFileReader_ : SongFileReader(&ReadSongFileUnlessStopped);
  std::optional<Song> song;
  const bool finished = WorkWhileWindowRuns(
      tr("曲を開く"), tr("曲「%1」を読み込んでいます...").arg(QFileInfo(path).fileName()),
      QStringLiteral("songLoadingDialog"),
      [&](const WorkProgress& progress) { song = reader(file, progress); });
  if (!finished) {
    return std::nullopt;
  }
  return song;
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
    // Read before the step begins: a file that cannot be read, or a read cancelled, changes
    // nothing.
    std::optional<Song> song = ReadSongWhileWindowRuns(*path);
    if (!song) {
      ShowNote(tr("曲は開きませんでした。"));
      return;
    }
    song->name = QFileInfo(*path).fileName().toStdString();
    Change(CommandStepName("openSong"), [&] { SetSong(doc_.song, std::move(*song)); });
  });
}

void MainWindow::RemoveSongFromScore() {
  Run([&] {
    FocusGrid();
    if (!doc_.song.Present()) {
      return;
    }
    Change(CommandStepName("removeSong"), [&] { RemoveSong(doc_.song); });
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

void MainWindow::FitWaitsToTheSong() {
  Run([&] {
    FocusGrid();
    if (!doc_.song.Present()) {
      return;
    }
    const std::int64_t plays = SongTimeAfterStart(doc_.song);
    FrameWaits waits = doc_.frameWaits;
    if (!FitWaitsToSong(waits, LastUsedFrame(doc_.score), plays)) {
      ShowNote(tr("曲はフレーム 1 から %1 秒しか鳴らないため、待ち時間は変えませんでした。")
                   .arg(std::max<std::int64_t>(plays, 0) / 1000.0, 0, 'f', 2));
      return;
    }
    Change(CommandStepName("fitToSong"), [&] { doc_.frameWaits = waits; });
    RefreshDisplay();
    scoreGrid_->RepaintGrid();
    ShowNote(tr("アニメーションが曲と同時に %1 秒で終わるように待ち時間を合わせました。")
                 .arg(plays / 1000.0, 0, 'f', 2));
  });
}

void MainWindow::SetWaitsOnTheBeat() {
  Run([&] {
    FocusGrid();
    BeatValues preset;
    if (doc_.song.beatsPerMinute > 0) {
      preset.beatsPerMinute = doc_.song.beatsPerMinute;
      preset.firstBeatMs = doc_.song.beatOffsetMs;
    }
    const std::optional<BeatValues> beat = questions_.AskBeat(this, preset);
    if (!beat) {
      return;
    }
    // A selection of more than one frame is timed; otherwise every used frame.
    const GridSelection selection = scoreGrid_->Position().selection;
    const bool selected = selection.FrameCount() > 1;
    const int first = selected ? selection.firstFrame : 0;
    const int last = selected ? selection.lastFrame : LastUsedFrame(doc_.score);
    Tempo tempo;
    tempo.beatsPerMinute = beat->beatsPerMinute;
    tempo.firstBeatMs = double(beat->firstBeatMs);
    Change(CommandStepName("onTheBeat"), [&] {
      SetWaitsOnSongBeat(doc_.frameWaits, doc_.song, first, last, tempo, beat->beatsPerFrame);
    });
    RefreshDisplay();
    scoreGrid_->RepaintGrid();
    ShowNote(tr("フレーム %1 から %2 の待ち時間を %3 BPM の拍に合わせました。")
                 .arg(first + 1)
                 .arg(last + 1)
                 .arg(beat->beatsPerMinute, 0, 'f', 2));
  });
}

}  // namespace pirukado
