#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/common/error.h"
#include "core/drawing/stroke_recorder.h"
#include "core/gif/gif_build.h"
#include "core/io/score_file.h"
#include "core/metafile/vector_renderer.h"
#include "core/score/document.h"
#include "core/score/history.h"
#include "core/video/video_export.h"
#include "ui/audio/in_place_playback.h"
#include "ui/language.h"
#include "ui/main_window/recent_files.h"
#include "ui/settings_model.h"

class QAbstractButton;
class QAction;
class QActionGroup;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSettings;
class QToolButton;

namespace pirukado {

class ColorShape;
class PictureViewWidget;
class Questions;
struct FileType;
class RadioGroup;
class ScoreGridWidget;
class SongWaveformSource;
class SpinEdit;

// The main window. Owns the document for the whole run; every setting lives in the
// settings model, which its controls show and set. A button and its menu item run the same
// command. Modal questions go through `questions`. The controls are the window's own:
// tests find them by their object names, which match the member names below.
class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(Questions& questions, QWidget* parent = nullptr);
  ~MainWindow() override;

  Document& doc() { return doc_; }
  const StrokeRecorder& Recorder() const { return recorder_; }
  // How the document is shown: the zoom (1..6) and the chosen tool's mode code.
  int Zoom() const { return settings_.Number(Setting::Zoom); }
  // Every setting of the window: the controls show it and set it, the commands read it.
  SettingsModel& Settings() { return settings_; }
  std::uint8_t CurrentTool() const { return tool_; }

  // Redraws the picture and the labels of the current cell.
  void RefreshDisplay();

  // Checks the language the interface speaks in the language menu.
  void SetInterfaceLanguage(Language language);

  // Opens files handed over from outside (the command line, a drop on the window), each
  // as its menu command would: a score file, known by its signature, as the score, any
  // other file as the background picture.
  void OpenFiles(const QStringList& paths);

  // The file dialogs keep their folder (a remembered setting) and file name from one use to
  // the next.
  struct FileDialogMemory {
    Setting folder;
    QString fileName;
  };

  // Remembered settings (settings_memory.cpp). From now on the window keeps its settings in
  // `store`: it takes them from there at once and writes them back when it closes. What it
  // held before is what the reset command goes back to.
  void RememberSettingsIn(std::unique_ptr<QSettings> store);

