/*
 * Plays the score step by step in a modal window, with buttons to start and stop and a scroll bar
 * to seek. The stepper holds the position; a one-shot timer holds each step on screen for its
 * wait, then FinishStep advances and ShowStep draws the next one. Two flags steer this: playing_
 * says whether playback should go on, stepRunning_ whether a step's wait is still under way. They
 * can differ, because stopping lets the current wait run out. Moving the scroll bar, by hand or
 * from code, goes through ScrollBar1Change.
 */
#include "ui/dialogs/test_view_window.h"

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

QPushButton* PanelButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(name);
  button->setFixedWidth(64);
  return button;
}

}  // namespace

TViewform::TViewform(const Document& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
  setObjectName("Viewform");
  setWindowTitle(QString::fromUtf8("テスト表示"));
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // Created without a parent; adding it to the layout further down makes the dialog its owner.
  Panel1 = new QWidget;
  Panel1->setObjectName("Panel1");
  Panel1->setFixedHeight(kPanelHeight);
  auto* panel = new QVBoxLayout(Panel1);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->setSpacing(0);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(4, 3, 4, 3);
  row->setSpacing(6);
  Button1 = PanelButton(Panel1, "Button1", "開始");
  Button2 = PanelButton(Panel1, "Button2", "停止");
  Button3 = PanelButton(Panel1, "Button3", "閉じる");
  StaticText1 = new QLabel(QStringLiteral("0"), Panel1);
  StaticText1->setObjectName("StaticText1");
  StaticText1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  StaticText1->setFixedWidth(56);
  StaticText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(Button1);
  row->addWidget(Button2);
  row->addWidget(Button3);
  row->addWidget(StaticText1);
  row->addStretch(1);
  panel->addLayout(row, 1);
  // Along the bottom of the panel, always as wide as the panel.
  ScrollBar1 = new QScrollBar(Qt::Horizontal, Panel1);
  ScrollBar1->setObjectName("ScrollBar1");
  ScrollBar1->setRange(0, 0);
  panel->addWidget(ScrollBar1);
  outer->addWidget(Panel1);

  Image1 = new QLabel;
  Image1->setObjectName("Image1");
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ScrollBox1 = new QScrollArea;
  ScrollBox1->setObjectName("ScrollBox1");
  ScrollBox1->setFrameShape(QFrame::NoFrame);
  ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The label keeps the size ShowFrame gives it, so a picture larger than the view can be
  // scrolled.
  ScrollBox1->setWidgetResizable(false);
  ScrollBox1->setWidget(Image1);
  outer->addWidget(ScrollBox1, 1);

  PlayTimer = new QTimer(this);
  PlayTimer->setObjectName("PlayTimer");
  // Waits differ from step to step, so each step starts the timer afresh.
  PlayTimer->setSingleShot(true);
  PlayTimer->setTimerType(Qt::PreciseTimer);

  connect(Button1, &QPushButton::clicked, this, &TViewform::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TViewform::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TViewform::Button3Click);
  connect(ScrollBar1, &QScrollBar::valueChanged, this, &TViewform::ScrollBar1Change);
  connect(PlayTimer, &QTimer::timeout, this, &TViewform::WaitTimeout);
}

// Every opening starts at step 0 over the bare background; the score may have changed
// since the last time.
void TViewform::FormActivate() {
  // Playback is halted before the scroll bar is touched, because lowering its maximum or setting
  // its value can call ScrollBar1Change.
  PlayTimer->stop();
  playing_ = false;
  stepRunning_ = false;
  stepper_.Reset(doc_.score);
  ScrollBar1->setMaximum(stepper_.LastUsedFrame());
  ScrollBar1->setValue(0);
  // Set by hand as well, since the scroll bar sends no signal when its value was already 0.
  StaticText1->setText(QStringLiteral("0"));
  const ClientSize size =
      PlaybackClientSize(doc_.BackgroundImage.Width(), doc_.BackgroundImage.Height());
  resize(size.width, size.height);
  // Comes last, so that the bare background replaces whatever a scroll bar signal has just drawn.
  ShowFrame(-1);
}

