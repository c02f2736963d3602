// Score files, the score clipboard and deletion, geometric transforms and the adjustments
// of recorded actions. Each handler reads its controls, calls one edit function and redraws.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <cstdint>

#include "core/edit/score_adjust.h"
#include "core/edit/score_clipboard.h"
#include "core/edit/score_transform.h"
#include "core/io/score_file.h"
#include "ui/dialogs/questions.h"
#include "ui/error_text.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/color_shape.h"
#include "ui/widgets/score_grid_widget.h"
#include "ui/widgets/spin_edit.h"

namespace pirukado {

namespace {

std::vector<FileType> ScoreFileTypes() {
  return {{QString::fromUtf8("ピルカドスコア"), QStringLiteral("*.pkd")}};
}

const QString kScoreSuffix = QStringLiteral("pkd");

// The name the file functions open, in the file system's own encoding.
std::string FileSystemName(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

void Remember(TForm1::FileDialogMemory& dialog, const QString& path) {
  const QFileInfo info(path);
  dialog.directory = info.absolutePath();
  dialog.fileName = info.absoluteFilePath();
}

}  // namespace

// Every control of this area is built and enabled as the window makes it.
void TForm1::PrepareScoreCommands() {}

void TForm1::BitBtn11Click() {
  Run([&] {
    FocusGrid();
    SaveFileRequest request;
    request.types = ScoreFileTypes();
    request.defaultSuffix = kScoreSuffix;
    request.directory = SaveDialog2.directory;
    request.fileName = SaveDialog2.fileName;
    const std::optional<SaveFileAnswer> answer = questions_.AskSaveFile(this, request);
    if (!answer) {
      return;
    }
    Remember(SaveDialog2, answer->path);
    SaveScoreFile(FileSystemName(answer->path), doc_);
  });
}

void TForm1::BitBtn8Click() {
  Run([&] {
    FocusGrid();
    OpenFileRequest request;
    request.types = ScoreFileTypes();
    request.defaultSuffix = kScoreSuffix;
    request.directory = OpenDialog1.directory;
    const std::optional<QString> path = questions_.AskOpenFile(this, request);
    if (!path) {
      return;
    }
    Remember(OpenDialog1, *path);
    try {
      LoadScoreFile(FileSystemName(*path), doc_);
    } catch (const BadScoreFile& bad) {
      // Not a score file: a plain message, and everything stays as it was.
      questions_.ShowMessage(this, BadScoreFileText());
      return;
    }
    // The next save proposes the file just loaded.
    SaveDialog2.directory = OpenDialog1.directory;
    SaveDialog2.fileName = QFileInfo(*path).absoluteFilePath();
    RefreshDisplay();
    DrawGrid1->RepaintGrid();
  });
}

void TForm1::BitBtn6Click() {
  Run([&] {
    FocusGrid();
    CopyCells(doc_.score, DrawGrid1->Position(), doc_.clipboard);
  });
}

void TForm1::BitBtn7Click() {
  Run([&] {
    FocusGrid();
    if (!PasteCells(doc_.score, DrawGrid1->Position(), doc_.clipboard)) {
      return;
    }
    RefreshDisplay();
    DrawGrid1->RepaintGrid();
  });
}

void TForm1::BitBtn10Click() {
  Run([&] {
    FocusGrid();
    CutCells(doc_.score, DrawGrid1->Position(), doc_.clipboard);
    RefreshDisplay();
    DrawGrid1->RepaintGrid();
  });
}

void TForm1::BitBtn4Click() {
  Run([&] {
    FocusGrid();
    DeleteCells(doc_.score, DrawGrid1->Position());
    RefreshDisplay();
    DrawGrid1->RepaintGrid();
  });
}

void TForm1::Button5Click() {
  Run([&] {
    if (!questions_.Confirm(this, QString::fromUtf8("スコアを全部削除してもいいですか?"))) {
      FocusGrid();
      return;
    }
    ClearScore(doc_.score, doc_.frameWaits);
    DrawGrid1->SetCurrentCell(kFirstFrameColumn, 0);
    RefreshDisplay();
    DrawGrid1->RepaintGrid();
    FocusGrid();
  });
}

void TForm1::W1Click() {
  Run([&] {
    FocusGrid();
    TransformScoreBlock(doc_.score, DrawGrid1->Position(), doc_.BackgroundImage.Width(),
                        doc_.BackgroundImage.Height(), GeometricTransform::FlipLeftRight);
    RefreshDisplay();
  });
}

void TForm1::M1Click() {
  Run([&] {
    FocusGrid();
    TransformScoreBlock(doc_.score, DrawGrid1->Position(), doc_.BackgroundImage.Width(),
                        doc_.BackgroundImage.Height(), GeometricTransform::FlipUpDown);
    RefreshDisplay();
  });
}

void TForm1::L1Click() {
  Run([&] {
    FocusGrid();
    TransformScoreBlock(doc_.score, DrawGrid1->Position(), doc_.BackgroundImage.Width(),
                        doc_.BackgroundImage.Height(), GeometricTransform::RotateLeft);
    RefreshDisplay();
  });
}

void TForm1::R3Click() {
  Run([&] {
    FocusGrid();
    TransformScoreBlock(doc_.score, DrawGrid1->Position(), doc_.BackgroundImage.Width(),
                        doc_.BackgroundImage.Height(), GeometricTransform::RotateRight);
    RefreshDisplay();
  });
}

void TForm1::P1Click() {
  Run([&] {
    FocusGrid();
    // The dialog keeps its percentage from one use to the next; no colour is preset.
    const std::optional<NewFormValues> answer =
        questions_.AskNewForm(this, NewFormUse::PointScaling, NewFormValues{});
    if (!answer) {
      return;
    }
    ScaleScoreAndPicture(doc_.score, doc_.BackgroundImage, answer->percent);
    RefreshDisplay();
  });
}

void TForm1::R2Click() {
  Run([&] {
    FocusGrid();
    const std::optional<GridPosition> next =
        LineToPolygon(doc_.score, DrawGrid1->Position(), Shape1->GetColor(), Shape2->GetColor(),
                      std::uint8_t(SpinEdit1->Clamp(SpinEdit1->Value())));
    if (!next) {
      return;
    }
    DrawGrid1->SetCurrentCell(next->Col, next->Row);
    RefreshDisplay();
    DrawGrid1->RepaintGrid();
  });
}

void TForm1::Button1Click() {
  Run([&] {
    FocusGrid();
    // A count still being typed is read brought into its box's range.
    AdjustInterval(doc_.score, DrawGrid1->Position(), SpinEdit3->Clamp(SpinEdit3->Value()));
    DrawGrid1->RepaintGrid();
    RefreshDisplay();
  });
}

void TForm1::Button3Click() {
  Run([&] {
    FocusGrid();
    SetColors(doc_.score, DrawGrid1->Position(), Shape1->GetColor(), Shape2->GetColor());
    RefreshDisplay();
  });
}

void TForm1::Button2Click() {
  Run([&] {
    FocusGrid();
    SetPenSize(doc_.score, DrawGrid1->Position(),
               std::uint8_t(SpinEdit1->Clamp(SpinEdit1->Value())));
    RefreshDisplay();
  });
}

void TForm1::Button7Click() {
  Run([&] {
    FocusGrid();
    const GridPosition position = DrawGrid1->Position();
    if (!IsUsed(doc_.score, position.CurrentTrack(), position.CurrentFrame())) {
      return;
    }
    SetPoint(doc_.score, position, Point{SpinEdit5->Value(), SpinEdit6->Value()});
    RefreshDisplay();
  });
}

void TForm1::DrawGrid1RowMoved(int fromIndex, int toIndex) {
  Run([&] {
    ExchangeTracks(doc_.score, fromIndex, toIndex);
    DrawGrid1->RepaintGrid();
    FocusGrid();
    RefreshDisplay();
  });
}

void TForm1::DrawGrid1DblClick() {
  Run([&] {
    const std::optional<GridPosition> stroke = SelectStroke(doc_.score, DrawGrid1->Position());
    if (!stroke) {
      return;
    }
    const GridSelection& s = stroke->selection;
    DrawGrid1->SetSelection(s.Left, s.Top, s.Right, s.Bottom);
    RefreshDisplay();
  });
}

void TForm1::SpinEdit4Change() {
  // RefreshDisplay shows each frame's wait in the box while the box has no focus; only what
  // the user types there is written, as typed (the box brings it into range on leaving).
  if (!SpinEdit4->hasFocus()) {
    return;
  }
  Run([&] { SetFrameWaits(doc_.frameWaits, DrawGrid1->Position(), SpinEdit4->Value()); });
}

void TForm1::Shape4MouseDown() {
  Shape1->SetColor(Shape4->GetColor());
}

void TForm1::Shape3MouseDown() {
  Shape2->SetColor(Shape3->GetColor());
}

}  // namespace pirukado