 public slots:
  // Picture sources and the mask (picture_commands.cpp).
  void NewBackground();
  void OpenBackgroundPicture();
  void PasteBackgroundFromClipboard();
  void OpenMaskPicture();
  void PasteMaskFromClipboard();
  void OpenPenPicture();
  // The pen pictures that come with the program.
  void UsePencilPenPicture();
  void UseHandPenPicture();
  void UndoMask();
  void TraceMaskContours();
  // Saving and copying the shown picture (save_commands.cpp).
  void SaveAnimation();
  void CopyShownPicture();
  // The metafile on the clipboard (metafile_commands.cpp).
  void ExportMetafileToClipboard();
  // Score files (score_file_commands.cpp).
  void LoadScore();
  void SaveScore();
  // The song (song_commands.cpp).
  void OpenSong();
  void RemoveSongFromScore();
  void SetSongOffsetAndVolume();
  // Scales every wait so that the animation ends with the song, as one step.
  void FitWaitsToTheSong();
  // Sets the waits of the selected frames, or of every used one, so that each frame starts
  // on a beat, as one step; the song keeps the beat.
  void SetWaitsOnTheBeat();
  // Playing in the window from the current frame, and timing by ear (play_commands.cpp):
  // Space plays and stops; tap timing sets the waits from a key pressed at each new frame,
  // tap tempo finds the song's beat, each as one step.
  void PlayOrStopInPlace();
  void TapFrameTiming();
  void TapTheTempo();
  bool PlayingInPlace() const;
  // Cutting, pasting and reshaping recorded cells (score_edit_commands.cpp).
  void CopyScore();
  void PasteScore();
  void CutScore();
  void DeleteScore();
  void SelectWholeTrack();
  void ClearScore();
  void FlipScoreLeftRight();
  void FlipScoreUpDown();
  void RotateScoreLeft();
  void RotateScoreRight();
  void ScalePoints();
  void TurnLineIntoPolygon();
  // Changing recorded cells in place (score_adjust_commands.cpp).
  void AdjustInterval();
  void SetSelectionColors();
  void SetSelectionPenSize();
  void SetCurrentCellPoint();
  void TakeCellDrawColor();
  void TakeCellBackgroundColor();
  // The mask view, the laser settings and the playback window (view_commands.cpp).
  void ShowMask();
  void HideMask();
  void ToggleMaskView();
  void OpenLaserSettings();
  void OpenTestPlayback();
  // Zoom and colours (option_commands.cpp).
  void ZoomIn();
  void ZoomOut();
  void ChooseDrawColor();
  void ChooseBackgroundColor();
  void ChooseUnchangedPixelsColor();
  // The interface's language, kept for the next start (option_commands.cpp).
  void SwitchLanguage(Language language);
  // Asks to close the window (main_window.cpp).
  void Exit();
  // Forgets every remembered setting and puts the program's defaults back.
  void ResetSettings();
  void NewScore();
  void ShowAbout();
  // Takes back the last step or carries out the last one taken back (history_commands.cpp).
  void Undo();
  void Redo();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // One command of the window (command_table.cpp): its menu item and button are built
  // from this row. A row that opens a menu holds the rows whose `menu` is its id.
  struct Command {
    const char* id;
    const char* menu = nullptr;  // the id of the menu it is in; none for a button alone
    const char* menuText = nullptr;
    const char* buttonText = nullptr;  // none: no button
    const char* hint = nullptr;        // the button's hint
    QList<QKeySequence> keys = {};
    std::function<void(MainWindow&)> run = {};
    // A check mark that shows this setting and sets it.
    std::optional<Setting> setting = {};
    // When the command can run; always without.
    std::function<bool(const MainWindow&)> enabled = {};
    bool checkable = false;
    const char* exclusiveGroup = nullptr;  // one checked item among those of a group
    bool separatorBefore = false;
    bool opensMenu = false;
    const char* icon = nullptr;  // a resource path
  };
  static constexpr const char* kMenuBar = "";
  static std::vector<Command> CommandTable();
  // A command's menu item and button (null for none), and the menu a row opens.
  QAction* Action(const char* id) const { return actions_.value(QLatin1String(id)); }
  QPushButton* Button(const char* id) const { return buttons_.value(QLatin1String(id)); }
  QMenu* Menu(const char* id) const { return menus_.value(QLatin1String(id)); }
  // The step a command makes is named after its menu item, or its button without one.
  QString CommandStepName(const char* id) const;
  // Every command's enabled state as its row says now.
  void RefreshCommandStates();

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

  // Every change to the document runs through here: the body runs as Run runs it, and
  // whatever it changed, even when it fails halfway, becomes one undoable step named after
  // its command. With `merge`, a step of the same name going on at the same place joins
  // the one just taken (a wait typed digit by digit). ChangeFrom names the place where
  // the step began, for a stroke that began at its mouse press (history_commands.cpp).
  template <typename F>
  void Change(const QString& name, F&& body, bool merge = false) {
    ChangeFrom(CurrentPlace(), name, std::forward<F>(body), merge);
  }
  template <typename F>
  void ChangeFrom(const StepPlace& began, const QString& name, F&& body, bool merge = false) {
    Run([&] {
      HaltPlayingInPlace();
      SettleStroke();
      try {
        std::forward<F>(body)();
      } catch (...) {
        RecordStep(began, name, merge);
        throw;
      }
      RecordStep(began, name, merge);
    });
  }
  void RecordStep(const StepPlace& began, const QString& name, bool merge);
  // Undo and redo: one step back or forward, then the place it happened shows.
  void StepThroughHistory(std::optional<StepPlace> (DocumentHistory::*step)(Document&));
  // Ctrl+Z and its kin in a number box undo the document's steps (history_commands.cpp).
  void LetNumberBoxesPassUndoKeys();
  // A stroke whose mouse button is still down is recorded as far as it has come, so that
  // another change never takes it into its own step.
  void SettleStroke();
  StepPlace CurrentPlace() const;
  void ShowPlace(const StepPlace& place);
  // The undo and redo items, and the window title with the score's name and the mark of
  // unsaved changes.
  void ShowHistoryState();
  bool IsModified() const;
  QString DocumentName() const;
  // A command's menu text or button caption without its access key: the step's name.
  static QString StepName(const QString& caption);
  QString StrokeStepName(std::uint8_t tool) const;

