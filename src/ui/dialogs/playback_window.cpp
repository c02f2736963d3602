#include "ui/dialogs/playback_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>

#include "core/render/still.h"
#include "qt/picture_io.h"

namespace pirukado {

namespace {

constexpr int kPanelHeight = 49;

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
  positionLabel_ = new QLabel(QStringLiteral("0"), controlPanel_);
  positionLabel_->setObjectName("positionLabel");
  positionLabel_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  positionLabel_->setFixedWidth(56);
  positionLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(startButton_);
  row->addWidget(stopButton_);
  row->addWidget(closeButton_);
  row->addWidget(positionLabel_);
  row->addStretch(1);
  panel->addLayout(row, 1);
  // Along the bottom of the panel, always as wide as the panel.
  positionBar_ = new QScrollBar(Qt::Horizontal, controlPanel_);
  positionBar_->setObjectName("positionBar");
  positionBar_->setRange(0, 0);
  panel->addWidget(positionBar_);
  outer->addWidget(controlPanel_);

  pictureLabel_ = new QLabel;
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

  connect(startButton_, &QPushButton::clicked, this, &PlaybackWindow::Start);
  connect(stopButton_, &QPushButton::clicked, this, &PlaybackWindow::Stop);
  connect(closeButton_, &QPushButton::clicked, this, &PlaybackWindow::StopAndClose);
  connect(positionBar_, &QScrollBar::valueChanged, this, &PlaybackWindow::Seek);
  connect(stepTimer_, &QTimer::timeout, this, &PlaybackWindow::WaitTimeout);
}

// Every opening starts at step 0 over the bare background; the score may have changed
// since the last time.
void PlaybackWindow::Rewind() {
  stepTimer_->stop();
  playing_ = false;
  stepRunning_ = false;
  stepper_.Reset(doc_.score);
  positionBar_->setMaximum(stepper_.LastUsedFrame());
  positionBar_->setValue(0);
  positionLabel_->setText(QStringLiteral("0"));
  const ClientSize size =
      PlaybackClientSize(doc_.BackgroundImage.Width(), doc_.BackgroundImage.Height());
  resize(size.width, size.height);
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
}

void PlaybackWindow::Start() {
  if (playing_) {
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
}

void PlaybackWindow::StopAndClose() {
  playing_ = false;
  close();
}

void PlaybackWindow::Seek(int position) {
  positionLabel_->setText(QString::number(position));
  stepper_.Seek(position);
  if (playing_) {
    return;  // the playback draws
  }
  ShowFrame(stepper_.PlayPosition());
}

void PlaybackWindow::ShowStep() {
  const int frame = stepper_.FrameToShow(doc_.view.ReversePlay);
  ShowFrame(frame);
  // The wait belongs to the step, not to the frame shown.
  waitMs_ = stepper_.WaitMs(doc_.frameWaits);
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
  const Image picture =
      frame < 0 ? doc_.BackgroundImage : DrawShownPicture(doc_, kTrackCount - 1, frame, false);
  shown_ = ToQImage(picture);
  shownFrame_ = frame;
  pictureLabel_->setPixmap(QPixmap::fromImage(shown_));
  pictureLabel_->adjustSize();
  pictureLabel_->repaint();
}

}  // namespace pirukado
