/*
 * Builds the errors that callers throw, each with its finished English sentence. A factory fills
 * an ErrorInfo, the constructor hands that to EnglishText, and EnglishText picks the sentence by
 * kind, turning to a helper where a kind divides further, as damaged pictures and drawings do. The
 * fields value, low and high change meaning with the kind (a byte count, a line number,
 * milliseconds), so whoever fills them and the sentence that reads them must agree. Paths enter
 * the text through QuotedName, which escapes ASCII control characters and malformed UTF-8.
 */
#include "core/common/error.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

#include "core/common/picture_limits.h"

namespace pirukado {

namespace {

std::string Quoted(const std::string& path) {
  return QuotedName(path);
}

// The length of the well-formed UTF-8 sequence of more than one byte at `at`; 0 if none.
std::size_t Utf8SequenceAt(const std::string& s, std::size_t at) {
  // Goes through uint8_t because char may be signed: a lead byte of 0xE2 would then compare as -30
  // and miss the ranges below.
  const auto byte = [&](std::size_t i) { return std::uint8_t(s[i]); };
  const std::uint8_t lead = byte(at);
  std::size_t length = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  // 0xC0 and 0xC1 could only begin overlong forms of ASCII, and 0x80 to 0xBF are continuation
  // bytes, so none of them counts as a lead.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // A second byte below 0xA0 would code a value under 0x800, which belongs in two bytes.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    // Below 0x90 the value would fit in three bytes; after 0xF4, above 0x8F, it would pass
    // U+10FFFF.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must come before the reads below: a string may end in the middle of a character.
  if (at + length > s.size()) return 0;
  // Only the second byte has a range narrowed by the lead; the later ones may be anything from
  // 0x80 to 0xBF.
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

std::string Num(std::int64_t v) {
  return std::to_string(v);
}

// Milliseconds as seconds with one decimal, such as "12.5".
std::string Seconds(std::int64_t milliseconds) {
  // Rounds to the nearest tenth before splitting, so that a carry reaches the whole seconds: 9960
  // gives 100 tenths and "10.0", 12449 gives 124 and "12.4". Meant for lengths of 0 or more.
  const std::int64_t tenths = (milliseconds + 50) / 100;
  return Num(tenths / 10) + "." + Num(tenths % 10);
}

std::string Size(const ErrorInfo& i) {
  return Num(i.width) + " x " + Num(i.height) + " pixels";
}

// ": reason." after a file operation, or "." when the system gave none.
std::string Because(int errnum) {
  // The reason starts in lower case to follow the colon: ENOENT gives ": no such file or
  // directory."
  return errnum == 0 ? "." : ": " + EnglishReason(errnum) + ".";
}

std::string Limits() {
  return "pictures may be at most " + Num(kMaxPictureSide) + " pixels on a side and " +
         Num(kMaxPicturePixels) + " pixels in all";
}

// Gives only a clause, without capital or full stop, because EnglishText sets it between "picture:
// " and ".".
std::string DamageText(const ErrorInfo& i) {
  switch (i.damage) {
    case PictureDamage::CutShort:
      return "the file is cut short";
    case PictureDamage::UnknownHeader:
      return "its header is of an unknown kind";
    case PictureDamage::NoPixels:
      return "it has no pixels";
    case PictureDamage::BadBitsPerPixel:
      return Num(i.value) + " bits per pixel is not a BMP pixel size";
    case PictureDamage::RunsEndEarly:
      return "its compressed pixel runs end before the picture is full";
    case PictureDamage::BadSegmentLength:
      return "a segment has an impossible length";
    case PictureDamage::ScanDataCutShort:
      return "its image data is cut short";
    case PictureDamage::NoFrameHeader:
      return "it has no frame header before its image data";
    case PictureDamage::SizeMismatch:
      return "its pixels do not match its header";
    case PictureDamage::DecoderFailed:
      // Without this fallback an empty detail would end the sentence in "picture: .".
      return i.detail.empty() ? std::string("the decoder refused it") : i.detail;
    case PictureDamage::TooManyScans:
      return "it has more than " + Num(kMaxJpegScans) + " scans";
    case PictureDamage::TooMuchData:
      return "it holds far more data than a picture of its size needs";
    case PictureDamage::ScansIncomplete:
      return "its scans end before the whole picture is coded";
    case PictureDamage::BadDataOffset:
      return "its pixel data is said to start inside its headers or palette";
    case PictureDamage::RunPastRow:
      return "a run of pixels goes past the end of its row";
    case PictureDamage::IndexPastPalette:
      return "a pixel uses colour " + Num(i.value) + ", past the end of its palette";
    // There is no default, so a compiler's switch warning can point out a new enumerator that has
    // no text yet. None, and a value outside the enum, get the general words below.
    case PictureDamage::None:
      break;
  }
  return "it cannot be decoded";
}

// Unlike DamageText this gives whole sentences. What value means depends on the fault: a line
// number for NotWellFormed, otherwise, where it is used, the limit that was passed.
std::string DrawingText(const ErrorInfo& i) {
  const std::string file = Quoted(i.path);
  switch (i.drawingFault) {
    case DrawingFault::NotWellFormed:
      return file + " is not a well-formed XML file" +
             (i.value > 0 ? " (line " + Num(i.value) + ")" : std::string()) +
             (i.detail.empty() ? std::string() : ": " + i.detail) + ".";
    case DrawingFault::NotSvg:
      return file + " is not an SVG drawing: its first element is not an SVG root.";
    case DrawingFault::FileTooLarge:
      return file + " is larger than the " + Num(i.value) + " bytes a drawing may have.";
    case DrawingFault::ReferenceLoop:
      return file + " refers to itself without end: the element \"" + i.detail +
             "\" is used inside itself.";
    case DrawingFault::NestsTooDeep:
      return file + " nests its references more than " + Num(i.value) + " deep.";
    case DrawingFault::TooManySegments:
      return file + " has more than " + Num(i.value) + " line and curve pieces.";
    case DrawingFault::NumberTooLarge:
      return file + " has a coordinate beyond " + Num(i.value) + " pixels, too large to draw.";
    case DrawingFault::NothingToDraw:
      return file + " holds no line or filled shape that a score can draw.";
    case DrawingFault::ScanAllLight:
      return file + " has no dark lines to trace: every pixel is lighter than the threshold.";
    case DrawingFault::ScanAllDark:
      return file + " has no light ground: every pixel is darker than the threshold.";
    case DrawingFault::None:
      break;
  }
  return file + " cannot be imported.";
}

// A clause like that of DamageText, set between a colon and a full stop. For TooShort, value is
// the size found and low the least size a score file has.
std::string ScoreDamageText(const ErrorInfo& i) {
  switch (i.scoreDamage) {
    case ScoreDamage::TooShort:
      return "it holds " + Num(i.value) + " bytes, fewer than the " + Num(i.low) +
             " of a score file";
    case ScoreDamage::WrongMagic:
      return "it does not begin with \"pirukado11\"";
    case ScoreDamage::BadPictureSize:
      return "its picture size " + Num(i.width) + " x " + Num(i.height) + " has no pixels";
    case ScoreDamage::None:
      break;
  }
  return "it is damaged";
}

// Gives the subject of the "is too large" sentence, so it starts with a capital or a quoted name.
// The clipboard and a new picture have no file, and path is ignored for them.
std::string PictureSourceText(const ErrorInfo& i) {
  switch (i.source) {
    case PictureSource::Clipboard:
      return "The picture on the clipboard";
    case PictureSource::NewPicture:
      return "The new picture";
    case PictureSource::ScoreFile:
      return "The picture of the score file " + Quoted(i.path);
    case PictureSource::File:
      break;
  }
  return Quoted(i.path);
}

// Each name is a singular subject that "must be ..." can follow. The pointers are to string
// literals, so they stay valid and nobody frees them.
const char* QuantityName(Quantity q) {
  switch (q) {
    case Quantity::IntervalCount:
      return "The interval count";
    case Quantity::ScalePercent:
      return "The scale in percent";
    case Quantity::Track:
      return "The track number";
    case Quantity::ColorSetting:
      return "The colour setting";
    case Quantity::PointCount:
      return "The number of points in one line";
    case Quantity::Coordinate:
      return "A coordinate";
    case Quantity::WebpQuality:
      return "The WebP quality";
    case Quantity::SongOffset:
      return "The song's offset in milliseconds";
    case Quantity::SongVolume:
      return "The song's volume in percent";
    case Quantity::VideoQuality:
      return "The video quality (CRF)";
    case Quantity::VideoScale:
      return "The video scale";
    case Quantity::FrameRate:
      return "The frame rate";
    case Quantity::FrameNumber:
      return "The frame number";
    case Quantity::VideoSide:
      return "The largest video side";
    case Quantity::None:
      break;
  }
  return "The value";
}

// A format other than Wmf is worded as an enhanced metafile. For PointCount only high is shown;
// otherwise both bounds are. With Wmf, value 40000 and bounds -32768 and 32767, the middle reads
// "the value 40000 lies outside its 16-bit range of -32768 to 32767".
std::string MetafileText(const ErrorInfo& i) {
  const bool wmf = i.format == FileFormat::Wmf;
  std::string head = wmf ? "The picture does not fit a Windows metafile (.wmf): "
                         : "The picture does not fit an enhanced metafile (.emf): ";
  std::string what = i.quantity == Quantity::PointCount
                         ? "a line has " + Num(i.value) + " points, more than " + Num(i.high)
                         : "the value " + Num(i.value) + " lies outside its " +
                               (wmf ? "16" : "32") + "-bit range of " + Num(i.low) + " to " +
                               Num(i.high);
  // Only the 16-bit format gets the advice to change, since the enhanced one has the wider range.
  return head + what + (wmf ? ". Save it as an enhanced metafile (.emf) instead." : ".");
}

}  // namespace

// The last word stands in where a name would go, as in "cannot be written as a picture file". The
// pointers are to literals.
const char* FormatName(FileFormat format) {
  switch (format) {
    case FileFormat::Bmp:
      return "BMP";
    case FileFormat::Jpeg:
      return "JPEG";
    case FileFormat::Png:
      return "PNG";
    case FileFormat::Gif:
      return "GIF";
    case FileFormat::Emf:
      return "EMF";
    case FileFormat::Wmf:
      return "WMF";
    case FileFormat::Webp:
      return "WebP";
    case FileFormat::Svg:
      return "SVG";
    case FileFormat::Tiff:
      return "TIFF";
    case FileFormat::Mp4:
      return "MP4";
    case FileFormat::Webm:
      return "WebM";
    case FileFormat::Matroska:
      return "Matroska";
    case FileFormat::Html:
      return "HTML";
    case FileFormat::None:
      break;
  }
  return "picture";
}

std::string EnglishReason(int errnum) {
  // The untranslated text: the batch tool runs under the user's locale, but its sentences
  // are English throughout.
  const char* text = ::strerrordesc_np(errnum);
  // glibc returns null for a number it does not know, and a std::string must not be built from
  // null; the number itself is shown then.
  std::string reason = text != nullptr ? text : "error " + std::to_string(errnum);
  // The first letter is lowered only when a small letter follows, so "Input/output error" becomes
  // "input/output error" but a text opening with an abbreviation keeps its capitals. The casts are
  // needed because isupper and its kin are undefined for negative values.
  if (reason.size() >= 2 && std::isupper(static_cast<unsigned char>(reason[0])) &&
      std::islower(static_cast<unsigned char>(reason[1]))) {
    reason[0] = char(std::tolower(static_cast<unsigned char>(reason[0])));
  }
  return reason;
}

// Wraps the name in quotes and escapes what would break the line or blur where the name ends;
// well-formed UTF-8 is copied as it is. Since backslashes are doubled, a real newline (\n) and a
// name that holds a backslash and an n (\\n) stay distinct.
std::string QuotedName(const std::string& name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (std::size_t i = 0; i < name.size();) {
    const std::uint8_t c = std::uint8_t(name[i]);
    // When no well-formed sequence starts here, control falls through and just this one byte is
    // escaped. The next byte is then tried afresh, so a stray 0xE9 before ".bmp" gives "\xE9.bmp".
    if (c >= 0x80) {
      if (const std::size_t n = Utf8SequenceAt(name, i)) {
        out.append(name, i, n);
        i += n;
        continue;
      }
    }
    // c already holds the byte, so i can move on before the branches; each pass advances by at
    // least one.
    ++i;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F || c >= 0x80) {
      // Bytes from 0x80 up arrive here only if they were malformed. Two hex digits are written
      // even for small values: 0x07 becomes \x07.
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += char(c);
    }
  }
  out += '"';
  return out;
}

// Reads only the fields that belong to the kind and ignores the rest.
std::string EnglishText(const ErrorInfo& i) {
  // An empty path gives a bare pair of quotes, so a sentence that may lack a path has to test for
  // it, as BadScoreFile does.
  const std::string file = Quoted(i.path);
  switch (i.kind) {
    case ErrorKind::NoFileName:
      return "No file name was given.";
    case ErrorKind::CannotOpen:
      return "Cannot open " + file + Because(i.errnum);
    case ErrorKind::CannotRead:
      return "Cannot read " + file + Because(i.errnum);
    case ErrorKind::CannotWrite:
      return "Cannot write " + file + Because(i.errnum);
    case ErrorKind::CannotCreateFolder:
      return "Cannot create the folder " + file + Because(i.errnum);
    case ErrorKind::IsFolder:
      return "Cannot open " + file + ": it is a folder, not a file.";
    case ErrorKind::NotRegularFile:
      return "Cannot use " + file + ": it is not a regular file (a pipe, device or socket).";
    case ErrorKind::SameFileAsInput:
      return "Will not write " + file + ": it is the input file " + Quoted(i.detail) +
             ", which would be lost.";
    case ErrorKind::Interrupted:
      return "Writing " + file + " was interrupted; nothing was written.";
    case ErrorKind::NotAPicture:
      return file + " is neither a BMP nor a JPEG picture.";
    case ErrorKind::UnknownPicture:
      return file + " is not a picture in any format this program reads.";
    case ErrorKind::DamagedPicture:
      // A format without a name of its own is "a damaged picture", not "picture picture".
      return file + " is a damaged " +
             (i.format == FileFormat::None ? std::string()
                                           : std::string(FormatName(i.format)) + " ") +
             "picture: " + DamageText(i) + ".";
    case ErrorKind::PictureTooLarge:
      return PictureSourceText(i) + " is " + Size(i) + "; " + Limits() + ".";
    case ErrorKind::NoPictureReader:
      return "Cannot read " + file + ": this build has no " + FormatName(i.format) + " reader.";
    case ErrorKind::CannotEncodePicture:
      // The detail is a clause without its own full stop, which is added here.
      return std::string("Cannot make the ") + FormatName(i.format) + " picture" +
             (i.detail.empty() ? "." : ": " + i.detail + ".");
    case ErrorKind::EmptyPicture:
      return std::string("A picture without pixels cannot be written as a ") +
             FormatName(i.format) + " file.";
    case ErrorKind::TooLargeForFormat:
      return "The picture is " + Size(i) + ", too large for a " + FormatName(i.format) + " file.";
    case ErrorKind::NoClipboard:
      return "The clipboard needs the program's window system.";
    case ErrorKind::OutOfMemory:
      return "Not enough memory for a picture of " + Size(i) + ".";
    case ErrorKind::BadScoreFile:
      return (i.path.empty() ? std::string("The data") : file) +
             " is not a pirukado score file: " + ScoreDamageText(i) + ".";
    case ErrorKind::ValueOutOfRange:
      // The largest int64 as high means that there is no upper bound, and the sentence then leaves
      // it out: a Track of 0 with low 1 reads "The track number must be at least 1, not 0."
      if (i.high == std::numeric_limits<std::int64_t>::max()) {
        return std::string(QuantityName(i.quantity)) + " must be at least " + Num(i.low) +
               ", not " + Num(i.value) + ".";
      }
      return std::string(QuantityName(i.quantity)) + " must be from " + Num(i.low) + " to " +
             Num(i.high) + ", not " + Num(i.value) + ".";
    case ErrorKind::ScaledPictureTooLarge:
      // Here value is the percentage, and width and height are the size that scaling would have
      // given.
      return "Scaling by " + Num(i.value) + " percent would make the picture " + Size(i) + "; " +
             Limits() + ".";
    case ErrorKind::MetafileValueOutOfRange:
      return MetafileText(i);
    case ErrorKind::NotAudio:
      return file + " is not a sound file this program can play.";
    case ErrorKind::SongCutShort:
      // value is what plays and high what the file declares, both in milliseconds: 61200 and
      // 180000 read "only 61.2 of its 180.0 seconds".
      return file + " is cut short: only " + Seconds(i.value) + " of its " + Seconds(i.high) +
             " seconds are there.";
    case ErrorKind::SongWithoutSamples:
      return file + " is a sound file without any sound in it.";
    case ErrorKind::EmptySong:
      return file + " is empty: a song file must hold a sound.";
    case ErrorKind::SongTooLarge:
      // Here the same two fields count bytes, not milliseconds.
      return file + " holds " + Num(i.value) + " bytes; a song file may hold at most " +
             Num(i.high) + " bytes.";
    case ErrorKind::MissingVideoCodec:
      return "The installed FFmpeg libraries have no " + i.detail +
             " encoder; choose another video format.";
    case ErrorKind::TooLargeForVideoCodec:
      return "The picture is " + Size(i) + ", too large for " + i.detail +
             " video; make it smaller with a largest size.";
    case ErrorKind::BadDrawing:
      return DrawingText(i);
    case ErrorKind::Internal:
      break;
  }
  // An internal error shows its detail unchanged, so the detail must be a complete sentence.
  return i.detail;
}

// The base class is initialised before info_, so EnglishText sees the fields before they are moved
// away. The text is therefore fixed at construction.
Error::Error(ErrorInfo info) : std::runtime_error(EnglishText(info)), info_(std::move(info)) {}

// Like the other factories it returns the error and leaves the throw to the caller. It does not
// read errno itself: the caller passes the value, or 0 for a sentence without a reason.
Error Error::File(ErrorKind kind, const std::string& path, int errnum) {
  ErrorInfo i;
  i.kind = kind;
  i.path = path;
  i.errnum = errnum;
  return Error(std::move(i));
}

// The text uses value only for BadBitsPerPixel and IndexPastPalette, and detail only for
// DecoderFailed.
Error Error::Damaged(const std::string& path, FileFormat format, PictureDamage damage,
                     std::int64_t value, const std::string& detail) {
  ErrorInfo i;
  i.kind = ErrorKind::DamagedPicture;
  i.path = path;
  i.format = format;
  i.damage = damage;
  i.value = value;
  i.detail = detail;
  return Error(std::move(i));
}

// The path shows only for the sources File and ScoreFile.
Error Error::TooLarge(PictureSource source, const std::string& path, std::int64_t width,
                      std::int64_t height) {
  ErrorInfo i;
  i.kind = ErrorKind::PictureTooLarge;
  i.source = source;
  i.path = path;
  i.width = width;
  i.height = height;
  return Error(std::move(i));
}

// Both bounds are themselves allowed values, as the wording "from low to high" says.
Error Error::OutOfRange(Quantity quantity, std::int64_t value, std::int64_t low,
                        std::int64_t high) {
  ErrorInfo i;
  i.kind = ErrorKind::ValueOutOfRange;
  i.quantity = quantity;
  i.value = value;
  i.low = low;
  i.high = high;
  return Error(std::move(i));
}

Error Error::EmptyPicture(FileFormat format) {
  ErrorInfo i;
  i.kind = ErrorKind::EmptyPicture;
  i.format = format;
  return Error(std::move(i));
}

Error Error::TooLargeFor(FileFormat format, std::int64_t width, std::int64_t height) {
  ErrorInfo i;
  i.kind = ErrorKind::TooLargeForFormat;
  i.format = format;
  i.width = width;
  i.height = height;
  return Error(std::move(i));
}

Error Error::Internal(const std::string& detail) {
  ErrorInfo i;
  i.kind = ErrorKind::Internal;
  i.detail = detail;
  return Error(std::move(i));
}

Error Error::Encoding(FileFormat format, const std::string& detail) {
  ErrorInfo i;
  i.kind = ErrorKind::CannotEncodePicture;
  i.format = format;
  i.detail = detail;
  return Error(std::move(i));
}

// The times land in value and high, where the SongCutShort sentence looks for them; NotAudio and
// SongWithoutSamples do not show them.
Error Error::Song(ErrorKind kind, const std::string& path, std::int64_t playsMs,
                  std::int64_t declaredMs) {
  ErrorInfo i;
  i.kind = kind;
  i.path = path;
  i.value = playsMs;
  i.high = declaredMs;
  return Error(std::move(i));
}

// Which of value and detail shows depends on the fault; ReferenceLoop, for one, needs the
// element's name in detail.
Error Error::Drawing(const std::string& path, DrawingFault fault, std::int64_t value,
                     const std::string& detail) {
  ErrorInfo i;
  i.kind = ErrorKind::BadDrawing;
  i.path = path;
  i.drawingFault = fault;
  i.value = value;
  i.detail = detail;
  return Error(std::move(i));
}

// Raises sides below 1 to 1 for the test only, so a missing side is not itself the reason for a
// "too large" error while the other side still counts: 0 x 50000 is tested as 1 x 50000. Passing
// this check therefore does not mean that the picture has pixels.
void CheckPictureSize(PictureSource source, const std::string& path, std::int64_t width,
                      std::int64_t height) {
  if (!PictureSizeAllowed(std::max<std::int64_t>(width, 1), std::max<std::int64_t>(height, 1))) {
    // Reports the sizes as they were given, not the raised ones.
    throw Error::TooLarge(source, path, width, height);
  }
}

}  // namespace pirukado
