// Undo and redo: every change to the document is recorded as one step named after its
// command, and the window title tells whether there are changes not yet saved.
#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QRegularExpression>
#include <QToolButton>
#include <utility>

#include "ui/main_window/main_window.h"
#include "ui/widgets/score_grid_widget.h"
#include "ui/widgets/spin_edit.h"
#include "ui/widgets/tool_buttons.h"

namespace pirukado {

namespace {

// A score file holds the score, the waits, the pictures and the song: a change to any of
// them is unsaved until the next save.
constexpr unsigned kSavedParts = kAllParts;

// The keys of undo and redo reach the window's items even from a number box, where the
// box would otherwise take them back only inside its own text: a value typed there is a
// step of the document like any other.
class DocumentUndoKeys : public QObject {
 public:
  DocumentUndoKeys(QObject* parent, QList<QAction*> items)
      : QObject(parent), items_(std::move(items)) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride) {
      return false;
    }
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    for (const QAction* item : items_) {
      if (item->shortcuts().contains(pressed)) {
        event->ignore();
        return true;
      }
    }
    return false;
  }

 private:
  QList<QAction*> items_;
};

}  // namespace

void MainWindow::LetNumberBoxesPassUndoKeys() {
  auto* keys = new DocumentUndoKeys(this, {Action("undo"), Action("redo")});
  for (SpinEdit* box : findChildren<SpinEdit*>()) {
    box->installEventFilter(keys);
  }
}

StepPlace MainWindow::CurrentPlace() const {
  return StepPlace{scoreGrid_->Position(), showMaskButton_->isChecked()};
}

void MainWindow::RecordStep(const StepPlace& began, const QString& name, bool merge) {
  history_.Record(name.toStdString(), doc_, kAllParts, merge, {began, CurrentPlace()});
  ShowHistoryState();
}

void MainWindow::SettleStroke() {
  if (!stroke_) {
    return;
  }
  RecordStep(stroke_->began, stroke_->name, false);
  stroke_->began = CurrentPlace();
}

// The grid's cursor and the mask view as they were at the step; the picture and the grid
// are drawn again from the document as it now is.
void MainWindow::ShowPlace(const StepPlace& place) {
  scoreGrid_->SetPosition(place.grid);
  const bool mask = doc_.mask.has_value();
  const bool showMask = place.maskShown && mask;
  showMaskButton_->setEnabled(mask);
  (showMask ? showMaskButton_ : hideMaskButton_)->setChecked(true);
  Action("maskView")->setChecked(showMask);
  scoreGrid_->RepaintGrid();
  RefreshDisplay();
}

void MainWindow::Undo() {
  StepThroughHistory(&DocumentHistory::Undo);
}

void MainWindow::Redo() {
  StepThroughHistory(&DocumentHistory::Redo);
}

void MainWindow::StepThroughHistory(std::optional<StepPlace> (DocumentHistory::*step)(Document&)) {
  // A stroke still being drawn is not taken back under the user's pen.
  if (recorder_.StrokeActive()) {
    return;
  }
  Run([&] {
    // The wait box writes what it shows only while it has the focus.
    FocusGrid();
    HaltPlayingInPlace();
    SettleStroke();
    stroke_.reset();
    if (const std::optional<StepPlace> place = (history_.*step)(doc_)) {
      ShowPlace(*place);
    }
    ShowHistoryState();
  });
}

bool MainWindow::IsModified() const {
  return history_.IsModified(kSavedParts);
}

QString MainWindow::DocumentName() const {
  return scoreFile_.isEmpty() ? tr("無題") : QFileInfo(scoreFile_).fileName();
}

void MainWindow::ShowHistoryState() {
  const bool canUndo = history_.CanUndo();
  const bool canRedo = history_.CanRedo();
  Action("undo")->setEnabled(canUndo);
  Action("undo")->setText(canUndo
                              ? tr("取り消し: %1").arg(QString::fromStdString(history_.UndoName()))
                              : tr("取り消し"));
  Action("redo")->setEnabled(canRedo);
  Action("redo")->setText(canRedo
                              ? tr("やり直し: %1").arg(QString::fromStdString(history_.RedoName()))
                              : tr("やり直し"));
  setWindowTitle(tr("%1%2 — %3").arg(DocumentName(), IsModified() ? "*" : "", caption_));
  // Commands that need part of the document (a song) follow every step.
  RefreshCommandStates();
  ShowSongOnGrid();
}

QString MainWindow::StepName(const QString& caption) {
  // "スコアの貼りつけ( &P)" and "Flip &left-right" both lose their access key.
  static const QRegularExpression accessKey(QStringLiteral("\\s*\\(\\s*&[^)]\\)"));
  QString name = caption;
  name.remove(accessKey);
  name.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  name.remove(QLatin1Char('&'));
  name.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  // "新しい背景(&B)..." asks a question first; the step is the new background.
  name = name.trimmed();
  if (name.endsWith(QStringLiteral("..."))) {
    name.chop(3);
  }
  return name.trimmed();
}

QString MainWindow::StrokeStepName(std::uint8_t tool) const {
  return ToolStepName(tool);
}

}  // namespace pirukado
