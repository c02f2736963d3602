#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace pirukado {

// What went wrong. The core says which kind and with which data; the interface words it in
// its own language, and what() gives a whole English sentence for the batch tool.
enum class ErrorKind {
  NoFileName,               // an empty file name
  CannotOpen,               // path, errnum
  CannotRead,               // path, errnum (0 when the system gave no reason)
  CannotWrite,              // path, errnum
  CannotCreateFolder,       // path, errnum
  IsFolder,                 // path: a folder where a file was expected
  NotRegularFile,           // path: a FIFO, a device or a socket
  SameFileAsInput,          // path: the output is the very file an input comes from
  Interrupted,              // path: a signal stopped the write; nothing was written
  NotAPicture,              // path: neither a BMP nor a JPEG picture
  UnknownPicture,           // path: a picture of no format this build can read
  DamagedPicture,           // path, format, damage
  PictureTooLarge,          // source, path, width, height
  NoPictureReader,          // path, format: this build cannot read the format
  CannotEncodePicture,      // format, detail
  EmptyPicture,             // format: a picture without pixels cannot be written
  TooLargeForFormat,        // format, width, height
  NoClipboard,              // the clipboard needs the window system
  OutOfMemory,              // width, height of the picture that did not fit
  BadScoreFile,             // path, scoreDamage
  ValueOutOfRange,          // quantity, value, low, high
  ScaledPictureTooLarge,    // value (percent), width, height
  MetafileValueOutOfRange,  // format, value, low, high: a coordinate or count the format cannot
                            // hold
  Internal,                 // detail: a broken promise inside the program, never a user's doing
  NotAudio,                 // path: no sound this program can decode
  SongCutShort,             // path, value: milliseconds that play, high: milliseconds declared
  SongWithoutSamples,       // path: a sound file that holds no samples
  EmptySong,                // path: a song file without a byte
  SongTooLarge,             // path, value (its size), high (the most a song may have)
  MissingVideoCodec,        // detail: the encoder the installed FFmpeg libraries lack
  TooLargeForVideoCodec,    // detail (the codec), width, height: beyond the codec's largest level
  BadDrawing,               // path, drawingFault, value, detail: a drawing to import that cannot
                            // become a score
};

// File formats named by errors.
enum class FileFormat {
  None,
  Bmp,
  Jpeg,
  Png,
  Gif,
  Emf,
  Wmf,
  Webp,
  Svg,
  Tiff,
  Mp4,
  Webm,
  Matroska,
  Html
};

// Why a picture file is damaged.
enum class PictureDamage {
  None,
  CutShort,          // the file ends before the data its headers promise
  UnknownHeader,     // a header of a kind no reader knows
  NoPixels,          // a width or height of 0
  BadBitsPerPixel,   // value: the bits per pixel
  RunsEndEarly,      // compressed runs end before the picture is full
  BadSegmentLength,  // a JPEG segment with an impossible length
  ScanDataCutShort,  // the JPEG decoder ran out of scan data
  NoFrameHeader,     // a JPEG without a frame header, or scan data before it
  SizeMismatch,      // the decoded pixels do not match the header
  DecoderFailed,     // detail: the decoder's own complaint
  TooManyScans,      // value: the scans counted when the JPEG was refused
  TooMuchData,       // the file holds far more data than a picture of its size needs
  ScansIncomplete,   // the JPEG's scans end before every part of the picture is coded
  BadDataOffset,     // value: a BMP pixel-data offset inside its headers or palette
  RunPastRow,        // a BMP run or move goes past the end of its row or the picture
  IndexPastPalette,  // value: a BMP pixel's palette index past the palette's end
};

// Where a picture came from.
enum class PictureSource { File, Clipboard, NewPicture, ScoreFile };

// Why a file is not a score file.
// BadPictureSize: a stored width or height below 1 (a size over the limits is
// PictureTooLarge, as for any picture).
enum class ScoreDamage { None, TooShort, WrongMagic, BadPictureSize };

