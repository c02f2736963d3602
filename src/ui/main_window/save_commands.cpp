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
#include <string>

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

SaveFileRequest SaveRequest(const TForm1::FileDialogMemory& memory) {
  SaveFileRequest request;
  request.types = {
      {QString::fromUtf8("アニメGIF"), QStringLiteral("*.gif")},
      {QStringLiteral("BMP"), QStringLiteral("*.bmp")},
      {QStringLiteral("JPEG"), QStringLiteral("*.jpg")},
      {QString::fromUtf8("メタファイル"), QStringLiteral("*.emf;*.wmf")},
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
// them back (with the progress bar at rest) however the work ends.
class SaveInProgress {
 public:
  explicit SaveInProgress(TForm1& window) : window_(window) { SetEnabled(false); }
  ~SaveInProgress() {
    window_.ProgressBar1->setValue(0);
    SetEnabled(true);
    window_.DrawGrid1->setFocus();
  }
  SaveInProgress(const SaveInProgress&) = delete;
  SaveInProgress& operator=(const SaveInProgress&) = delete;

 private:
  void SetEnabled(bool enabled) {
    window_.ScrollBox1->setEnabled(enabled);
    window_.ScrollBox2->setEnabled(enabled);
    window_.DrawGrid1->setEnabled(enabled);
  }
  TForm1& window_;
};

GifOptions CurrentGifOptions(const TForm1& window) {
  GifOptions options;
  options.SizeOptimization = window.sizesaiteki->isChecked();
  options.Transparent = window.transcolor->isChecked();
  options.SOptimization = window.ssize->isChecked();
  options.ColorItem = window.ComboBox1->currentIndex();
  options.SColor = window.ssizecolor->GetColor();
  options.FastReduction = window.G1->isChecked();
  return options;
}

}  // namespace

void TForm1::PrepareSaveCommands() {
  // All four controls work; nothing to switch off.
}

void TForm1::BitBtn3Click() {
  Run([&] {
    FocusGrid();
    const std::optional<SaveFileAnswer> answer =
        questions_.AskSaveFile(this, SaveRequest(SaveDialog1));
    if (!answer) {
      return;
    }
    // The next save opens where this one went.
    const QFileInfo chosen(answer->path);
    SaveDialog1 = {chosen.absolutePath(), chosen.absoluteFilePath()};
    // The dialog has just closed over the window: draw what it covered before the work
    // holds the thread.
    repaint();
    {
      SaveInProgress busy(*this);
      const std::string fileName = FileNameOf(answer->path);
      switch (answer->typeIndex) {
        case kGifType: {
          // Both passes move the bar; letting the window paint (but take no input) keeps it
          // from looking frozen during a long build.
          auto progress = [this](int, int position, int maximum) {
            ProgressBar1->setMaximum(std::max(1, maximum));
            ProgressBar1->setValue(position);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
          };
          BuildGif(fileName, doc_, CurrentGifOptions(*this), progress);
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
    questions_.ShowMessage(this, QString::fromUtf8("ファイルを出力しました"));
  });
}

void TForm1::ExportStill(int target, const QString& fileName) {
  // The same picture the display shows, before it is zoomed and framed.
  const GridPosition position = DrawGrid1->Position();
  const bool wholeScore = A1->isChecked();
  const Image picture = DrawShownPicture(
      doc_, wholeScore ? kTrackCount - 1 : position.CurrentTrack(),
      wholeScore ? kLastFrame : position.CurrentFrame(), SpeedButton1->isChecked());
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

void TForm1::BitBtn14Click() {
  Run([&] {
    ExportStill(kToClipboard);
    FocusGrid();
  });
}

}  // namespace pirukado
