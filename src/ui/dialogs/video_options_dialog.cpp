/*
 * Lets the user edit the options of a video export and hands back a changed copy. Ask runs the
 * whole path: Show loads the preset into the controls, the dialog runs, and Read writes the
 * controls over the preset. UpdateEnabled greys out controls that another choice makes pointless,
 * and is called both from the check boxes and from Show. Some controls use a special value for
 * "not set", and steps are counted from 1 here but from 0 in the options, so Show and Read must be
 * changed together.
 */
#include "ui/dialogs/video_options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "core/score/score.h"

namespace pirukado {

VideoOptionsDialog::VideoOptionsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("videoOptionsDialog");
  setWindowTitle(tr("動画の設定"));
  // Has no parent yet; it is handed to the outer layout at the end of the constructor.
  auto* form = new QFormLayout;

  codecBox_ = new QComboBox(this);
  codecBox_->setObjectName("codecBox");
  // The item's data: -1 for the container's usual codec, else the VideoCodec.
  codecBox_->addItem(tr("形式に合わせる（MP4 は H.264、WebM は VP9）"), -1);
  codecBox_->addItem(QStringLiteral("H.264"), int(VideoCodec::H264));
  codecBox_->addItem(QStringLiteral("VP9"), int(VideoCodec::Vp9));
  codecBox_->addItem(QStringLiteral("AV1"), int(VideoCodec::Av1));
  form->addRow(tr("コーデック(&D):"), codecBox_);

  framesPerSecondBox_ = new QSpinBox(this);
  framesPerSecondBox_->setObjectName("framesPerSecondBox");
  framesPerSecondBox_->setRange(1, 120);
  framesPerSecondBox_->setSuffix(tr(" fps"));
  form->addRow(tr("フレームレート(&F):"), framesPerSecondBox_);

  exactTimingCheck_ = new QCheckBox(tr("正確なタイミング（可変フレームレート）(&T)"), this);
  exactTimingCheck_->setObjectName("exactTimingCheck");
  form->addRow(QString(), exactTimingCheck_);

  qualityBox_ = new QSpinBox(this);
  qualityBox_->setObjectName("qualityBox");
  qualityBox_->setRange(0, 63);
  // This text replaces the number at the minimum, so 0 reads as the standard quality and stands
  // for no value chosen.
  qualityBox_->setSpecialValueText(tr("標準"));
  qualityBox_->setToolTip(tr("CRF: 小さいほど高画質でファイルが大きくなります"));
  form->addRow(tr("画質 CRF(&Q):"), qualityBox_);

  losslessCheck_ = new QCheckBox(tr("ロスレス(&L)"), this);
  losslessCheck_->setObjectName("losslessCheck");
  form->addRow(QString(), losslessCheck_);

  fullColorCheck_ = new QCheckBox(tr("全画素の色を保つ（ブラウザでは再生できません）(&C)"), this);
  fullColorCheck_->setObjectName("fullColorCheck");
  form->addRow(QString(), fullColorCheck_);

  scaleBox_ = new QSpinBox(this);
  scaleBox_->setObjectName("scaleBox");
  scaleBox_->setRange(1, 16);
  scaleBox_->setPrefix(tr("× "));
  form->addRow(tr("拡大(&S):"), scaleBox_);

  largestSideBox_ = new QSpinBox(this);
  largestSideBox_->setObjectName("largestSideBox");
  // 0 sets no limit; the smallest limit is 16 pixels.
  largestSideBox_->setRange(0, 16384);
  // The arrows go 0, 16, 32 and so on; values from 1 to 15 can only be typed, and Read raises them
  // to 16.
  largestSideBox_->setSingleStep(16);
  largestSideBox_->setSpecialValueText(tr("制限なし"));
  largestSideBox_->setSuffix(tr(" ピクセル"));
  largestSideBox_->setToolTip(tr("幅と高さがこれを超える絵は、形を保って縮小されます"));
  form->addRow(tr("最大の幅と高さ(&M):"), largestSideBox_);

  // Steps counted from 1, as the score grid counts frames.
  stepRangeCheck_ = new QCheckBox(tr("一部のステップだけ(&R)"), this);
  stepRangeCheck_->setObjectName("stepRangeCheck");
  firstStepBox_ = new QSpinBox(this);
  firstStepBox_->setObjectName("firstStepBox");
  firstStepBox_->setRange(1, kFrameCount);
  lastStepBox_ = new QSpinBox(this);
  lastStepBox_->setObjectName("lastStepBox");
  lastStepBox_->setRange(1, kFrameCount);
  auto* range = new QHBoxLayout;
  range->addWidget(stepRangeCheck_);
  range->addWidget(firstStepBox_);
  range->addWidget(new QLabel(tr("～"), this));
  range->addWidget(lastStepBox_);
  range->addStretch(1);
  form->addRow(tr("ステップ:"), range);

