// Saving the work (animated GIF, WebP, PNG or SVG, a video or a web page with the song, a still
// BMP, JPEG or PNG, a metafile) and copying the shown picture.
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
  kMp4Type,
  kWebmType,
  kSongPageType,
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
    {QT_TRANSLATE_NOOP("pirukado::MainWindow", "曲つき動画 MP4"), "*.mp4"},
    {QT_TRANSLATE_NOOP("pirukado::MainWindow", "曲つき動画 WebM"), "*.webm;*.mkv"},
    {QT_TRANSLATE_NOOP("pirukado::MainWindow", "曲つきウェブページ"), "*.html;*.htm"},
};

constexpr int kJpegQuality = 90;

// The items of the save dialog's choice of what a still holds.
constexpr int kWholeDrawingChoice = 0;

SaveFileRequest SaveRequest(const QString& directory, const QString& fileName) {
  SaveFileRequest request;
  for (const SaveTypeInfo& type : kSaveTypes) {
    request.types.push_back({MainWindow::tr(type.name), QString::fromLatin1(type.patterns)});
  }
  request.preselectedType = kGifType;
  request.defaultSuffix = QStringLiteral("gif");
  request.directory = directory;
  request.fileName = fileName;
  // A still holds the whole drawing unless the frame shown is asked for: right after a
  // score is opened the grid stands on frame 1, whose picture is still blank.
  request.choiceLabel = MainWindow::tr("静止画(&P):");
  request.choices = {MainWindow::tr("描画全体"), MainWindow::tr("表示中のフレームまで")};
  request.preselectedChoice = kWholeDrawingChoice;
  request.choiceTypes = {kBmpType, kJpegType, kPngType};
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
      const int pace = settings_.Number(Setting::ZeroWaitPace);
      const bool wholeDrawing = answer->choice == kWholeDrawingChoice;
      switch (SaveTypeFor(answer->path, answer->typeIndex)) {
        case kGifType: {
          GifOptions options = GifOptionsOf(settings_);
          auto gifProgress = [&](int, int position, int maximum) {
            showProgress(position, maximum);
          };
          const GifReport report = BuildGif(fileName, doc_, options, gifProgress);
          // Browsers play a delay under 2 hundredths as 10: the GIF would play slower than
          // the score. Merging such steps into the ones after them keeps the timing.
          if (report.slowedImages > 0 &&
              questions_.Confirm(
                  this, tr("待ち時間が 2/100 秒より短い画像が %1 枚あります。ブラウザはこれを "
                           "10/100 秒で表示するため、GIF はスコアより遅く再生されます。\n"
                           "短いステップを次のステップとまとめて、GIF を作り直しますか?")
                            .arg(report.slowedImages))) {
            options.mergeShortSteps = true;
            BuildGif(fileName, doc_, options, gifProgress);
          }
          break;
        }
        case kBmpType:
          ExportStill(StillTarget::BmpFile, answer->path, wholeDrawing);
          break;
        case kJpegType:
          ExportStill(StillTarget::JpegFile, answer->path, wholeDrawing);
          break;
        case kPngType:
          ExportStill(StillTarget::PngFile, answer->path, wholeDrawing);
          break;
        case kMetafileType:
          ExportMetafile(doc_, fileName, CurrentMetafileOptions());
          break;
        case kWebpType:
          BuildWebp(fileName, doc_, WebpOptions{.lossyQuality = std::nullopt, .zeroWaitPace = pace},
                    showProgress);
          break;
        case kApngType:
          BuildApng(fileName, doc_, ApngOptions{.zeroWaitPace = pace}, showProgress);
          break;
        case kSvgType:
          BuildSvgAnimation(fileName, doc_, showProgress, pace);
          break;
        case kMp4Type:
        case kWebmType:
          if (!SaveVideo(answer->path)) {
            return;
          }
          break;
        case kSongPageType:
          SaveSongPage(answer->path);
          break;
        default:
          throw Error::Internal("no file type was chosen");
      }
    }
    questions_.ShowMessage(this, tr("ファイルを出力しました"));
  });
}

void MainWindow::ExportStill(StillTarget target, const QString& fileName, bool wholeDrawing) {
  // The same picture the display shows, before it is zoomed and framed; or the whole
  // drawing, every track up to the last frame.
  const GridPosition position = scoreGrid_->Position();
  const bool wholeScore = wholeDrawing || settings_.Flag(Setting::WholeScore);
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
