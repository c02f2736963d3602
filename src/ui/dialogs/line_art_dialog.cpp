/*
 * Lets the user choose how a line drawing or a scan is turned into a score, with a preview and a
 * summary of the outcome. A changed value disables OK and restarts updateTimer_; when that runs
 * out, Update copies the values and starts a worker, and pollTimer_ calls TakePreview until the
 * result can be stored. At most one worker runs, and an update asked for meanwhile is noted in
 * updateAgain_. The worker reads drawing_, scan_ and background_ directly, so these must not
 * change while pending_ is valid.
 */
#include "ui/dialogs/line_art_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>

#include "core/common/error.h"
#include "core/render/canvas.h"
#include "core/render/renderer.h"
#include "qt/picture_io.h"
#include "ui/error_text.h"

namespace pirukado {

// Needs a scan or a drawing: without a scan, the worker uses drawing_ without testing it. A scan
// takes precedence and is traced anew for each preview.
LineArtDialog::LineArtDialog(QWidget* parent, const QString& name, std::optional<LineArt> drawing,
                             std::optional<Image> scan, const Image& background)
    : QDialog(parent),
      name_(name),
      drawing_(std::move(drawing)),
      scan_(std::move(scan)),
      background_(background) {
  setObjectName("lineArtDialog");
  setWindowTitle(tr("線画を読みこむ"));
  auto* form = new QFormLayout;
  pensBox_ = new QSpinBox;
  pensBox_->setObjectName("lineArtPensBox");
  pensBox_->setRange(1, kTrackCount);
  form->addRow(tr("同時に描くペンの数(&P)"), pensBox_);
  outlinesFirstCheck_ = new QCheckBox(tr("輪郭をすべて描いてから塗る(&O)"));
  outlinesFirstCheck_->setObjectName("lineArtOutlinesFirstCheck");
  form->addRow(outlinesFirstCheck_);
  toleranceBox_ = new QDoubleSpinBox;
  toleranceBox_->setObjectName("lineArtToleranceBox");
  toleranceBox_->setRange(0.05, 16);
  toleranceBox_->setSingleStep(0.25);
  toleranceBox_->setValue(0.5);
  toleranceBox_->setSuffix(QStringLiteral(" px"));
  form->addRow(tr("線の許容誤差(&T)"), toleranceBox_);
  secondsBox_ = new QDoubleSpinBox;
  secondsBox_->setObjectName("lineArtSecondsBox");
  secondsBox_->setRange(0, 5000);
  // The special text stands in for the minimum, so a value of 0 reads as "decided by the speed"
  // instead of as zero seconds.
  secondsBox_->setSpecialValueText(tr("速さで決める"));
  secondsBox_->setSuffix(tr(" 秒"));
  form->addRow(tr("全体の時間(&S)"), secondsBox_);
  paceBox_ = new QDoubleSpinBox;
  paceBox_->setObjectName("lineArtPaceBox");
  paceBox_->setRange(0, 100);
  paceBox_->setSingleStep(0.1);
  paceBox_->setValue(0.5);
  paceBox_->setSuffix(tr(" 秒 / 100 px"));
  form->addRow(tr("描く速さ(&A)"), paceBox_);
  // These two boxes exist only for a scan, so code that touches them must test scan_ first.
  if (scan_) {
    thresholdBox_ = new QSpinBox;
    thresholdBox_->setObjectName("lineArtThresholdBox");
    thresholdBox_->setRange(1, 255);
    thresholdBox_->setValue(128);
    form->addRow(tr("線とみなす暗さ(&H)"), thresholdBox_);
    speckBox_ = new QSpinBox;
    speckBox_->setObjectName("lineArtSpeckBox");
    speckBox_->setRange(0, 100000);
    speckBox_->setValue(4);
    speckBox_->setSuffix(tr(" 画素"));
    form->addRow(tr("捨てる汚れの大きさ(&K)"), speckBox_);
  }
  preview_ = new QLabel;
  preview_->setObjectName("lineArtPreview");
  preview_->setMinimumSize(240, 180);
  preview_->setAlignment(Qt::AlignCenter);
  summary_ = new QLabel;
  summary_->setObjectName("lineArtSummary");
  summary_->setWordWrap(true);
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* top = new QHBoxLayout;
  top->addLayout(form);
  top->addWidget(preview_, 1);
  // The widgets were made without a parent; they get this dialog as theirs once their layouts hang
  // under this one.
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(top);
  outer->addWidget(summary_);
  outer->addWidget(buttons_);

  // Tracing a large scan takes a moment: the preview follows once the values rest.
  updateTimer_ = new QTimer(this);
  updateTimer_->setSingleShot(true);
  updateTimer_->setInterval(250);
  connect(updateTimer_, &QTimer::timeout, this, &LineArtDialog::Update);
  pollTimer_ = new QTimer(this);
  pollTimer_->setInterval(20);
  connect(pollTimer_, &QTimer::timeout, this, &LineArtDialog::TakePreview);
  // OK waits from the change on, so that it never takes the import of older values.
  auto later = [this] {
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(false);
    // start() on a running timer begins the 250 ms again, so a quick run of changes leads to one
    // update after the last of them.
    updateTimer_->start();
  };
  // Connected after the starting values are set, so filling in the boxes triggers nothing. The
  // first preview comes from the direct call to Update, without the delay.
  connect(pensBox_, &QSpinBox::valueChanged, this, later);
  connect(outlinesFirstCheck_, &QCheckBox::toggled, this, later);
  connect(toleranceBox_, &QDoubleSpinBox::valueChanged, this, later);
  connect(secondsBox_, &QDoubleSpinBox::valueChanged, this, later);
  connect(paceBox_, &QDoubleSpinBox::valueChanged, this, later);
  if (scan_) {
    connect(thresholdBox_, &QSpinBox::valueChanged, this, later);
    connect(speckBox_, &QSpinBox::valueChanged, this, later);
  }
  Update();
}

LineArtDialog::~LineArtDialog() {
  // The worker reads the drawing and the pictures this dialog holds.
  if (pending_.valid()) pending_.wait();
}

void LineArtDialog::Update() {
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(false);
  // The running worker is left to finish; TakePreview then calls Update again, which reads the
  // values as they are by then. Several requests in the meantime lead to just one more run.
  if (pending_.valid()) {
    updateAgain_ = true;
    return;
  }
  // Widgets may be used only on the GUI thread, so their values are copied here and captured by
  // value.
  LineArtImportOptions options;
  options.pens = pensBox_->value();
  options.outlinesFirst = outlinesFirstCheck_->isChecked();
  options.tolerance = toleranceBox_->value();
  options.totalSeconds = secondsBox_->value();
  options.secondsPer100Pixels = paceBox_->value();
  std::optional<ScanTraceOptions> trace;
  if (scan_) {
    trace.emplace();
    trace->threshold = thresholdBox_->value();
    trace->smallestSpeck = speckBox_->value();
  }
  // The larger of each side is taken: a minimum of 240 x 180 gives a preview of up to 320 x 240.
  const QSize previewSize = preview_->minimumSize().expandedTo(QSize(320, 240));
  // Nothing the worker reads changes until it is done: a new update waits for it.
  pending_ = std::async(std::launch::async, [this, options, trace, previewSize] {
    Preview preview;
    try {
      // The traced drawing goes into the returned Preview, not into drawing_, which is left to the
      // GUI thread to replace.
      if (trace) preview.drawing = TraceScan(*scan_, *trace, name_.toStdString());
      const LineArt& drawing = trace ? *preview.drawing : *drawing_;
      preview.result =
          ScoreFromLineArt(drawing, background_.Width(), background_.Height(), options);
      // Canvas draws into the picture it is given, so a copy keeps the background clean for the
      // next preview. Drawing up to the last track and the last frame shows the finished picture.
      Image picture = background_;
      Canvas canvas(picture);
      DrawScore(preview.result->score, kTrackCount - 1, kLastFrame, canvas, false, Overlays{});
      // Scaled as a QImage, which may be used on a worker thread; TakePreview makes the QPixmap on
      // the GUI thread.
      preview.picture =
          ToQImage(picture).scaled(previewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    } catch (const std::exception& e) {
      // A drawing that cannot be traced or fitted, or a lack of memory: said in the summary.
      preview.result.reset();
      preview.error = ErrorText(e);
    }
    return preview;
  });
  summary_->setText(tr("計算しています..."));
  pollTimer_->start();
}

void LineArtDialog::TakePreview() {
  if (!pending_.valid() ||
      pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    return;
  }
  pollTimer_->stop();
  // get() leaves pending_ invalid, which is what allows drawing_ to be replaced below and Update
  // to start another worker.
  Preview preview = pending_.get();
  if (preview.drawing) drawing_ = std::move(preview.drawing);
  // After a failure result_ still holds the previous import; valid_ is what keeps OK from handing
  // it out.
  valid_ = preview.result.has_value();
  if (valid_) {
    result_ = std::move(*preview.result);
    preview_->setPixmap(QPixmap::fromImage(preview.picture));
    summary_->setText(SummaryText());
  } else {
    preview_->clear();
    summary_->setText(preview.error);
  }
  if (updateAgain_) {
    // Cleared before the call, so that the flag stands only for requests that arrive during the
    // new run. Update has disabled OK again, so the line at the end is skipped.
    updateAgain_ = false;
    Update();
    return;
  }
  // Values changed since this preview began are still to come.
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(valid_ && !updateTimer_->isActive());
}

QString LineArtDialog::SummaryText() const {
  // Reads result_, so it is called only after a valid preview has been stored there. With 20
  // shapes of which 3 were dropped, the text says that 17 of 20 are drawn; a seconds100 of 1234 is
  // written as 12.34.
  const LineArtImportSummary& s = result_.summary;
  QString text = tr("図形 %1 個のうち %2 個を %3 セル、%4 フレームで描きます。線の許容誤差 %5 px、"
                    "全体で %6 秒。")
                     .arg(s.shapes)
                     .arg(s.shapes - s.shapesDropped)
                     .arg(s.cellsUsed)
                     .arg(s.framesUsed)
                     .arg(s.tolerance, 0, 'f', 2)
                     .arg(s.seconds100 / 100.0, 0, 'f', 2);
  if (s.shapesDropped > 0) {
    text += tr("スコアに入りきらない %1 個の図形は省きます。").arg(s.shapesDropped);
  }
  // Each kind of skipped thing is listed with its count in brackets, and the sentence is left out
  // when nothing was skipped.
  if (!s.skipped.empty()) {
    QStringList names;
    for (const LineArt::Skipped& k : s.skipped) {
      names << QStringLiteral("%1 (%2)").arg(QString::fromStdString(k.what)).arg(k.count);
    }
    text += tr("描けないもの: %1").arg(names.join(QStringLiteral(", ")));
  }
  return text;
}

}  // namespace pirukado