  videoEndBox_ = new QComboBox(this);
  videoEndBox_->setObjectName("videoEndBox");
  // Read and Show rely on the order of these two items: index 0 is WithSong, index 1 WithDrawing.
  videoEndBox_->addItem(tr("曲が終わるまで"));
  videoEndBox_->addItem(tr("絵が描き終わるまで（音はフェードアウト）"));
  form->addRow(tr("動画の終わり(&E):"), videoEndBox_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName("videoOptionsButtons");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // These three boxes are the ones UpdateEnabled looks at; a new dependency needs its own
  // connection here.
  connect(exactTimingCheck_, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
  connect(losslessCheck_, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
  connect(stepRangeCheck_, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
  // The range stays in order whichever end is moved.
  connect(firstStepBox_, &QSpinBox::valueChanged, this, [this](int first) {
    // With 5 to 8 set, moving the first step to 10 sets the last to 10 as well. That triggers the
    // other handler, which finds the ends in order and does nothing, so the two do not keep
    // calling each other.
    if (lastStepBox_->value() < first) lastStepBox_->setValue(first);
  });
  connect(lastStepBox_, &QSpinBox::valueChanged, this, [this](int last) {
    if (firstStepBox_->value() > last) firstStepBox_->setValue(last);
  });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

// The preset is used twice: to fill the controls and as the base for Read, so a field that Read
// does not set comes back unchanged. Loading it on every call also clears edits left from a
// cancelled run.
std::optional<VideoOptions> VideoOptionsDialog::Ask(const VideoOptions& preset) {
  Show(preset);
  if (exec() != QDialog::Accepted) return std::nullopt;
  return Read(preset);
}

// Codecs missing from the list fall back to the first item, the container's usual codec, because
// findData gives -1 for them.
void VideoOptionsDialog::Show(const VideoOptions& options) {
  codecBox_->setCurrentIndex(
      std::max(0, codecBox_->findData(options.codec ? int(*options.codec) : -1)));
  framesPerSecondBox_->setValue(options.framesPerSecond);
  exactTimingCheck_->setChecked(options.exactTiming);
  qualityBox_->setValue(options.quality.value_or(0));
  losslessCheck_->setChecked(options.lossless);
  fullColorCheck_->setChecked(options.fullColor);
  scaleBox_->setValue(options.scale);
  largestSideBox_->setValue(options.largestSide);
  // One given end is enough to tick the box. The other end is filled with the first or last frame,
  // and Read then returns both: a first step of 4 with no last step shows 5 to kLastFrame + 1.
  stepRangeCheck_->setChecked(options.firstStep.has_value() || options.lastStep.has_value());
  // Setting the first step may push the last one up through the handlers, so the last step is set
  // afterwards. Going from 1 to 3 to a preset of 4 and 7, the boxes pass through 5 to 5 and end at
  // 5 to 8. A preset in reverse order is pulled together to its last step.
  firstStepBox_->setValue(options.firstStep.value_or(0) + 1);
  lastStepBox_->setValue(options.lastStep.value_or(kLastFrame) + 1);
  videoEndBox_->setCurrentIndex(options.end == VideoEnd::WithSong ? 0 : 1);
  // Called directly because toggled is sent only when a check box changes, which loading a preset
  // need not do.
  UpdateEnabled();
}

// Takes the base by value, so the caller's preset is left as it was.
VideoOptions VideoOptionsDialog::Read(VideoOptions base) const {
  const int codec = codecBox_->currentData().toInt();
  // The item's data is -1 for the usual codec, which becomes an empty optional; other numbers are
  // turned back into the enum value they were made from.
  base.codec = codec < 0 ? std::nullopt : std::optional<VideoCodec>(VideoCodec(codec));
  base.framesPerSecond = framesPerSecondBox_->value();
  base.exactTiming = exactTimingCheck_->isChecked();
  // 0 is shown as the standard quality: each codec's own default.
  base.quality = qualityBox_->value() > 0 ? std::optional<int>(qualityBox_->value()) : std::nullopt;
  base.lossless = losslessCheck_->isChecked();
  base.fullColor = fullColorCheck_->isChecked();
  base.scale = scaleBox_->value();
  // A limit below the smallest one is taken as the smallest.
  base.largestSide = largestSideBox_->value() == 0 ? 0 : std::max(16, largestSideBox_->value());
  // The base still carries the preset's range; without this, unticking the box would keep the old
  // steps.
  base.firstStep.reset();
  base.lastStep.reset();
  if (stepRangeCheck_->isChecked()) {
    // Back to counting from 0: boxes showing 5 to 8 give 4 to 7, both ends included in the range
    // shown.
    base.firstStep = firstStepBox_->value() - 1;
    base.lastStep = lastStepBox_->value() - 1;
  }
  base.end = videoEndBox_->currentIndex() == 0 ? VideoEnd::WithSong : VideoEnd::WithDrawing;
  return base;
}

// Only greys controls out and leaves their values alone, so they return when the choice is undone.
// Read still takes values from greyed-out controls: quality 30 with lossless ticked returns both.
// The step range is the exception, being read only while its box is ticked.
void VideoOptionsDialog::UpdateEnabled() {
  framesPerSecondBox_->setEnabled(!exactTimingCheck_->isChecked());
  qualityBox_->setEnabled(!losslessCheck_->isChecked());
  fullColorCheck_->setEnabled(!losslessCheck_->isChecked());
  firstStepBox_->setEnabled(stepRangeCheck_->isChecked());
  lastStepBox_->setEnabled(stepRangeCheck_->isChecked());
}

}  // namespace pirukado
