#pragma once

#include <QDialog>
#include <QImage>
#include <QString>
#include <future>
#include <optional>

#include "core/lineart/line_art_score.h"
#include "core/lineart/scan_tracer.h"
#include "core/picture/image.h"

class QCheckBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class QTimer;

namespace pirukado {

// The options of a line art import with a live preview: the last frame of the score the
// drawing would become, drawn over the background, and what it costs (cells, frames, the
// tolerance reached, what was left out). For a scan, the threshold and the smallest speck
// kept trace it anew. The tracing and the fitting run on a worker thread, so the dialog
// answers while a large scan is traced; OK waits for the options shown. Nothing changes in
// the document until the caller takes Result().
class LineArtDialog : public QDialog {
  Q_OBJECT
 public:
  // Exactly one of `drawing` (an SVG read) and `scan` (a picture to trace) is given.
  LineArtDialog(QWidget* parent, const QString& name, std::optional<LineArt> drawing,
                std::optional<Image> scan, const Image& background);

  // The import as the options last made it; valid when the dialog was accepted.
  const LineArtImport& Result() const { return result_; }
  // A preview is being worked out.
  bool Working() const { return pending_.valid(); }

  ~LineArtDialog() override;

 private:
  // What the worker hands back: the traced drawing (for a scan), the import and its
  // preview, or why there is none.
  struct Preview {
    std::optional<LineArt> drawing;
    std::optional<LineArtImport> result;
    QImage picture;
    QString error;
  };
  // Starts working out the preview of the options shown; while one runs, the next starts
  // when it ends.
  void Update();
  // Takes the worker's preview once it is ready.
  void TakePreview();
  QString SummaryText() const;

  QString name_;
  std::optional<LineArt> drawing_;
  std::optional<Image> scan_;
  Image background_;
  LineArtImport result_;
  bool valid_ = false;

  QSpinBox* pensBox_ = nullptr;
  QCheckBox* outlinesFirstCheck_ = nullptr;
  QDoubleSpinBox* toleranceBox_ = nullptr;
  QDoubleSpinBox* secondsBox_ = nullptr;
  QDoubleSpinBox* paceBox_ = nullptr;
  QSpinBox* thresholdBox_ = nullptr;
  QSpinBox* speckBox_ = nullptr;
  QLabel* preview_ = nullptr;
  QLabel* summary_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
  QTimer* updateTimer_ = nullptr;
  QTimer* pollTimer_ = nullptr;
  std::future<Preview> pending_;
  bool updateAgain_ = false;
};

}  // namespace pirukado
