#include "ui/dialogs/playback_window.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>

#include "core/playback/step_times.h"
#include "core/render/still.h"
#include "qt/picture_io.h"
#include "ui/audio/song_player.h"

namespace pirukado {

namespace {

constexpr int kPanelHeight = 49;

// The picture as shown, at the window's scale, painted only where it is exposed or changed.
class ShownPictureLabel : public QLabel {
 public:
  QImage picture;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), picture, event->rect());
  }
};

QPushButton* PanelButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setFixedWidth(64);
  return button;
}

}  // namespace

PlaybackWindow::PlaybackWindow(const Document& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
  setObjectName("playbackWindow");
  setWindowTitle(tr("テスト表示"));
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  controlPanel_ = new QWidget;
  controlPanel_->setObjectName("controlPanel");
  controlPanel_->setFixedHeight(kPanelHeight);
  auto* panel = new QVBoxLayout(controlPanel_);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->setSpacing(0);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(4, 3, 4, 3);
  row->setSpacing(6);
  startButton_ = PanelButton(controlPanel_, "startButton", tr("開始"));
  stopButton_ = PanelButton(controlPanel_, "stopButton", tr("停止"));
  closeButton_ = PanelButton(controlPanel_, "closeButton", tr("閉じる"));
  positionLabel_ = new QLabel(QStringLiteral("1"), controlPanel_);
  positionLabel_->setObjectName("positionLabel");
  positionLabel_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  positionLabel_->setFixedWidth(56);
  positionLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(startButton_);
  row->addWidget(stopButton_);
  row->addWidget(closeButton_);
  row->addWidget(positionLabel_);
  // How large the picture shows: fitted to the screen (never enlarged), or a fixed scale.
  // A small arrow button, so that the panel keeps its width for small pictures.
  zoomButton_ = new QToolButton(controlPanel_);
  zoomButton_->setObjectName("zoomButton");
  zoomButton_->setToolTip(tr("表示倍率"));
  zoomButton_->setArrowType(Qt::DownArrow);
  zoomButton_->setFixedWidth(18);
  zoomButton_->setPopupMode(QToolButton::InstantPopup);
  auto* zoomMenu = new QMenu(zoomButton_);
  zoomMenu->setObjectName("zoomMenu");
  auto* zoomChoices = new QActionGroup(zoomMenu);
  for (int percent : {0, 25, 50, 100, 200}) {
    QAction* item =
        zoomMenu->addAction(percent == 0 ? tr("画面に合わせる(&F)") : tr("%1%").arg(percent));
    item->setObjectName(QStringLiteral("zoomItem%1").arg(percent));
    item->setCheckable(true);
    item->setChecked(percent == 0);
    zoomChoices->addAction(item);
    connect(item, &QAction::triggered, this, [this, percent] {
      zoomPercent_ = percent;
      FitToPicture();
      ShowFrame(shownFrame_);
    });
  }
  zoomButton_->setMenu(zoomMenu);
  row->addWidget(zoomButton_);
  // Said once when the song cannot be heard.
  soundLabel_ = new QLabel(controlPanel_);
  soundLabel_->setObjectName("soundLabel");
  soundLabel_->setWordWrap(true);
  soundLabel_->hide();
  row->addWidget(soundLabel_, 1);
  row->addStretch(1);
  panel->addLayout(row, 1);
  // Along the bottom of the panel, always as wide as the panel.
  positionBar_ = new QScrollBar(Qt::Horizontal, controlPanel_);
  positionBar_->setObjectName("positionBar");
  positionBar_->setRange(0, 0);
  panel->addWidget(positionBar_);
  outer->addWidget(controlPanel_);

  pictureLabel_ = new ShownPictureLabel;
  pictureLabel_->setObjectName("pictureLabel");
  pictureLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  pictureScroll_ = new QScrollArea;
  pictureScroll_->setObjectName("pictureScroll");
  pictureScroll_->setFrameShape(QFrame::NoFrame);
  pictureScroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  pictureScroll_->setWidgetResizable(false);
  pictureScroll_->setWidget(pictureLabel_);
  outer->addWidget(pictureScroll_, 1);

  stepTimer_ = new QTimer(this);
  stepTimer_->setObjectName("stepTimer");
  stepTimer_->setSingleShot(true);
  stepTimer_->setTimerType(Qt::PreciseTimer);

  player_ = new SongPlayer(this);
  player_->setObjectName("songPlayer");
  songTimer_ = new QTimer(this);
  songTimer_->setObjectName("songTimer");
  songTimer_->setTimerType(Qt::PreciseTimer);
  songTimer_->setInterval(4);
  connect(songTimer_, &QTimer::timeout, this, &PlaybackWindow::FollowSong);
  connect(player_, &SongPlayer::soundUnavailable, this, [this](const QString& reason) {
    soundLabel_->setText(reason);
    soundLabel_->setToolTip(reason);
    soundLabel_->show();
  });

  connect(startButton_, &QPushButton::clicked, this, &PlaybackWindow::Start);
  connect(stopButton_, &QPushButton::clicked, this, &PlaybackWindow::Stop);
  connect(closeButton_, &QPushButton::clicked, this, &PlaybackWindow::StopAndClose);
  connect(positionBar_, &QScrollBar::valueChanged, this, &PlaybackWindow::Seek);
  connect(stepTimer_, &QTimer::timeout, this, &PlaybackWindow::WaitTimeout);
}

