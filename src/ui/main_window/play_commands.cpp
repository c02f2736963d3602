// Playing the drawing song in the window itself, from the current frame: Space plays and
// stops. Timing by ear rides on the same playing: tap timing sets the waits from a key
// pressed at each new frame, tap tempo finds the song's beat. Moving through the frames with
// the keys can play each frame's stretch of the song.
#include <QApplication>
#include <QKeyEvent>
#include <QStatusBar>
#include <algorithm>

#include "core/playback/song_timing.h"
#include "core/render/shown_display.h"
#include "ui/audio/in_place_playback.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/picture_view_widget.h"
#include "ui/widgets/score_grid_widget.h"

namespace pirukado {

namespace {

bool IsTapKey(int key) {
  return key == Qt::Key_T || key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// The keys while the window plays: a tap key taps, Esc stops (dropping any taps), wherever
// the focus is; and the grid's frame moved by a key plays that frame's slice of the song.
// It watches the grid always, and the whole application only while the window plays.
class MainWindow::PlayKeys : public QObject {
 public:
  explicit PlayKeys(MainWindow& window) : QObject(&window), window_(window) {}

  bool eventFilter(QObject* target, QEvent* event) override {
    if (target == window_.scoreGrid_) {
      HearMovedFrame(event);
    }
    if (!window_.inPlace_->Playing() || !window_.isActiveWindow()) {
      return false;
    }
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) {
      return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const bool tap = IsTapKey(key->key()) && key->modifiers() == Qt::NoModifier &&
                     window_.inPlace_->Tapping() != InPlacePlayback::Taps::None;
    const bool escape = key->key() == Qt::Key_Escape;
    if (!tap && !escape) {
      return false;
    }
    if (type == QEvent::ShortcutOverride) {
      // Ours, not a shortcut's.
      event->accept();
      return true;
    }
    if (key->isAutoRepeat()) {
      return true;
    }
    if (tap) {
      window_.inPlace_->Tap();
    } else {
      window_.FinishPlayingInPlace(false);
    }
    return true;
  }

 private:
  void HearMovedFrame(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
      frameBeforeKey_ = window_.scoreGrid_->Position().frame;
      return;
    }
    // Held down, a key repeats as a release and a press: each step is heard.
    if (event->type() != QEvent::KeyRelease || frameBeforeKey_ < 0) {
      return;
    }
    const int frame = window_.scoreGrid_->Position().frame;
    if (frame != frameBeforeKey_ && window_.settings_.Flag(Setting::HearFrames) &&
        !window_.inPlace_->Playing()) {
      window_.inPlace_->PlayFrameSlice(window_.doc_, frame,
                                       window_.settings_.Number(Setting::ZeroWaitPace));
    }
    frameBeforeKey_ = -1;
  }

  MainWindow& window_;
  int frameBeforeKey_ = -1;
};

void MainWindow::ConnectPlayCommands() {
  inPlace_ = new InPlacePlayback(this);
  inPlace_->setObjectName("inPlacePlayback");
  playKeys_ = new PlayKeys(*this);
  scoreGrid_->installEventFilter(playKeys_);
  connect(inPlace_, &InPlacePlayback::frameReached, this, &MainWindow::ShowPlayedFrame);
  connect(inPlace_, &InPlacePlayback::reachedEnd, this, [this] { FinishPlayingInPlace(true); });
  connect(inPlace_, &InPlacePlayback::soundUnavailable, this, &MainWindow::ShowNote);
}

void MainWindow::EndPlayCommands() {
  delete playKeys_;
  playKeys_ = nullptr;
  if (inPlace_ != nullptr) {
    inPlace_->Stop();
  }
}

bool MainWindow::PlayingInPlace() const {
  return inPlace_ != nullptr && inPlace_->Playing();
}

void MainWindow::PlayOrStopInPlace() {
  Run([&] {
    if (inPlace_->Playing()) {
      FinishPlayingInPlace(true);
      return;
    }
    StartPlayingInPlace(InPlacePlayback::Taps::None);
  });
}

void MainWindow::TapFrameTiming() {
  Run([&] {
    if (inPlace_->Playing()) {
      FinishPlayingInPlace(true);
      return;
    }
    StartPlayingInPlace(InPlacePlayback::Taps::Frames);
    ShowNote(
        tr("新しいフレームを始めるところで T か Enter を押します。"
           "Space で決定、Esc で取り消します。"));
  });
}

void MainWindow::TapTheTempo() {
  Run([&] {
    if (inPlace_->Playing()) {
      FinishPlayingInPlace(true);
      return;
    }
    if (!doc_.song.Present()) {
      return;
    }
    StartPlayingInPlace(InPlacePlayback::Taps::Tempo);
    ShowNote(tr("拍に合わせて T か Enter を 4 回以上押します。Space で決定、Esc で取り消します。"));
  });
}

// Plays from the current frame to the last used one; from a frame past it, from the start.
void MainWindow::StartPlayingInPlace(InPlacePlayback::Taps taps) {
  FocusGrid();
  SettleStroke();
  const int last = std::max(LastUsedFrame(doc_.score), 0);
  int first = scoreGrid_->Position().frame;
  if (first > last) {
    first = 0;
  }
  playTrack_ = scoreGrid_->Position().track;
  shownPlayedFrame_ = -1;
  inPlace_->Start(doc_, first, last, settings_.Number(Setting::ZeroWaitPace), taps);
  if (inPlace_->Playing()) {
    qApp->installEventFilter(playKeys_);
  }
}

void MainWindow::HaltPlayingInPlace() {
  if (PlayingInPlace()) {
    FinishPlayingInPlace(false);
  }
}

void MainWindow::FinishPlayingInPlace(bool keepTaps) {
  if (!PlayingInPlace()) {
    return;
  }
  const InPlacePlayback::Result played = inPlace_->Stop();
  qApp->removeEventFilter(playKeys_);
  scoreGrid_->ClearPlayMarker();
  RefreshDisplay();
  if (played.taps == InPlacePlayback::Taps::None) {
    return;
  }
  if (!keepTaps) {
    ShowNote(tr("タップを取り消しました。何も変えていません。"));
    return;
  }
  if (played.taps == InPlacePlayback::Taps::Frames) {
    FrameWaits waits = doc_.frameWaits;
    const int set = ApplyTaps(waits, played.first, played.startSongMs, played.tapsMs);
    if (set == 0) {
      ShowNote(tr("タップがなかったので、待ち時間は変えませんでした。"));
      return;
    }
    Change(CommandStepName("tapTiming"), [&] { doc_.frameWaits = waits; });
    RefreshDisplay();
    scoreGrid_->RepaintGrid();
    ShowNote(tr("フレーム %1 から %2 の待ち時間をタップから決めました。")
                 .arg(played.first + 1)
                 .arg(played.first + set));
    return;
  }
  const std::optional<Tempo> tempo = TempoFromTaps(played.tapsMs);
  if (!tempo) {
    ShowNote(tr("テンポを求めるには、拍に合わせて 4 回以上タップしてください。"));
    return;
  }
  Change(CommandStepName("tapTempo"), [&] {
    doc_.song.beatsPerMinute = tempo->beatsPerMinute;
    doc_.song.beatOffsetMs = std::llround(tempo->firstBeatMs);
  });
  ShowNote(tr("テンポは %1 BPM、最初の拍は曲の %2 秒です。")
               .arg(tempo->beatsPerMinute, 0, 'f', 2)
               .arg(tempo->firstBeatMs / 1000.0, 0, 'f', 3));
}

// The frame the song has reached goes on screen, every track of it; the grid's current cell
// follows, and its marker shows how far through the frame the song is.
void MainWindow::ShowPlayedFrame(int frame, double fraction) {
  if (scoreGrid_->Position().frame != frame) {
    scoreGrid_->MoveTo(frame, playTrack_);
  }
  scoreGrid_->SetPlayMarker(frame, fraction);
  if (frame != shownPlayedFrame_) {
    ShownDisplay display;
    display.picture = inPlace_->Picture();
    display.zoom = settings_.Number(Setting::Zoom);
    pictureView_->SetDisplay(std::move(display));
    shownPlayedFrame_ = frame;
  }
}

}  // namespace pirukado
