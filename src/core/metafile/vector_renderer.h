#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/metafile/metafile_writer.h"
#include "core/score/document.h"
#include "core/score/score.h"

namespace pirukado {

// 10 when the lower-cased name holds ".wmf" anywhere, else 1 (also for the clipboard's
// empty name): every coordinate, pen width and dot radius is multiplied by it.
int MetafileScale(std::string_view fileName);

enum class MetafileFormat { Enhanced, PlaceableWmf };
// The placeable Windows metafile when the file's last extension is ".wmf" in any letter
// case, the enhanced metafile for anything else ("x.wmf.emf" is enhanced).
MetafileFormat MetafileFormatOf(std::string_view fileName);

// The unfinished stroke of one track while DrawScoreVector runs: a Pen polyline or a Bezier
// chain (at most one of the counts is non-zero), with the pen of its last cell. Points are
// already scaled.
struct PendingStroke {
  std::vector<Point> points;
  std::int32_t lineCount = 0;
  std::int32_t curveCount = 0;
  Color penColor = 0;
  std::uint8_t penSize = 0;
};

// The colour a flood fill at cell (track, frame) finds at the picture point (unscaled), or
// nullopt when the point lies outside the picture (the fill is then left out).
using SurfaceColorAt = std::function<std::optional<Color>(int track, int frame, Point point)>;

// Draws frames 0..499 of all five tracks onto the canvas, frame by frame, every continuous
// stroke as one polyline or one Bézier chain, every coordinate and width times `scale`.
// Fill cells are drawn only with `floodFills`, reading their surface colour through
// `surfaceAt`. Throws Error when a scaled coordinate leaves the 32-bit range.
void DrawScoreVector(const Score& score, MetafileCanvas& canvas, bool floodFills, int scale,
                     const SurfaceColorAt& surfaceAt);

struct MetafileOptions {
  bool floodFills = false;              // "塗りつぶしも行う"
  std::optional<Color> backgroundFill;  // "背景を塗りつぶす" with the swatch colour
};

// The recorded picture of the whole score: the background's size times the scale, first
// the background rectangle (when asked for), then DrawScoreVector. Flood fills read their
// surface colour from a raster rendering of the same cells over a page of the background
// fill colour (white without it), since a metafile has no pixels of its own to read.
MetaPicture BuildMetafilePicture(const Document& doc, int scale, const MetafileOptions& options);
// The same for a score and a picture size alone, so that no picture needs to be made.
MetaPicture BuildMetafilePicture(const Score& score, int width, int height, int scale,
                                 const MetafileOptions& options);

// Writes the score as a metafile to the file, whole or not at all: scale and format by the
// name as above. Throws Error (nothing written) on an empty name, a picture that does not fit
// the format, or a failed write.
void ExportMetafile(const Document& doc, const std::string& fileName,
                    const MetafileOptions& options);
void ExportMetafile(const Score& score, int width, int height, const std::string& fileName,
                    const MetafileOptions& options);

// What the clipboard copy carries: the enhanced metafile at scale 1 and the same drawing as
// SVG for programs that paste no metafiles.
struct MetafileClipboardData {
  std::vector<std::uint8_t> emf;
  std::string svg;
};
MetafileClipboardData ExportMetafileForClipboard(const Document& doc,
                                                 const MetafileOptions& options);

}  // namespace pirukado