void TViewform::showEvent(QShowEvent* event) {
  // Spontaneous show events come from the window system, for instance when the window is restored,
  // and must not rewind the playback.
  if (!event->spontaneous()) {
    FormActivate();
  }
  QDialog::showEvent(event);
}

// Accepting, rejecting and closing a visible dialog all lead here, so the timer is stopped on each
// of these ways out.
void TViewform::done(int result) {
  FormClose();
  QDialog::done(result);
}

void TViewform::FormClose() {
  playing_ = false;
  stepRunning_ = false;
  PlayTimer->stop();
}

void TViewform::Button1Click() {
  // A second press during playback would otherwise cut the current wait short by starting another
  // step.
  if (playing_) {
    return;
  }
  playing_ = true;
  // Stopped but the last step's wait still runs: playback simply goes on after it.
  if (!stepRunning_) {
    ShowStep();
  }
}

void TViewform::Button2Click() {
  // The timer is left running: when the wait ends, FinishStep moves on by one step and does not
  // start another.
  playing_ = false;
}

void TViewform::Button3Click() {
  playing_ = false;
  close();
}

void TViewform::ScrollBar1Change(int position) {
  StaticText1->setText(QString::number(position));
  stepper_.Seek(position);
  // While playing, a seek changes only the number and the stepper's position. The current picture
  // stays until its wait ends, and playback then goes on from the new position.
  if (playing_) {
    return;  // the playback draws
  }
  ShowFrame(stepper_.PlayPosition());
}

void TViewform::ShowStep() {
  const int frame = stepper_.FrameToShow(doc_.view.ReversePlay);
  ShowFrame(frame);
  // The wait belongs to the step, not to the frame shown.
  waitMs_ = stepper_.WaitMs(doc_.frameWaits);
  stepRunning_ = true;
  waitClock_.start();
  // The timer takes an int, so a longer wait is split. For 3000000000 ms the timer first runs
  // 2147483647 ms, and WaitTimeout then starts it again for the rest, about 852516353 ms.
  PlayTimer->start(int(std::min<std::int64_t>(waitMs_, INT32_MAX)));
  emit stepShown(stepper_.PlayPosition(), frame, waitMs_);
}

// A timer may wake a little early; the step stays on screen at least its whole wait.
void TViewform::WaitTimeout() {
  // Measured against the clock started in ShowStep: a wait of 100 ms that wakes after 98 starts
  // the timer for 2 more.
  const std::int64_t left = waitMs_ - waitClock_.elapsed();
  if (left > 0) {
    PlayTimer->start(int(std::min<std::int64_t>(left, INT32_MAX)));
    return;
  }
  FinishStep();
}

void TViewform::FinishStep() {
  if (!stepRunning_) {
    return;
  }
  PlayTimer->stop();
  // Cleared before ShowStep below, which sets it again for the next step.
  stepRunning_ = false;
  stepper_.Advance();
  // Shows the number; draws only when playback has been stopped meanwhile.
  ScrollBar1->setValue(stepper_.PlayPosition());
  if (playing_) {
    ShowStep();
  }
}

// A negative frame means the background alone. ShowStep starts its clock after this returns, and
// repaint() paints at once instead of queuing, so the time spent drawing is not taken from the
// step's wait.
void TViewform::ShowFrame(int frame) {
  const Image picture =
      frame < 0 ? doc_.BackgroundImage : DrawShownPicture(doc_, kTrackCount - 1, frame, false);
  shown_ = ToQImage(picture);
  shownFrame_ = frame;
  Image1->setPixmap(QPixmap::fromImage(shown_));
  Image1->adjustSize();
  Image1->repaint();
}

}  // namespace pirukado
