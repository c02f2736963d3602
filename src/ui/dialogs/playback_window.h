#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/playback/playback.h"
#include "core/render/frame_pictures.h"
#include "core/score/document.h"
#include "core/score/song.h"

class QToolButton;
class QLabel;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QTimer;
class QWidget;

namespace pirukado {

class SongPlayer;

// The test playback window: plays the whole score in a loop with the frame waits, forward
// or reversed, over the background. The stepping is PlaybackStepper's; this window only
// draws the steps and times the waits with a timer, so it stays responsive throughout.
class PlaybackWindow : public QDialog {
  Q_OBJECT
 public:
  explicit PlaybackWindow(const Document& doc, QWidget* parent = nullptr);

  // The playback runs (Start pressed, Stop not yet).
  bool Playing() const { return playing_; }
  // A step is on screen and its wait has not run out yet. Stays true after Stop until the
  // wait ends.
  bool StepRunning() const { return stepRunning_; }
  int PlayPosition() const { return stepper_.PlayPosition(); }
  int LastUsedFrame() const { return stepper_.LastUsedFrame(); }
  // The last frame drawn, or -1 while the bare background shows.
  int ShownFrame() const { return shownFrame_; }
  // The picture on screen at full size (not as scaled to the window).
  QImage ShownPicture() const;
  // Hundredths of a second a step without a wait stays on screen, as in the exports.
  void SetZeroWaitPace(int hundredths) { zeroWaitPace_ = hundredths; }
  int ZeroWaitPace() const { return zeroWaitPace_; }

  // The song that plays along; with one, the song's clock chooses the frame shown: the one
  // whose time span holds what is heard, skipping frames when drawing falls behind. A song
  // without bytes leaves the waits to a timer as before.
  void SetSong(const Song& song);
  bool FollowsSong() const { return song_.Present(); }
  const SongPlayer& Player() const { return *player_; }

 public slots:
  // The buttons Start, Stop and Close.
  void Start();
  void Stop();
  void StopAndClose();
  // The position bar was moved or set: show that step.
  void Seek(int position);
  // The wait of the step on screen is over: go to the next step, and show it if still
  // playing. The timer calls it; tests may call it to skip a wait.
  void FinishStep();
  // Every way of closing (Close, the title-bar button, Esc) ends here and stops playback.
  void done(int result) override;

 signals:
  // A playback step went on screen: its step number, the frame drawn and its wait.
  void stepShown(int step, int frame, qint64 waitMs);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Rewind();
  void StopPlayback();
  void ShowStep();
  void WaitTimeout();
  // Playing with the song: starts the song at the current step's time, and shows whatever
  // step the song has reached.
  void StartWithSong();
  void FollowSong();
  void ShowSongStep(int step);
  // Frames 0..frame of all tracks over the background, with the overlays; -1 shows the
  // background alone. Never the mask. Only what changed since the last frame is drawn,
  // scaled and painted, so the pace holds at any picture size.
  void ShowFrame(int frame);
  // The scale the picture shows at: the zoom chosen, or for "fit" the largest up to 1 that
  // fits the screen.
  double PictureScale() const;
  // Sizes the window to the picture at that scale, within the screen.
  void FitToPicture();

  QWidget* controlPanel_ = nullptr;
  QPushButton* startButton_ = nullptr;
  QPushButton* stopButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
  // Shows the step counted from 1, as the score grid counts frames.
  void ShowPositionNumber(int position);

  QLabel* positionLabel_ = nullptr;
  int zeroWaitPace_ = kDefaultZeroWaitPace;
  QScrollBar* positionBar_ = nullptr;
  QScrollArea* pictureScroll_ = nullptr;
  QLabel* pictureLabel_ = nullptr;
  QToolButton* zoomButton_ = nullptr;
  // The zoom chosen in percent; 0 fits the picture to the screen.
  int zoomPercent_ = 0;
  // Times the wait of the step on screen.
  QTimer* stepTimer_ = nullptr;

  const Document& doc_;
  PlaybackStepper stepper_;
  bool playing_ = false;
  bool stepRunning_ = false;
  QElapsedTimer waitClock_;
  std::int64_t waitMs_ = 0;
  int shownFrame_ = -1;
  std::unique_ptr<FramePictures> pictures_;
  // The scale the label's picture was made at; a new one scales everything again.
  double shownScale_ = 0;

  Song song_;
  SongPlayer* player_ = nullptr;
  // Asks the song's clock which step to show, often enough to be within a few ms.
  QTimer* songTimer_ = nullptr;
  // When each step starts, in hundredths, for this playing.
  std::vector<std::int64_t> stepStarts_;
  // The position bar follows the song; its change is not a seek by the user.
  bool followingSong_ = false;
  QLabel* soundLabel_ = nullptr;
};

}  // namespace pirukado
