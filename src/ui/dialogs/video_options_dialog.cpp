#include "ui/dialogs/video_options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pirukado {

VideoOptionsDialog::VideoOptionsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("videoOptionsDialog");
  setWindowTitle(tr("動画の設定"));
  auto* form = new QFormLayout;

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

  videoEndBox_ = new QComboBox(this);
  videoEndBox_->setObjectName("videoEndBox");
  videoEndBox_->addItem(tr("曲が終わるまで"));
  videoEndBox_->addItem(tr("絵が描き終わるまで（音はフェードアウト）"));
  form->addRow(tr("動画の終わり(&E):"), videoEndBox_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName("videoOptionsButtons");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(exactTimingCheck_, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
  connect(losslessCheck_, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

std::optional<VideoOptions> VideoOptionsDialog::Ask(const VideoOptions& preset) {
  Show(preset);
  if (exec() != QDialog::Accepted) return std::nullopt;
  return Read(preset);
}

void VideoOptionsDialog::Show(const VideoOptions& options) {
  framesPerSecondBox_->setValue(options.framesPerSecond);
  exactTimingCheck_->setChecked(options.exactTiming);
  qualityBox_->setValue(options.quality.value_or(0));
  losslessCheck_->setChecked(options.lossless);
  fullColorCheck_->setChecked(options.fullColor);
  scaleBox_->setValue(options.scale);
  videoEndBox_->setCurrentIndex(options.end == VideoEnd::WithSong ? 0 : 1);
  UpdateEnabled();
}

VideoOptions VideoOptionsDialog::Read(VideoOptions base) const {
  base.framesPerSecond = framesPerSecondBox_->value();
  base.exactTiming = exactTimingCheck_->isChecked();
  // 0 is shown as the standard quality: each codec's own default.
  base.quality = qualityBox_->value() > 0 ? std::optional<int>(qualityBox_->value()) : std::nullopt;
  base.lossless = losslessCheck_->isChecked();
  base.fullColor = fullColorCheck_->isChecked();
  base.scale = scaleBox_->value();
  base.end = videoEndBox_->currentIndex() == 0 ? VideoEnd::WithSong : VideoEnd::WithDrawing;
  return base;
}

void VideoOptionsDialog::UpdateEnabled() {
  framesPerSecondBox_->setEnabled(!exactTimingCheck_->isChecked());
  qualityBox_->setEnabled(!losslessCheck_->isChecked());
  fullColorCheck_->setEnabled(!losslessCheck_->isChecked());
}

}  // namespace pirukado