  // Asks whether to save the changes first, when there are any; false when the user
  // cancels, or cancels or fails the save (score_file_commands.cpp).
  bool SaveChangesFirst();
  // The score save dialog, then the file; true when it was written.
  bool SaveScoreToChosenFile();
  // The score file replaces the score, the waits and the background, as one step.
  void LoadScoreFromFile(const QString& path);

  // Files named from outside the dialogs: the recent-file lists, the command line and
  // drops (outside_files.cpp).
  void ShowRecentFiles();
  void OpenScoreFromOutside(const QString& path);
  void OpenBackgroundFromOutside(const QString& path);
  // Says so when the file is not there; a file of a recent list then leaves it.
  bool FileIsThere(const QString& path, RecentFiles* list);

  // The menus, buttons and panels (main_window_layout.cpp).
  void BuildLayout();
  void BuildMenus();
  QWidget* BuildCommandButtons();
  QWidget* BuildToolPanel();
  QWidget* BuildSettingsPanel();
  QWidget* BuildStatusPanel();

  // Each command file connects its own controls' other signals.
  QPushButton* BuildCommandButton(const char* id);
  void ConnectSongCommands();
  // Playing in the window (play_commands.cpp). The document holds still while it plays:
  // every change stops it first, dropping any taps.
  class PlayKeys;
  void ConnectPlayCommands();
  // Stops the playing and takes its key filter out of the application, before the window's
  // parts go: the filter sees every event, also those sent while the window is destroyed.
  void EndPlayCommands();
  void StartPlayingInPlace(InPlacePlayback::Taps taps);
  void FinishPlayingInPlace(bool keepTaps);
  void HaltPlayingInPlace();
  void ShowPlayedFrame(int frame, double fraction);
  // An SVG drawing or a scanned line drawing becomes the score (line_art_commands.cpp).
  void ImportLineArt();
  void ConnectScoreAdjustCommands();
  void ConnectViewCommands();
  void ConnectOptionCommands();
  void ConnectDrawingInput();

  // The status bar (status_line.cpp): built once, then brought up to date with the current
  // tool, cell and selection, and the picture point under the mouse.
  void BuildStatusLine();
  void ShowStatus();
  void ShowPicturePosition(Point point);
  // A short note on the status line: what a command did, or why it did nothing.
  void ShowNote(const QString& note);
  static constexpr int kNoteMilliseconds = 8000;
  QString TrackFullText() const;

  // The controls that show settings are bound to the model; what a changed setting does to
  // the document's view and the display (option_commands.cpp).
  void BindSettings();
  void OnSettingChanged(Setting setting);
  void SaveSettings();
  // A file dialog's folder, and the file chosen in it to remember.
  QString FolderOf(const FileDialogMemory& dialog) const;
  void Remember(FileDialogMemory& dialog, const QString& path);

  void SetStartDefaults();
  // The selection text under the grid.
  void ShowSelection();
  void FocusGrid();

  // Where a new picture goes (picture_commands.cpp).
  enum class PictureTarget;
  void StorePicture(Image picture, PictureTarget target);
  void LoadPictureFile(PictureTarget target);
  // The open dialog in the pictures' folder, offering `type` and every file; the folder of
  // the file chosen is remembered. None when cancelled.
  std::optional<QString> AskPictureFile(const FileType& type);
  void StorePictureFile(const QString& path, PictureTarget target);
  void PasteClipboardPicture(PictureTarget target);