double PlaybackWindow::PictureScale() const {
  if (zoomPercent_ > 0) {
    return zoomPercent_ / 100.0;
  }
  const int width = std::max(1, doc_.background.Width());
  const int height = std::max(1, doc_.background.Height());
  const QScreen* screen = this->screen();
  if (screen == nullptr) {
    return 1.0;
  }
  // The window's frame and title bar take some of the screen; the panel and the margins
  // of the client area take the rest.
  const ClientSize whole = PlaybackClientSize(width, height);
  const QSize room = screen->availableGeometry().size() - QSize(16, 40);
  const double across = double(room.width() - (whole.width - width)) / width;
  const double down = double(room.height() - (whole.height - height)) / height;
  return std::clamp(std::min(across, down), 0.05, 1.0);
}

void PlaybackWindow::FitToPicture() {
  const double scale = PictureScale();
  const ClientSize size =
      PlaybackClientSize(std::max(1, int(doc_.background.Width() * scale + 0.5)),
                         std::max(1, int(doc_.background.Height() * scale + 0.5)));
  QSize wanted(size.width, size.height);
  if (const QScreen* screen = this->screen()) {
    wanted = wanted.boundedTo(screen->availableGeometry().size() - QSize(16, 40));
  }
  resize(wanted);
}

// Every opening starts at step 0 over the bare background; the score may have changed
// since the last time.
void PlaybackWindow::Rewind() {
  stepTimer_->stop();
  playing_ = false;
  stepRunning_ = false;
  stepper_.Reset(doc_.score);
  // Reversed playback steps back through the frames; forward playback keeps nothing for it.
  pictures_ = std::make_unique<FramePictures>(doc_, doc_.view.reversePlay
                                                        ? FramePictures::StepBack::PutBack
                                                        : FramePictures::StepBack::Redraw);
  shownScale_ = 0;
  positionBar_->setMaximum(stepper_.LastUsedFrame());
  positionBar_->setValue(0);
  ShowPositionNumber(0);
  FitToPicture();
  ShowFrame(-1);
}

void PlaybackWindow::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    Rewind();
  }
  QDialog::showEvent(event);
}

void PlaybackWindow::done(int result) {
  StopPlayback();
  QDialog::done(result);
}

void PlaybackWindow::StopPlayback() {
  playing_ = false;
  stepRunning_ = false;
  stepTimer_->stop();
  songTimer_->stop();
  player_->Stop();
}

void PlaybackWindow::SetSong(const Song& song) {
  StopPlayback();
  song_ = song;
  player_->SetSong(song);
}

void PlaybackWindow::Start() {
  if (playing_) {
    return;
  }
  if (FollowsSong()) {
    StartWithSong();
    return;
  }
  playing_ = true;
  // Stopped but the last step's wait still runs: playback simply goes on after it.
  if (!stepRunning_) {
    ShowStep();
  }
}

void PlaybackWindow::Stop() {
  playing_ = false;
  if (FollowsSong()) {
    // The song stops at once, and the step heard last stays on screen.
    StopPlayback();
  }
}

void PlaybackWindow::StartWithSong() {
  stepTimer_->stop();
  stepRunning_ = false;
  playing_ = true;
  stepStarts_ = StepStartTimes(doc_.frameWaits, stepper_.LastUsedFrame(), zeroWaitPace_);
  const int step = stepper_.PlayPosition();
  player_->Play(song_.offsetMs + stepStarts_[std::size_t(step)] * 10);
  ShowSongStep(step);
  songTimer_->start();
}

