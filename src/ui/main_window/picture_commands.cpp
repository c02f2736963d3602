// Picture sources (new, file, clipboard) for the background, the mask and the pen picture,
// and the mask's contour filter with its undo.
#include <QAction>
#include <QFileInfo>
#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <optional>
#include <string>
#include <utility>

#include "core/common/picture_limits.h"
#include "core/edit/mask_edit.h"
#include "qt/picture_io.h"
#include "ui/dialogs/questions.h"
#include "ui/main_window/main_window.h"

namespace pirukado {

enum class MainWindow::PictureTarget { ToBackground, ToMask, ToPenPicture };

namespace {

// The progress bar goes back to its resting state however the filter ends.
class ProgressReset {
 public:
  explicit ProgressReset(QProgressBar* bar) : bar_(bar) {}
  ~ProgressReset() {
    bar_->setRange(0, 100);
    bar_->setValue(0);
  }
  ProgressReset(const ProgressReset&) = delete;
  ProgressReset& operator=(const ProgressReset&) = delete;

 private:
  QProgressBar* bar_;
};

}  // namespace

// The picture replaces the target whole; a mask load also resets the mask undo to it. The
// pen picture's transparent colour is its pixel (0, 0), which the renderer reads itself.
void MainWindow::StorePicture(Image picture, PictureTarget target) {
  switch (target) {
    case PictureTarget::ToBackground:
      doc_.background = std::move(picture);
      break;
    case PictureTarget::ToMask:
      doc_.maskUndo = picture;
      doc_.mask = std::move(picture);
      // The new mask shows at once.
      showMaskButton_->setEnabled(true);
      showMaskButton_->setChecked(true);
      Action("maskView")->setChecked(true);
      break;
    case PictureTarget::ToPenPicture:
      doc_.penPicture = std::move(picture);
      break;
  }
  RefreshDisplay();
}

// Asks for a picture file and reads it, by its content: BMP, JPEG, PNG and whatever else Qt
// reads. A cancelled dialog changes nothing; a file that cannot be read throws before
// anything is stored.
void MainWindow::LoadPictureFile(PictureTarget target) {
  const std::optional<QString> path =
      AskPictureFile(FileType{tr("画像ファイル"), AnyPicturePatterns().join(';')});
  if (!path) {
    return;
  }
  StorePictureFile(*path, target);
}

std::optional<QString> MainWindow::AskPictureFile(const FileType& type) {
  OpenFileRequest request;
  request.types = {type, FileType{tr("すべてのファイル"), QStringLiteral("*")}};
  request.directory = FolderOf(pictureOpenDialog_);
  const std::optional<QString> path = questions_.AskOpenFile(this, request);
  if (path) {
    settings_.Set(pictureOpenDialog_.folder, QFileInfo(*path).absolutePath());
  }
  return path;
}

// A background read from a file goes to the recent pictures.
void MainWindow::StorePictureFile(const QString& path, PictureTarget target) {
  StorePicture(ReadAnyPictureFile(path.toStdString()), target);
  if (target == PictureTarget::ToBackground) {
    recentPictures_.Add(path);
    ShowRecentFiles();
  }
}

// A clipboard with no picture on it is said so; nothing changes.
void MainWindow::PasteClipboardPicture(PictureTarget target) {
  std::optional<Image> picture = ReadClipboardPicture();
  if (!picture) {
    questions_.ShowMessage(this, tr("クリップボードに画像がありません"));
    return;
  }
  StorePicture(std::move(*picture), target);
}

void MainWindow::NewBackground() {
  FocusGrid();
  // Only the picture is replaced, as one step that can be undone; the score stays.
  Change(CommandStepName("newBackground"), [&] {
    SizeAndColorValues preset;
    preset.x = doc_.background.Width();
    preset.y = doc_.background.Height();
    const std::optional<SizeAndColorValues> answer =
        questions_.AskSizeAndColor(this, SizeAndColorUse::NewBackground, preset);
    if (!answer) {
      return;
    }
    const Color fill = answer->swatch.value_or(questions_.SizeAndColorSwatch());
    CheckPictureSize(PictureSource::NewPicture, "", answer->x, answer->y);
    StorePicture(Image(answer->x, answer->y, fill), PictureTarget::ToBackground);
  });
}

void MainWindow::OpenBackgroundPicture() {
  FocusGrid();
  Change(CommandStepName("openBackground"), [&] { LoadPictureFile(PictureTarget::ToBackground); });
}

// A picture from the command line, a drop or the recent pictures.
void MainWindow::OpenBackgroundFromOutside(const QString& path) {
  FocusGrid();
  Change(CommandStepName("openBackground"),
         [&] { StorePictureFile(path, PictureTarget::ToBackground); });
}

void MainWindow::PasteBackgroundFromClipboard() {
  FocusGrid();
  Change(CommandStepName("pasteBackground"),
         [&] { PasteClipboardPicture(PictureTarget::ToBackground); });
}

void MainWindow::OpenMaskPicture() {
  FocusGrid();
  Change(CommandStepName("openMask"), [&] { LoadPictureFile(PictureTarget::ToMask); });
}

void MainWindow::PasteMaskFromClipboard() {
  FocusGrid();
  Change(CommandStepName("pasteMask"), [&] { PasteClipboardPicture(PictureTarget::ToMask); });
}

void MainWindow::OpenPenPicture() {
  FocusGrid();
  Change(CommandStepName("openPenPicture"), [&] { LoadPictureFile(PictureTarget::ToPenPicture); });
}

void MainWindow::UsePencilPenPicture() {
  FocusGrid();
  Change(CommandStepName("pencilPenPicture"), [&] {
    StorePicture(ImageFromQImage(QImage(QStringLiteral(":/pens/pencil.png"))),
                 PictureTarget::ToPenPicture);
    ShowNote(tr("ペン画像を鉛筆にしました（表示 → ペンを表示する で再生と出力に出ます）。"));
  });
}

void MainWindow::UseHandPenPicture() {
  FocusGrid();
  Change(CommandStepName("handPenPicture"), [&] {
    StorePicture(ImageFromQImage(QImage(QStringLiteral(":/pens/hand.png"))),
                 PictureTarget::ToPenPicture);
    ShowNote(tr("ペン画像を手にしました（表示 → ペンを表示する で再生と出力に出ます）。"));
  });
}

// Putting the mask back is itself a change, and a step of its own.
void MainWindow::UndoMask() {
  Change(CommandStepName("undoMask"), [&] {
    pirukado::UndoMask(doc_);
    RefreshDisplay();
  });
}

void MainWindow::TraceMaskContours() {
  FocusGrid();
  Change(CommandStepName("traceContours"), [&] {
    if (!doc_.mask) {
      ShowNote(tr("マスク画像がないので、輪郭は抽出できません。"));
      return;
    }
    {
      ProgressReset reset(progressBar_);
      ExtractMaskContours(doc_, settings_.Flag(Setting::GreyContours),
                          [this](int column, int lastColumn) {
                            if (progressBar_->maximum() != lastColumn) {
                              progressBar_->setRange(1, lastColumn);
                            }
                            progressBar_->setValue(column);
                          });
    }
    RefreshDisplay();
    ShowNote(tr("マスク画像の輪郭を抽出しました。"));
  });
}

}  // namespace pirukado