  // The picture as shown, at its own size: to the clipboard, or a BMP, JPEG or PNG file at
  // fileName (save_commands.cpp).
  enum class StillTarget { Clipboard, BmpFile, JpegFile, PngFile };
  // The picture shown, or with wholeDrawing every track up to the last frame.
  void ExportStill(StillTarget target, const QString& fileName = QString(),
                   bool wholeDrawing = false);
  // A video of the animation with its song, asking for the video's choices first, with a
  // progress dialog whose Cancel leaves nothing behind; false when the user cancelled. The
  // web page of the drawing song (video_commands.cpp).
  bool SaveVideo(const QString& fileName);
  void SaveSongPage(const QString& fileName);
  // The metafile options as the settings and the new-background swatch give them now
  // (metafile_commands.cpp).
  MetafileOptions CurrentMetafileOptions() const;

  // A wait typed into the wait box goes to the selected frames (score_adjust_commands.cpp).
  void OnWaitBoxEdited(int wait);

  // Drawing on the picture and working the score grid (drawing_input.cpp).
  void SelectTool(std::uint8_t tool);
  ToolContext CurrentToolContext() const;
  void EndTypedNumbers();
  void CarryOut(const ToolOutcome& outcome);
  void OnPictureMousePressed(Qt::MouseButton button, int X, int Y);
  void OnPictureMouseMoved(int X, int Y);
  void OnPictureMouseReleased(Qt::MouseButton button, int X, int Y);
  void OnGridMouseMoved(int column);
  void OnGridMouseReleased();
  void OnGridKeyReleased();
  void OnGridRowMoved(int fromIndex, int toIndex);
  void OnGridDoubleClicked();

  Questions& questions_;
  // The video choices of the last video saved, offered again.
  VideoOptions videoOptions_;
  Document doc_;
  SettingsModel settings_;
  std::uint8_t tool_ = ModeCode(DrawMode::Pen);
  StrokeRecorder recorder_;
  DocumentHistory history_{doc_};
  // A stroke from its mouse press to its release is one step, named after its tool.
  struct StrokeInProgress {
    StepPlace began;
    QString name;
  };
  std::optional<StrokeInProgress> stroke_;
  // The score file last loaded or saved; empty for none. The title shows its name.
  QString scoreFile_;
  // The window's caption, after the document's name in the title.
  QString caption_;
  RecentFiles recentScores_{QStringLiteral("recentFiles/scores")};
  RecentFiles recentPictures_{QStringLiteral("recentFiles/pictures")};

  // Left: the commands, tools and settings, scrolled as one; right: the picture; bottom:
  // the progress of long work and the score grid.
  QScrollArea* controlsScroll_ = nullptr;
  QScrollArea* pictureScroll_ = nullptr;
  PictureViewWidget* pictureView_ = nullptr;
  ScoreGridWidget* scoreGrid_ = nullptr;
  QProgressBar* progressBar_ = nullptr;

  // The tools, one down at a time, by tool code (none for the polygon fill), and the mask
  // view buttons.
  QButtonGroup* toolGroup_ = nullptr;
  QToolButton* toolButtons_[13] = {};
  QButtonGroup* maskViewGroup_ = nullptr;
  QToolButton* showMaskButton_ = nullptr;
  QToolButton* hideMaskButton_ = nullptr;
  // The colours new actions take, and the two colours of the current cell.
  ColorShape* drawColorSwatch_ = nullptr;
  ColorShape* backgroundColorSwatch_ = nullptr;
  ColorShape* cellDrawColorSwatch_ = nullptr;
  ColorShape* cellBackgroundColorSwatch_ = nullptr;

  // Settings.
  SpinEdit* penSizeBox_ = nullptr;
  SpinEdit* sensitivityBox_ = nullptr;
  SpinEdit* intervalCountBox_ = nullptr;
  SpinEdit* waitBox_ = nullptr;
  SpinEdit* zeroWaitPaceBox_ = nullptr;
  RadioGroup* zoomGroup_ = nullptr;
  QComboBox* colorReductionBox_ = nullptr;
  QCheckBox* sizeOptimizationCheck_ = nullptr;
  QCheckBox* transparentGifCheck_ = nullptr;
  QCheckBox* unchangedPixelsCheck_ = nullptr;
  QCheckBox* smallestGifCheck_ = nullptr;
  ColorShape* unchangedPixelsColorSwatch_ = nullptr;
  QCheckBox* penViewCheck_ = nullptr;
  QCheckBox* pointerCrossCheck_ = nullptr;
  QCheckBox* reversePlayCheck_ = nullptr;
  QCheckBox* laserCheck_ = nullptr;

