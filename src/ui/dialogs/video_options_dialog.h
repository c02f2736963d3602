#pragma once

#include <QDialog>
#include <optional>

#include "core/video/video_export.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace pirukado {

// The choices of a video export: the codec, frame rate or exact timing, quality or
// lossless, full colour, the scale and the largest size, the steps to include and how the
// video ends. Each control's object name says what it sets.
class VideoOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit VideoOptionsDialog(QWidget* parent = nullptr);

  // Shows the dialog at the preset; nullopt when cancelled.
  std::optional<VideoOptions> Ask(const VideoOptions& preset);

 private:
  void Show(const VideoOptions& options);
  VideoOptions Read(VideoOptions base) const;
  void UpdateEnabled();

  QSpinBox* framesPerSecondBox_ = nullptr;
  QCheckBox* exactTimingCheck_ = nullptr;
  QSpinBox* qualityBox_ = nullptr;
  QCheckBox* losslessCheck_ = nullptr;
  QCheckBox* fullColorCheck_ = nullptr;
  QComboBox* codecBox_ = nullptr;
  QSpinBox* scaleBox_ = nullptr;
  QSpinBox* largestSideBox_ = nullptr;
  QCheckBox* stepRangeCheck_ = nullptr;
  QSpinBox* firstStepBox_ = nullptr;
  QSpinBox* lastStepBox_ = nullptr;
  QComboBox* videoEndBox_ = nullptr;
};

}  // namespace pirukado
