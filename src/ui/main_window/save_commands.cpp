// Saving the work (animated GIF, WebP, PNG or SVG, a still BMP, JPEG or PNG, a metafile) and
// copying the shown picture.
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
#include "core/export/apng_writer.h"
#include "core/export/png_encoder.h"
#include "core/export/svg_animation.h"
#include "core/export/webp_animation.h"
#include "core/gif/gif_build.h"
#include "core/io/atomic_file.h"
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

// The file types of the save dialog, in the order of its filter. The first four are the
// program's classic ones; their places stay as they were.
enum SaveType {
  kGifType = 0,
  kBmpType,
  kJpegType,
  kMetafileType,
  kPngType,
  kWebpType,
  kApngType,
  kSvgType,
  kSaveTypeCount
};

struct SaveTypeInfo {
  const char* name;
  const char* patterns;
};

const SaveTypeInfo kSaveTypes[kSaveTypeCount] = {
    {QT_TRANSLATE_NOOP("pirukado::MainWindow", "アニメGIF"), "*.gif"},
    {"BMP", "*.bmp"},
    {"JPEG", "*.jpg;*.jpeg"},
    {QT_TRANSLATE_NOOP("pirukado::MainWindow", "メタファイル"), "*.emf;*.wmf"},
    {"PNG", "*.png"},
    {QT_TRANSLATE_NOOP("pirukado::MainWindow", "アニメWebP"), "*.webp"},
    {QT_TRANSLATE_NOOP("pirukado::MainWindow", "アニメPNG (APNG)"), "*.apng;*.png"},
    {QT_TRANSLATE_NOOP("pirukado::MainWindow", "描いていくSVG"), "*.svg"},
};

constexpr int kJpegQuality = 90;

SaveFileRequest SaveRequest(const QString& directory, const QString& fileName) {
  SaveFileRequest request;
  for (const SaveTypeInfo& type : kSaveTypes) {
    request.types.push_back({MainWindow::tr(type.name), QString::fromLatin1(type.patterns)});
  }
  request.preselectedType = kGifType;
  request.defaultSuffix = QStringLiteral("gif");
  request.directory = directory;
  request.fileName = fileName;
  return request;
}

bool TypeListsSuffix(int type, const QString& suffix) {
  const QStringList patterns = QString::fromLatin1(kSaveTypes[type].patterns).split(';');
  return patterns.contains("*." + suffix, Qt::CaseInsensitive);
}

// A typed extension that names a known type decides, so that a.gif is never a BMP inside;
// the chosen type decides when it lists that extension too (APNG for .png) or when the
// extension names none.
int SaveTypeFor(const QString& path, int chosenType) {
  const QString suffix = QFileInfo(path).suffix();
  const bool chosenKnown = chosenType >= 0 && chosenType < kSaveTypeCount;
  if (suffix.isEmpty() || (chosenKnown && TypeListsSuffix(chosenType, suffix))) {
    return chosenType;
  }
  for (int type = 0; type < kSaveTypeCount; ++type) {
    if (TypeListsSuffix(type, suffix)) {
      return type;
    }
  }
  return chosenType;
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

void MainWindow::SaveAnimation() {
  Run([&] {
    FocusGrid();
    const std::optional<SaveFileAnswer> answer = questions_.AskSaveFile(
        this, SaveRequest(FolderOf(pictureSaveDialog_), pictureSaveDialog_.fileName));
    if (!answer) {
      return;
    }
    // The next save opens where this one went.
    const QFileInfo chosen(answer->path);
    Remember(pictureSaveDialog_, answer->path);
    // The dialog has just closed over the window: draw what it covered before the work
    // holds the thread.
    repaint();
    {
      SaveInProgress busy({controlsScroll_, pictureScroll_, scoreGrid_}, progressBar_, scoreGrid_);
      const std::string fileName = FileNameOf(answer->path);
      // Every animation moves the bar; letting the window paint (but take no input) keeps
      // it from looking frozen during a long build.
      auto showProgress = [this](int position, int maximum) {
        progressBar_->setMaximum(std::max(1, maximum));
        progressBar_->setValue(position);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      };
      switch (SaveTypeFor(answer->path, answer->typeIndex)) {
        case kGifType:
          BuildGif(fileName, doc_, GifOptionsOf(settings_),
                   [&](int, int position, int maximum) { showProgress(position, maximum); });
          break;
        case kBmpType:
          ExportStill(StillTarget::BmpFile, answer->path);
          break;
        case kJpegType:
          ExportStill(StillTarget::JpegFile, answer->path);
          break;
        case kPngType:
          ExportStill(StillTarget::PngFile, answer->path);
          break;
        case kMetafileType:
          ExportMetafile(doc_, fileName, CurrentMetafileOptions());
          break;
        case kWebpType:
          BuildWebp(fileName, doc_, WebpOptions{}, showProgress);
          break;
        case kApngType:
          BuildApng(fileName, doc_, ApngOptions{}, showProgress);
          break;
        case kSvgType:
          BuildSvgAnimation(fileName, doc_, showProgress);
          break;
        default:
          throw Error::Internal("no file type was chosen");
      }
    }
    questions_.ShowMessage(this, tr("ファイルを出力しました"));
  });
}

void MainWindow::ExportStill(StillTarget target, const QString& fileName) {
  // The same picture the display shows, before it is zoomed and framed.
  const GridPosition position = scoreGrid_->Position();
  const bool wholeScore = settings_.Flag(Setting::WholeScore);
  const Image picture =
      DrawShownPicture(doc_, wholeScore ? kTrackCount - 1 : position.track,
                       wholeScore ? kLastFrame : position.frame, showMaskButton_->isChecked());
  switch (target) {
    case StillTarget::Clipboard:
      WriteClipboardPicture(picture);
      break;
    case StillTarget::BmpFile:
      WriteBmpFile(FileNameOf(fileName), picture);
      break;
    case StillTarget::JpegFile:
      WriteJpegFile(FileNameOf(fileName), picture, kJpegQuality);
      break;
    case StillTarget::PngFile:
      WriteFileAtomically(FileNameOf(fileName), EncodePng(picture));
      break;
  }
}

void MainWindow::CopyShownPicture() {
  Run([&] {
    ExportStill(StillTarget::Clipboard);
    FocusGrid();
  });
}

}  // namespace pirukado