void PlaybackWindow::FollowSong() {
  if (!playing_) {
    songTimer_->stop();
    return;
  }
  const std::int64_t ms = player_->PositionMs() - song_.offsetMs;
  if (ms >= stepStarts_.back() * 10) {
    // The animation is over: it starts again from step 0, and the song with it.
    followingSong_ = true;
    stepper_.Seek(0);
    positionBar_->setValue(0);
    followingSong_ = false;
    StartWithSong();
    return;
  }
  const int step = StepAtMilliseconds(stepStarts_, ms);
  if (step != stepper_.PlayPosition()) {
    ShowSongStep(step);
  }
}

// Shows the step the song has reached; steps between the last one shown and it are skipped.
void PlaybackWindow::ShowSongStep(int step) {
  followingSong_ = true;
  stepper_.Seek(step);
  positionBar_->setValue(stepper_.PlayPosition());
  ShowPositionNumber(stepper_.PlayPosition());
  followingSong_ = false;
  const int frame = stepper_.FrameToShow(doc_.view.reversePlay);
  ShowFrame(frame);
  waitMs_ = stepper_.WaitMs(doc_.frameWaits, zeroWaitPace_);
  emit stepShown(stepper_.PlayPosition(), frame, waitMs_);
}

void PlaybackWindow::StopAndClose() {
  playing_ = false;
  close();
}

void PlaybackWindow::ShowPositionNumber(int position) {
  positionLabel_->setText(QString::number(position + 1));
}

void PlaybackWindow::Seek(int position) {
  ShowPositionNumber(position);
  stepper_.Seek(position);
  if (playing_) {
    // Moved by the user while the song plays: the song goes on from that step.
    if (FollowsSong() && !followingSong_) StartWithSong();
    return;  // the playback draws
  }
  ShowFrame(stepper_.PlayPosition());
}

void PlaybackWindow::ShowStep() {
  const int frame = stepper_.FrameToShow(doc_.view.reversePlay);
  ShowFrame(frame);
  // The wait belongs to the step, not to the frame shown.
  waitMs_ = stepper_.WaitMs(doc_.frameWaits, zeroWaitPace_);
  stepRunning_ = true;
  waitClock_.start();
  stepTimer_->start(int(std::min<std::int64_t>(waitMs_, INT32_MAX)));
  emit stepShown(stepper_.PlayPosition(), frame, waitMs_);
}

// A timer may wake a little early; the step stays on screen at least its whole wait.
void PlaybackWindow::WaitTimeout() {
  const std::int64_t left = waitMs_ - waitClock_.elapsed();
  if (left > 0) {
    stepTimer_->start(int(std::min<std::int64_t>(left, INT32_MAX)));
    return;
  }
  FinishStep();
}

void PlaybackWindow::FinishStep() {
  if (!stepRunning_) {
    return;
  }
  stepTimer_->stop();
  stepRunning_ = false;
  stepper_.Advance();
  // Shows the number; draws only when playback has been stopped meanwhile.
  positionBar_->setValue(stepper_.PlayPosition());
  if (playing_) {
    ShowStep();
  }
}

void PlaybackWindow::ShowFrame(int frame) {
  if (!pictures_) pictures_ = std::make_unique<FramePictures>(doc_);
  const Image& picture = pictures_->Show(frame);
  shownFrame_ = frame;
  auto* label = static_cast<ShownPictureLabel*>(pictureLabel_);
  const double scale = PictureScale();
  const QSize size(ShownSide(picture.Width(), scale), ShownSide(picture.Height(), scale));
  Rect box = ShownBox(picture, scale, pictures_->Changed());
  if (scale != shownScale_ || label->picture.size() != size) {
    label->picture = QImage(size, QImage::Format_RGB32);
    label->resize(size);
    shownScale_ = scale;
    box = {0, 0, size.width() - 1, size.height() - 1};
  }
  if (!HoldsPixels(box) || picture.Empty()) return;
  // Made smaller, each pixel is the mean of what it covers, so thin lines stay visible;
  // enlarged, pixels stay sharp.
  ScaleForShow(picture, scale, box, reinterpret_cast<std::uint32_t*>(label->picture.bits()),
               label->picture.bytesPerLine() / 4);
  label->repaint(QRect(box.left, box.top, box.right - box.left + 1, box.bottom - box.top + 1));
}

QImage PlaybackWindow::ShownPicture() const {
  return pictures_ ? ToQImage(pictures_->Picture()) : QImage();
}

}  // namespace pirukado
