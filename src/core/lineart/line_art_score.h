#pragma once

#include <string>
#include <vector>

#include "core/lineart/line_art.h"
#include "core/score/score.h"

namespace pirukado {

// How a drawing becomes a score.
struct LineArtImportOptions {
  // How many tracks draw at once: 1 draws every line in order on track 0; up to 5 pens
  // draw the next lines in parallel, each on its own track.
  int pens = 1;
  // Draw every outline first, then every fill; otherwise each shape is filled right after
  // its outline.
  bool outlinesFirst = false;
  // How far a simplified line may stray from the drawing, in picture pixels, to begin
  // with; it widens until the drawing fits the score.
  double tolerance = 0.5;
  // The waits add up to this many seconds; 0 paces the drawing by secondsPer100Pixels.
  double totalSeconds = 0;
  double secondsPer100Pixels = 0.5;
};

struct LineArtImportSummary {
  int shapes = 0;         // shapes in the drawing
  int shapesDropped = 0;  // shapes left out because the score was full
  int cellsUsed = 0;      // used cells of the score
  int framesUsed = 0;     // frames from 0 to the last used one
  double tolerance = 0;   // the tolerance the drawing fitted at
  bool toleranceWidened = false;
  bool keptCoordinates = false;  // the picture has the drawing's size: no scaling
  double scale = 1;              // picture pixels per drawing pixel
  int seconds100 = 0;            // the waits' sum, in hundredths of a second
  std::vector<LineArt::Skipped> skipped;
};

struct LineArtImport {
  Score score{};
  FrameWaits waits{};
  LineArtImportSummary summary;
};

// Turns the drawing into cells over a picture of the given size. Lines become runs of pen
// cells, so that the pen picture follows their tip; axis-aligned rectangles and ellipses
// become single cells of their own modes; a filled shape gets a polygon fill after its
// closed outline, or flood-fill seeds inside it when it has holes. Lines are simplified to
// the tolerance, which widens until the drawing fits 5 tracks x 500 frames; whatever still
// does not fit is left out and counted. The waits follow the options.
LineArtImport ScoreFromLineArt(const LineArt& art, int pictureWidth, int pictureHeight,
                               const LineArtImportOptions& options);

// The summary in one English paragraph, as the batch tool prints it.
std::string EnglishSummary(const LineArtImportSummary& summary);

}  // namespace pirukado
