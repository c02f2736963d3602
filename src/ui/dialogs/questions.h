#pragma once

#include <cstdint>

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/lineart/line_art.h"
#include "core/lineart/line_art_score.h"
#include "core/picture/image.h"
#include "core/score/score.h"
#include "core/video/video_export.h"
#include "ui/error_text.h"

class QWidget;

namespace pirukado {

// A drawing to bring in as line art: an SVG read, or a picture to trace (exactly one), by
// its file's name, and the background it will be drawn over.
struct LineArtSource {
  QString name;
  std::optional<LineArt> drawing;
  std::optional<Image> scan;
  Image background;
};

// One file type offered by a file dialog: its name and its patterns, e.g. {"BMP", "*.bmp"}.
struct FileType {
  QString name;
  QString patterns;
};

struct SaveFileRequest {
  QString title;
  std::vector<FileType> types;
  int preselectedType = 0;
  QString defaultSuffix;  // without the dot
  QString directory;
  QString fileName;
  // A choice shown below the file types, such as which picture a still holds: its label,
  // its items (none: no choice) and the item chosen at first. It can be changed only while
  // one of choiceTypes (indices into types) is the chosen type.
  QString choiceLabel;
  QStringList choices;
  int preselectedChoice = 0;
  std::vector<int> choiceTypes;
};

struct SaveFileAnswer {
  QString path;
  int typeIndex = 0;  // index into SaveFileRequest::types
  int choice = 0;     // index into SaveFileRequest::choices
};

struct OpenFileRequest {
  QString title;
  std::vector<FileType> types;
  QString defaultSuffix;
  QString directory;
};

// The uses of the small size-and-colour dialog: a new background, the laser origin and
// colour, and the percentage for scaling points.
enum class SizeAndColorUse { NewBackground, LaserSettings, PointScaling };

struct SizeAndColorValues {
  int x = 200;  // width, or the laser origin's x
  int y = 200;  // height, or the laser origin's y
  int percent = 100;
  // The swatch colour. The dialog keeps it from one use to the next; a request with no
  // colour leaves it as it is.
  std::optional<Color> swatch;
};

// The answers to "save the changes first?".
enum class SaveChoice { Save, Discard, Cancel };

// The song's settings the song dialog asks for.
struct SongSettingsValues {
  std::int64_t offsetMs = 0;  // where frame 0 starts in the song
  int volumePercent = 100;
};

// The beat the waits are set to: its tempo, where its first beat falls in the song, and how
// many beats each frame lasts (0.5 for every half beat).
struct BeatValues {
  double beatsPerMinute = 120;
  std::int64_t firstBeatMs = 0;
  double beatsPerFrame = 1;
};

// Every modal question the main window asks goes through here, so that tests can answer
// with a script instead of a dialog that blocks.
class Questions {
 public:
  virtual ~Questions() = default;

  // The colour dialog; with no preset it opens at the colour it showed last. nullopt when
  // the user cancels.
  virtual std::optional<Color> ChooseColor(QWidget* parent, std::optional<Color> preset) = 0;
  // A plain message with an OK button.
  virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
  // A failure's message: a warning for something refused, an error for a failure.
  virtual void ShowError(QWidget* parent, const QString& text, FailureWeight weight) = 0;
  // Yes/No; false for No and for closing the box.
  virtual bool Confirm(QWidget* parent, const QString& text) = 0;
  // Save, don't save or cancel; closing the box cancels.
  virtual SaveChoice AskSaveChanges(QWidget* parent, const QString& text) = 0;
  virtual std::optional<SaveFileAnswer> AskSaveFile(QWidget* parent,
                                                    const SaveFileRequest& request) = 0;
  virtual std::optional<QString> AskOpenFile(QWidget* parent, const OpenFileRequest& request) = 0;
  // The size-and-colour dialog; nullopt when cancelled.
  virtual std::optional<SizeAndColorValues> AskSizeAndColor(QWidget* parent, SizeAndColorUse use,
                                                            const SizeAndColorValues& preset) = 0;
  // The swatch colour the dialog holds now (white until a use changes it).
  virtual Color SizeAndColorSwatch() const = 0;
  // The song's offset and volume; nullopt when cancelled.
  virtual std::optional<SongSettingsValues> AskSongSettings(QWidget* parent,
                                                            const SongSettingsValues& preset) = 0;
  // The beat to set the waits of frames to; nullopt when cancelled.
  virtual std::optional<BeatValues> AskBeat(QWidget* parent, const BeatValues& preset) = 0;
  // The choices of a video export; nullopt when cancelled. Unless asked with a dialog, the
  // preset is taken as it is.
  virtual std::optional<VideoOptions> AskVideoOptions(QWidget*, const VideoOptions& preset) {
    return preset;
  }
  // The options of a line art import, with a preview; the import they make, or nullopt when
  // cancelled.
  virtual std::optional<LineArtImport> AskLineArtImport(QWidget* parent, LineArtSource source) = 0;
};

}  // namespace pirukado
