#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/common/error.h"
#include "core/common/picture_limits.h"
#include "core/io/score_extension.h"
#include "core/score/document.h"

namespace pirukado {

// Score file layout: "pirukado11", five track blocks of 17500 bytes (Points, Used,
// PenColors, BrushColors, PenSizes, Modes, Rects), the frame waits, then the picture's
// width and height. All integers little-endian.
constexpr std::size_t kScoreFileSize = 89518;
constexpr std::size_t kScoreSignatureSize = 10;
constexpr std::size_t kTrackBlockSize = 17500;
constexpr std::size_t kWaitsOffset = 87510;
constexpr std::size_t kSizeOffset = 89510;

// A score file that is too short, has the wrong magic or an impossible picture size.
class BadScoreFile : public Error {
 public:
  // size: the bytes the file holds; width, height: the size it stores.
  BadScoreFile(const std::string& path, ScoreDamage damage, std::size_t size = 0,
               std::int64_t width = 0, std::int64_t height = 0);
};

struct ScoreFileContent {
  Score score{};
  FrameWaits frameWaits{};
  std::int32_t width = 0;
  std::int32_t height = 0;
};

std::vector<std::uint8_t> EncodeScoreFile(const Score& score, const FrameWaits& waits,
                                          std::int32_t width, std::int32_t height);
// Whether the bytes begin with the 10-byte signature every score file starts with.
bool StartsWithScoreSignature(std::span<const std::uint8_t> bytes);
// Throws BadScoreFile, or Error (PictureTooLarge) for a stored size over the picture
// budget; bytes past the fixed size are ignored. `path` is the name the errors give.
ScoreFileContent DecodeScoreFile(const std::vector<std::uint8_t>& bytes,
                                 const std::string& path = {});
// Reads the fixed length of a score file (never more) and decodes it. No pixel is made.
ScoreFileContent ReadScoreFile(const std::string& path);

// A score file with what its block holds, and what had to be left out of it.
struct LoadedScoreFile {
  ScoreFileContent plain;
  ScoreExtras extras;
  ScoreFileNote note;
};

// Reads the whole score file: the plain score (throwing as ReadScoreFile does) and then its
// block, which never throws for damage but names what it left out. A song is read once,
// straight into the bytes the document will hold.
LoadedScoreFile ReadScoreFileWithExtras(const std::string& path);
// The same, for a file that may take a while to read (one with a long song): progress gets
// the fraction read, 0 to 1, after each few megabytes; when it returns false, reading stops
// and nothing comes back.
std::optional<LoadedScoreFile> ReadScoreFileUnlessStopped(
    const std::string& path, const std::function<bool(double)>& progress);
LoadedScoreFile DecodeScoreFileWithExtras(const std::vector<std::uint8_t>& bytes,
                                          const std::string& path = {});

// What a save writes: everything the document holds, or the plain score alone, byte for
// byte as older versions write it and read it.
enum class ScoreSaveContent { Everything, PlainScore };

// Writes the document's score, waits and picture size, then (with Everything) the block of
// its background, pen picture, mask and song; whole or not at all.
void SaveScoreFile(const std::string& path, const Document& doc,
                   ScoreSaveContent content = ScoreSaveContent::Everything);
// Writes a score read from a file back with its block, as the batch tool's edits do: the
// block holds the extras given (none: a plain score).
void SaveScoreFile(const std::string& path, const ScoreFileContent& plain,
                   const ScoreExtras& extras);
// Puts a read file into the document: the score, the waits, the stored background (or a
// white one of the stored size) and the song (or none). A stored pen picture or mask
// replaces the document's; without one the document's stays, as with a plain score.
void PutLoadedScore(LoadedScoreFile loaded, Document& doc);
// Reads and puts the file. On any failure the document is unchanged; parts of the block
// that could not be read are returned as a note while the rest loads.
ScoreFileNote LoadScoreFile(const std::string& path, Document& doc);

}  // namespace pirukado
