// Saving the work (animated GIF, BMP, JPEG, metafile) and copying the shown picture.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/common/error.h"
#include "core/gif/gif_build.h"
#include "core/io/bmp.h"
#include "core/metafile/vector_renderer.h"
#include "core/render/still.h"
#include "qt/picture_io.h"
#include "ui/dialogs/questions.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/color_shape.h"
#include "ui/widgets/score_grid_widget.h"

namespace pirukado {

namespace {

// The file types of the save dialog, in the order of its filter; the chosen index decides
// what is written, whatever extension the name has.
enum SaveType { kGifType = 0, kBmpType = 1, kJpegType = 2, kMetafileType = 3 };

enum StillTarget { kToClipboard = 0, kToBmpFile = 1, kToJpegFile = 2 };

constexpr int kJpegQuality = 90;

SaveFileRequest SaveRequest(const MainWindow::FileDialogMemory& memory) {
  SaveFileRequest request;
  request.types = {
      {MainWindow::tr("アニメGIF"), QStringLiteral("*.gif")},
      {QStringLiteral("BMP"), QStringLiteral("*.bmp")},
      {QStringLiteral("JPEG"), QStringLiteral("*.jpg")},
      {MainWindow::tr("メタファイル"), QStringLiteral("*.emf;*.wmf")},
  };
  request.preselectedType = kGifType;
  request.defaultSuffix = QStringLiteral("gif");
  request.directory = memory.directory;
  request.fileName = memory.fileName;
  return request;
}

std::string FileNameOf(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

// Keeps the picture, the commands and the grid out of reach while a file is made, and gives
// them back (with the progress bar at rest and the focus on the grid) however the work ends.
class SaveInProgress {
 public:
  SaveInProgress(std::initializer_list<QWidget*> held, QProgressBar* bar, QWidget* grid)
      : held_(held), bar_(bar), grid_(grid) {
    SetEnabled(false);
  }
  ~SaveInProgress() {
    bar_->setValue(0);
    SetEnabled(true);
    grid_->setFocus();
  }
  SaveInProgress(const SaveInProgress&) = delete;
  SaveInProgress& operator=(const SaveInProgress&) = delete;

 private:
  void SetEnabled(bool enabled) {
    for (QWidget* widget : held_) {
      widget->setEnabled(enabled);
    }
  }
  std::vector<QWidget*> held_;
  QProgressBar* bar_;
  QWidget* grid_;
};

}  // namespace

void MainWindow::ConnectSaveCommands() {
  ConnectCommand(saveAnimationButton_, saveAnimationAction_, &MainWindow::SaveAnimation);
  ConnectCommand(copyPictureButton_, copyPictureAction_, &MainWindow::CopyShownPicture);
}

GifOptions MainWindow::CurrentGifOptions() const {
  GifOptions options;
  options.SizeOptimization = sizeOptimizationCheck_->isChecked();
  options.Transparent = transparentGifCheck_->isChecked();
  options.SOptimization = unchangedPixelsCheck_->isChecked();
  options.ColorItem = colorReductionBox_->currentIndex();
  options.SColor = unchangedPixelsColorSwatch_->GetColor();
  options.FastReduction = fastReductionAction_->isChecked();
  return options;
}

void MainWindow::SaveAnimation() {
  Run([&] {
    FocusGrid();
    const std::optional<SaveFileAnswer> answer =
        questions_.AskSaveFile(this, SaveRequest(pictureSaveDialog_));
    if (!answer) {
      return;
    }
    // The next save opens where this one went.
    const QFileInfo chosen(answer->path);
    pictureSaveDialog_ = {chosen.absolutePath(), chosen.absoluteFilePath()};
    // The dialog has just closed over the window: draw what it covered before the work
    // holds the thread.
    repaint();
    {
      SaveInProgress busy({controlsScroll_, pictureScroll_, scoreGrid_}, progressBar_, scoreGrid_);
      const std::string fileName = FileNameOf(answer->path);
      switch (answer->typeIndex) {
        case kGifType: {
          // Both passes move the bar; letting the window paint (but take no input) keeps it
          // from looking frozen during a long build.
          auto progress = [this](int, int position, int maximum) {
            progressBar_->setMaximum(std::max(1, maximum));
            progressBar_->setValue(position);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
          };
          BuildGif(fileName, doc_, CurrentGifOptions(), progress);
          break;
        }
        case kBmpType:
          ExportStill(kToBmpFile, answer->path);
          break;
        case kJpegType:
          ExportStill(kToJpegFile, answer->path);
          break;
        case kMetafileType:
          ExportMetafile(doc_, fileName, CurrentMetafileOptions());
          break;
        default:
          throw Error::Internal("no file type was chosen");
      }
    }
    questions_.ShowMessage(this, tr("ファイルを出力しました"));
  });
}

void MainWindow::ExportStill(int target, const QString& fileName) {
  // The same picture the display shows, before it is zoomed and framed.
  const GridPosition position = scoreGrid_->Position();
  const bool wholeScore = wholeScoreAction_->isChecked();
  const Image picture = DrawShownPicture(
      doc_, wholeScore ? kTrackCount - 1 : position.CurrentTrack(),
      wholeScore ? kLastFrame : position.CurrentFrame(), showMaskButton_->isChecked());
  switch (target) {
    case kToClipboard:
      WriteClipboardPicture(picture);
      break;
    case kToBmpFile:
      WriteBmpFile(FileNameOf(fileName), picture);
      break;
    case kToJpegFile:
      WriteJpegFile(FileNameOf(fileName), picture, kJpegQuality);
      break;
    default:
      throw Error::Internal("unknown target of the still picture: " + std::to_string(target));
  }
}

void MainWindow::CopyShownPicture() {
  Run([&] {
    ExportStill(kToClipboard);
    FocusGrid();
  });
}

}  // namespace pirukado
