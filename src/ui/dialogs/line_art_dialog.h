#pragma once

#include <QDialog>
#include <QString>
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
// kept trace it anew. Nothing changes in the document until the caller takes Result().
class LineArtDialog : public QDialog {
  Q_OBJECT
 public:
  // Exactly one of `drawing` (an SVG read) and `scan` (a picture to trace) is given.
  LineArtDialog(QWidget* parent, const QString& name, std::optional<LineArt> drawing,
                std::optional<Image> scan, const Image& background);

  // The import as the options last made it; valid when the dialog was accepted.
  const LineArtImport& Result() const { return result_; }

 private:
  void Update();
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
};

}  // namespace pirukado