  // The current cell and the mouse.
  QLabel* modeLabel_ = nullptr;
  QLabel* mouseXLabel_ = nullptr;
  QLabel* mouseYLabel_ = nullptr;
  SpinEdit* pointXBox_ = nullptr;
  SpinEdit* pointYBox_ = nullptr;
  QLabel* selectionLabel_ = nullptr;
  QLabel* gridMouseLabel_ = nullptr;

  // The status bar.
  QLabel* toolStatus_ = nullptr;
  QLabel* positionStatus_ = nullptr;
  QLabel* cellStatus_ = nullptr;
  QLabel* selectionStatus_ = nullptr;

  // The commands' menu items, buttons and submenus by id (CommandTable).
  std::vector<Command> commands_;
  QHash<QString, QAction*> actions_;
  QHash<QString, QPushButton*> buttons_;
  QHash<QString, QMenu*> menus_;
  // The folder the song's open dialog shows first.
  QString songOpenDirectory_;
  // Playing in the window: the player, its keys, the track the grid keeps and the frame
  // last put on screen.
  InPlacePlayback* inPlace_ = nullptr;
  PlayKeys* playKeys_ = nullptr;
  int playTrack_ = 0;
  int shownPlayedFrame_ = -1;
  // Tool menu: one item for each tool button, its data the tool code.
  QActionGroup* toolActions_ = nullptr;
  Language interfaceLanguage_ = Language::Japanese;

  // A loaded score's name goes to the score save dialog, so that the next save proposes it.
  FileDialogMemory pictureOpenDialog_{Setting::PictureOpenFolder, {}};
  FileDialogMemory pictureSaveDialog_{Setting::PictureSaveFolder, {}};
  FileDialogMemory scoreSaveDialog_{Setting::ScoreSaveFolder, {}};
  FileDialogMemory scoreOpenDialog_{Setting::ScoreOpenFolder, {}};

  // Where the settings are kept between runs; none in tests unless a test gives one.
  std::unique_ptr<QSettings> settingsStore_;

  // The song's waveform on the grid, and reading a song without holding up the window
  // (song_commands.cpp).
 public:
  // Reads a song file as ReadSongFileUnlessStopped does; it runs on a worker thread.
  using SongFileReader = std::function<std::optional<Song>(
      const std::string& path, const std::function<bool(double)>& progress)>;
  // Reads a score file as ReadScoreFileUnlessStopped does; it runs on a worker thread.
  using ScoreFileReader = std::function<std::optional<LoadedScoreFile>(
      const std::string& path, const std::function<bool(double)>& progress)>;
  // Tests put readers that take their time in place of the files' own.
  void SetSongFileReader(SongFileReader reader) { songFileReader_ = std::move(reader); }
  void SetScoreFileReader(ScoreFileReader reader) { scoreFileReader_ = std::move(reader); }

 private:
  // Work on a worker thread: it gets how far it has come (0 to 1) and goes on while the
  // answer is true.
  using WorkProgress = std::function<bool(double)>;
  // Runs work on a worker thread while the window goes on painting and answering; after a
  // moment a dialog (named dialogName) shows how far it has come, with Cancel, and the
  // progress answers false once the user cancelled. False when cancelled; otherwise it
  // throws what work threw (window_work.cpp).
  bool WorkWhileWindowRuns(const QString& title, const QString& text, const QString& dialogName,
                           const std::function<void(const WorkProgress&)>& work);
  // The song file read on a worker thread while a progress dialog shows and the window goes
  // on painting; none when the user cancelled. Throws what reading throws.
  std::optional<Song> ReadSongWhileWindowRuns(const QString& path);
  // The grid shows the document's song laid along the frames as the waits and the song's
  // offset place it now. Every step, undo and redo comes through here (ShowHistoryState),
  // as do a finished summary and a new zero-wait pace.
  void ShowSongOnGrid();
  SongWaveformSource* songWaveform_ = nullptr;
  SongFileReader songFileReader_;
  ScoreFileReader scoreFileReader_;
};

}  // namespace pirukado
