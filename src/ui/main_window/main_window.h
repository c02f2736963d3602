#pragma once

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <exception>
#include <utility>

#include "core/common/error.h"
#include "core/drawing/stroke_recorder.h"
#include "core/metafile/vector_renderer.h"
#include "core/score/document.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace pirukado {

class ColorShape;
class PictureViewWidget;
class Questions;
class RadioGroup;
class ScoreGridWidget;
class SpinEdit;

// The main window. Owns the document for the whole run; every setting lives in its
// controls and is read when a command runs. Handlers are named control plus event; a
// button and its menu item share one handler. Modal questions go through `questions`.
class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  explicit TForm1(Questions& questions, QWidget* parent = nullptr);
  ~TForm1() override;

  Document& doc() { return doc_; }
  const StrokeRecorder& Recorder() const { return recorder_; }

  // Redraws the picture control and the labels of the current cell.
  void RefreshDisplay();
  // scrpoint := the selection text of the grid.
  void ShowSelection();

 public slots:
  // Picture sources and the mask (picture_commands.cpp).
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn5Click();
  void BitBtn9Click();
  void BitBtn12Click();
  void BitBtn13Click();
  void Undo1Click();
  void R1Click();
  void G2Click();
  void Button6Click();
  // Saving and copying the shown picture (save_commands.cpp).
  void BitBtn3Click();
  void BitBtn14Click();
  // Score files, clipboard, transforms and adjustments (score_commands.cpp).
  void BitBtn8Click();
  void BitBtn11Click();
  void BitBtn6Click();
  void BitBtn7Click();
  void BitBtn10Click();
  void BitBtn4Click();
  void Button5Click();
  void W1Click();
  void M1Click();
  void L1Click();
  void R3Click();
  void P1Click();
  void R2Click();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button7Click();
  void DrawGrid1RowMoved(int fromIndex, int toIndex);
  void DrawGrid1DblClick();
  void SpinEdit4Change();
  void Shape4MouseDown();
  void Shape3MouseDown();
  // View switches and the laser settings (view_commands.cpp).
  void CheckBox1Click();
  void pointerClick();
  void CheckBox2Click();
  void CheckBox3Click();
  void pen1Click();
  void Point1Click();
  void Reverse1Click();
  void Lerser1Click();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void MaskView1Click();
  void Button8Click();
  // Metafile export and its options (metafile_commands.cpp).
  void T1Click();
  void N14Click();
  void N15Click();
  // The window itself (main_window.cpp).
  void Button4Click();
  void RadioGroup1Click();
  void ZoomIn1Click();
  void ZoomOut1Click();
  void S1Click();
  void GIFT1Click();
  void SP1Click();
  void G1Click();
  void A1Click();
  void sizesaitekiClick();
  void transcolorClick();
  void ssizeClick();
  void Shape1MouseDown();
  void Shape2MouseDown();
  void ssizecolorMouseDown();
  void SpeedButton3Click();
  void SpeedButton4Click();
  void SpeedButton5Click();
  void SpeedButton6Click();
  void SpeedButton7Click();
  void SpeedButton8Click();
  void SpeedButton9Click();
  void SpeedButton10Click();
  void SpeedButton11Click();
  void SpeedButton12Click();
  void SpeedButton13Click();
  void SpeedButton14Click();
  void Image1MouseDown(Qt::MouseButton button, int X, int Y);
  void Image1MouseMove(int X, int Y);
  void Image1MouseUp(Qt::MouseButton button, int X, int Y);
  void DrawGrid1MouseMove(int column);
  void DrawGrid1MouseUp();
  void DrawGrid1KeyUp();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Runs a handler body; a failure is worded, shown, and the program carries on.
  template <typename F>
  void Run(F&& body) {
    try {
      std::forward<F>(body)();
    } catch (const std::exception& e) {
      ShowFailure(e);
    }
  }
  void ShowFailure(const std::exception& failure);

  void BuildMenus();
  QWidget* BuildCommandButtons();
  QWidget* BuildToolPanel();
  QWidget* BuildSettingsPanel();
  QWidget* BuildStatusPanel();
  void ConnectHandlers();
  void FormCreate();

  // Each area keeps the enabling of its controls in its own file.
  void PreparePictureCommands();
  void PrepareSaveCommands();
  void PrepareScoreCommands();
  void PrepareViewCommands();
  void PrepareMetafileCommands();

  // The picture as shown, at its own size: to the clipboard (0), a BMP file (1) or a JPEG
  // file (2) at fileName (save_commands.cpp).
  void ExportStill(int target, const QString& fileName = QString());
  // The metafile options as N14, N15 and the new-background swatch give them now
  // (metafile_commands.cpp).
  MetafileOptions CurrentMetafileOptions() const;

  void SelectTool(std::uint8_t tool);
  void FocusGrid();
  void SetZoom(int zoom);
  ToolContext CurrentToolContext() const;
  void CarryOut(const ToolOutcome& outcome);

  Questions& questions_;
  Document doc_;
  StrokeRecorder recorder_;

 public:
  // The controls, by their form names. Public so that tests and the command files reach
  // them without accessors; the window owns them.
  QScrollArea* ScrollBox1 = nullptr;
  QScrollArea* ScrollBox2 = nullptr;
  PictureViewWidget* Image1 = nullptr;
  ScoreGridWidget* DrawGrid1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;

  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QPushButton* BitBtn3 = nullptr;
  QPushButton* BitBtn4 = nullptr;
  QPushButton* BitBtn5 = nullptr;
  QPushButton* BitBtn6 = nullptr;
  QPushButton* BitBtn7 = nullptr;
  QPushButton* BitBtn8 = nullptr;
  QPushButton* BitBtn9 = nullptr;
  QPushButton* BitBtn10 = nullptr;
  QPushButton* BitBtn11 = nullptr;
  QPushButton* BitBtn12 = nullptr;
  QPushButton* BitBtn13 = nullptr;
  QPushButton* BitBtn14 = nullptr;

  QButtonGroup* toolGroup = nullptr;
  QToolButton* toolButtons[13] = {};  // by tool code; none for PolyFill
  QButtonGroup* maskGroup = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QToolButton* SpeedButton2 = nullptr;
  ColorShape* Shape1 = nullptr;
  ColorShape* Shape2 = nullptr;
  ColorShape* Shape3 = nullptr;
  ColorShape* Shape4 = nullptr;

  SpinEdit* SpinEdit1 = nullptr;
  SpinEdit* SpinEdit2 = nullptr;
  SpinEdit* SpinEdit3 = nullptr;
  SpinEdit* SpinEdit4 = nullptr;
  SpinEdit* SpinEdit5 = nullptr;
  SpinEdit* SpinEdit6 = nullptr;
  RadioGroup* RadioGroup1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QCheckBox* sizesaiteki = nullptr;
  QCheckBox* transcolor = nullptr;
  QCheckBox* ssize = nullptr;
  ColorShape* ssizecolor = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QCheckBox* pointer = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  QCheckBox* CheckBox3 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button4 = nullptr;
  QPushButton* Button5 = nullptr;
  QPushButton* Button6 = nullptr;
  QPushButton* Button7 = nullptr;
  QPushButton* Button8 = nullptr;
  QLabel* modename = nullptr;
  QLabel* imgx = nullptr;
  QLabel* imgy = nullptr;
  QLabel* scrpoint = nullptr;
  QLabel* scrm = nullptr;

  // File menu.
  QAction* New1 = nullptr;
  QAction* OpenPicture1 = nullptr;
  QAction* OpneMask1 = nullptr;
  QAction* OpenIcon2 = nullptr;
  QAction* SaveFile1 = nullptr;
  QAction* T1 = nullptr;
  QAction* OpenScore1 = nullptr;
  QAction* SaveScore1 = nullptr;
  QAction* Exit1 = nullptr;
  // Edit menu.
  QAction* ScoreCopy1 = nullptr;
  QAction* Score1 = nullptr;
  QAction* ScoreCut1 = nullptr;
  QAction* Score2 = nullptr;
  QAction* W1 = nullptr;
  QAction* M1 = nullptr;
  QAction* L1 = nullptr;
  QAction* R3 = nullptr;
  QAction* ScoreAllDelete1 = nullptr;
  QAction* ImageCopy1 = nullptr;
  QAction* ImagePast1 = nullptr;
  QAction* MaskPast1 = nullptr;
  QAction* R1 = nullptr;
  QAction* G2 = nullptr;
  QAction* Undo1 = nullptr;
  // View menu.
  QAction* pen1 = nullptr;
  QAction* Point1 = nullptr;
  QAction* Reverse1 = nullptr;
  QAction* Lerser1 = nullptr;
  QAction* MaskView1 = nullptr;
  QAction* ZoomIn1 = nullptr;
  QAction* ZoomOut1 = nullptr;
  QAction* TestView1 = nullptr;
  // Options menu.
  QAction* G1 = nullptr;
  QAction* S1 = nullptr;
  QAction* GIFT1 = nullptr;
  QAction* SP1 = nullptr;
  QAction* A1 = nullptr;
  QAction* R2 = nullptr;
  QAction* P1 = nullptr;
  QMenu* N13 = nullptr;
  QAction* N14 = nullptr;
  QAction* N15 = nullptr;

  // The score file dialogs keep their folder and file name from one use to the next; a
  // loaded score's name goes to the save dialog so that the next save proposes it.
  struct FileDialogMemory {
    QString directory;
    QString fileName;
  };
  FileDialogMemory SaveDialog1;  // the picture save dialog
  FileDialogMemory SaveDialog2;
  FileDialogMemory OpenDialog1;
};

}  // namespace pirukado
