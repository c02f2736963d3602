// Picture sources (new, file, clipboard), the mask with its contour filter and undo, and
// the test playback window.
#include <QAction>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <optional>
#include <string>
#include <utility>

#include "core/common/picture_limits.h"
#include "core/picture/contour.h"
#include "qt/picture_io.h"
#include "ui/dialogs/questions.h"
#include "ui/dialogs/test_view_window.h"
#include "ui/main_window/main_window.h"

namespace pirukado {

namespace {

enum class PictureTarget { ToBackground, ToMask, ToPenPicture };

// The picture replaces the target whole; a mask load also resets the mask undo to it. The
// pen picture's transparent colour is its pixel (0, 0), which the renderer reads itself.
void StorePicture(TForm1& window, Image picture, PictureTarget target) {
  Document& doc = window.doc();
  switch (target) {
    case PictureTarget::ToBackground:
      doc.BackgroundImage = std::move(picture);
      break;
    case PictureTarget::ToMask:
      doc.MaskUndoImage = picture;
      doc.MaskImage = std::move(picture);
      // The new mask shows at once.
      window.SpeedButton1->setEnabled(true);
      window.SpeedButton1->setChecked(true);
      window.MaskView1->setChecked(true);
      break;
    case PictureTarget::ToPenPicture:
      doc.PenImage = std::move(picture);
      break;
  }
  window.RefreshDisplay();
}

// Asks for a BMP or JPEG file and reads it. A cancelled dialog changes nothing; a file that
// cannot be read throws before anything is stored.
void LoadPictureFile(TForm1& window, Questions& questions, PictureTarget target) {
  OpenFileRequest request;
  request.types = {FileType{QString::fromUtf8("すべてのﾌｧｲﾙ"), QStringLiteral("*.bmp;*.jpg")}};
  const std::optional<QString> path = questions.AskOpenFile(&window, request);
  if (!path) {
    return;
  }
  StorePicture(window, ReadPictureFile(path->toStdString()), target);
}

// Nothing on the clipboard: nothing happens.
void PasteClipboardPicture(TForm1& window, PictureTarget target) {
  if (std::optional<Image> picture = ReadClipboardPicture()) {
    StorePicture(window, std::move(*picture), target);
  }
}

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

void TForm1::PreparePictureCommands() {}

void TForm1::BitBtn1Click() {
  FocusGrid();
  Run([&] {
    NewFormValues preset;
    preset.x = doc_.BackgroundImage.Width();
    preset.y = doc_.BackgroundImage.Height();
    const std::optional<NewFormValues> answer =
        questions_.AskNewForm(this, NewFormUse::NewBackground, preset);
    if (!answer) {
      return;
    }
    const Color fill = answer->swatch.value_or(questions_.NewFormSwatch());
    CheckPictureSize(PictureSource::NewPicture, "", answer->x, answer->y);
    StorePicture(*this, Image(answer->x, answer->y, fill), PictureTarget::ToBackground);
  });
}

void TForm1::BitBtn2Click() {
  FocusGrid();
  Run([&] { LoadPictureFile(*this, questions_, PictureTarget::ToBackground); });
}

void TForm1::BitBtn5Click() {
  FocusGrid();
  Run([&] { PasteClipboardPicture(*this, PictureTarget::ToBackground); });
}

void TForm1::BitBtn9Click() {
  FocusGrid();
  Run([&] { LoadPictureFile(*this, questions_, PictureTarget::ToMask); });
}

void TForm1::BitBtn12Click() {
  FocusGrid();
  Run([&] { PasteClipboardPicture(*this, PictureTarget::ToMask); });
}

void TForm1::BitBtn13Click() {
  FocusGrid();
  Run([&] { LoadPictureFile(*this, questions_, PictureTarget::ToPenPicture); });
}

void TForm1::Undo1Click() {
  Run([&] {
    UndoMask(doc_);
    RefreshDisplay();
  });
}

void TForm1::R1Click() {
  FocusGrid();
  Run([&] {
    if (!doc_.MaskImage) {
      return;
    }
    {
      ProgressReset reset(ProgressBar1);
      ExtractMaskContours(doc_, G2->isChecked(), [this](int column, int lastColumn) {
        if (ProgressBar1->maximum() != lastColumn) {
          ProgressBar1->setRange(1, lastColumn);
        }
        ProgressBar1->setValue(column);
      });
    }
    RefreshDisplay();
  });
}

// The check mark is the setting; the next extraction reads it.
void TForm1::G2Click() {}

void TForm1::Button6Click() {
  Run([&] {
    // One playback window for the whole run, made at its first use.
    auto* viewform = findChild<TViewform*>("Viewform", Qt::FindDirectChildrenOnly);
    if (!viewform) {
      viewform = new TViewform(doc_, this);
    }
    viewform->exec();
  });
  FocusGrid();
}

}  // namespace pirukado