// Why a drawing (an SVG file or a scan) cannot be imported.
enum class DrawingFault {
  None,
  NotWellFormed,    // detail: the XML parser's words, value: the line
  NotSvg,           // the first element is not an SVG root
  FileTooLarge,     // value: the limit in bytes
  ReferenceLoop,    // detail: the id of the element that refers back to itself
  NestsTooDeep,     // value: the limit of nested references
  TooManySegments,  // value: the limit
  NumberTooLarge,   // value: the largest coordinate allowed
  NothingToDraw,    // the drawing holds no line or fill a score can show
  ScanAllLight,     // no pixel is darker than the threshold
  ScanAllDark,      // every pixel is darker than the threshold
};

// Values an error can name.
enum class Quantity {
  None,
  IntervalCount,  // the interval adjustment's count
  ScalePercent,   // the scale of the points
  Track,          // a track number
  ColorSetting,   // the GIF colour reduction item
  PointCount,     // points in one metafile line
  Coordinate,     // one coordinate of a metafile
  WebpQuality,    // the quality of a lossy WebP
  SongOffset,     // where frame 0 starts in the song, in milliseconds
  SongVolume,     // the song's volume in percent
  VideoQuality,   // the constant rate factor of a video
  VideoScale,     // the whole-number enlargement of a video's picture
  FrameRate,      // a video's frames per second
  FrameNumber,    // a frame of a chosen range of frames
  VideoSide,      // the largest width or height of a video
};

struct ErrorInfo {
  ErrorKind kind = ErrorKind::Internal;
  std::string path;
  int errnum = 0;
  FileFormat format = FileFormat::None;
  PictureDamage damage = PictureDamage::None;
  PictureSource source = PictureSource::File;
  ScoreDamage scoreDamage = ScoreDamage::None;
  Quantity quantity = Quantity::None;
  std::int64_t value = 0;
  std::int64_t low = 0;
  std::int64_t high = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::string detail;
  DrawingFault drawingFault = DrawingFault::None;
};

class Error : public std::runtime_error {
 public:
  explicit Error(ErrorInfo info);

  ErrorKind Kind() const { return info_.kind; }
  const ErrorInfo& Info() const { return info_; }

  // The usual shapes, so that a throw site reads as one line.
  static Error File(ErrorKind kind, const std::string& path, int errnum = 0);
  static Error Damaged(const std::string& path, FileFormat format, PictureDamage damage,
                       std::int64_t value = 0, const std::string& detail = {});
  static Error TooLarge(PictureSource source, const std::string& path, std::int64_t width,
                        std::int64_t height);
  static Error OutOfRange(Quantity quantity, std::int64_t value, std::int64_t low,
                          std::int64_t high);
  static Error EmptyPicture(FileFormat format);
  static Error TooLargeFor(FileFormat format, std::int64_t width, std::int64_t height);
  static Error Internal(const std::string& detail);
  // An encoder of ours or of a library failed; detail says how, in English.
  static Error Encoding(FileFormat format, const std::string& detail);
  // A song file that cannot be played; for SongCutShort, how much plays of how much.
  static Error Song(ErrorKind kind, const std::string& path, std::int64_t playsMs = 0,
                    std::int64_t declaredMs = 0);
  static Error Drawing(const std::string& path, DrawingFault fault, std::int64_t value = 0,
                       const std::string& detail = {});

 private:
  ErrorInfo info_;
};

// A file name as messages show it: in double quotes, with control bytes, bytes that are
// not UTF-8 text, quotes and backslashes escaped (\n, \t, \xFF, \", \\), so that any name
// sits on one line and can be read back exactly.
std::string QuotedName(const std::string& name);

// The whole English sentence for the error, as what() gives it.
std::string EnglishText(const ErrorInfo& info);
// The system's English reason for an errno value, lower-cased to sit inside a sentence.
std::string EnglishReason(int errnum);
// "BMP", "JPEG", ...
const char* FormatName(FileFormat format);

}  // namespace pirukado
