// Line art in: an SVG drawing or a scanned line drawing becomes the score, as one step.

#include <QAction>
#include <QFileInfo>

#include "core/io/atomic_file.h"
#include "core/lineart/svg_reader.h"
#include "qt/picture_io.h"
#include "ui/dialogs/questions.h"
#include "ui/main_window/main_window.h"

namespace pirukado {

// Asks for the drawing, reads it (an SVG, or a picture to trace), then shows the options
// with a preview. Only an accepted dialog changes the score and the waits, in one step that
// undo takes back whole; a cancelled one, or a file that cannot be read, changes nothing.
void MainWindow::ImportLineArt() {
  FocusGrid();
  const std::optional<QString> path = AskPictureFile(
      FileType{tr("線画 (SVG, PNG, JPEG)"), QStringLiteral("*.svg *.png *.jpg *.jpeg")});
  if (!path) {
    return;
  }
  Run([&] {
    const std::string file = path->toStdString();
    LineArtSource source{QFileInfo(*path).fileName(), std::nullopt, std::nullopt, doc_.background};
    if (LooksLikeSvg(ReadFileStart(file, 4096))) {
      source.drawing = ReadSvgDrawingFile(file);
    } else {
      source.scan = ReadAnyPictureFile(file);
    }
    const std::optional<LineArtImport> chosen =
        questions_.AskLineArtImport(this, std::move(source));
    if (!chosen) {
      return;
    }
    const LineArtImport& result = *chosen;
    Change(CommandStepName("importLineArt"), [&] {
      doc_.score = result.score;
      doc_.frameWaits = result.waits;
    });
    RefreshDisplay();
  });
}

}  // namespace pirukado
