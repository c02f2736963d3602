#pragma once

#include <QImage>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/picture/image.h"

namespace pirukado {

// Image <-> QImage. QImage comes back as Format_RGB32.
Image ImageFromQImage(const QImage& image);
QImage ToQImage(const Image& image);

// Reads a BMP (1, 4, 8, 16, 24, 32 bits, top-down or bottom-up) or JPEG picture, the
// reader chosen by the file's content, never by its name. Only what the format needs is
// read, and the size is checked against the picture limits before any pixel is made.
// Throws Error naming the file when it is not a regular file, is neither format, is
// damaged (cut short, runs or scan data ending early), or is too large.
Image ReadPictureFile(const std::string& path);
// Reads a picture of any format Qt can read: BMP and JPEG as above, any other format (PNG,
// GIF's first frame, WebP, TIFF, ...) by Qt's reader, chosen by content. The size is checked
// against the picture limits before any pixel is made. Throws Error naming the file when it
// cannot be read, is no picture Qt knows (UnknownPicture), fails to decode or is too large.
Image ReadAnyPictureFile(const std::string& path);
// The name patterns of every picture format ReadAnyPictureFile reads, e.g. "*.png".
QStringList AnyPicturePatterns();
// The same for bytes already in memory; `name` is the file name the messages give.
Image DecodePicture(std::span<const std::uint8_t> bytes, const std::string& name);

// A baseline JPEG at the given quality, written whole or not at all.
void WriteJpegFile(const std::string& path, const Image& image, int quality = 90);
std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality = 90);

// Keeps the picture decoders' notes (Qt's image-io categories, libpng's and libtiff's
// messages) off the terminal for the rest of the process; other messages go on to the
// handler installed before. The readers above turn the notes that mean damage into their
// errors, so nothing is lost.
void QuietPictureMessages();

// The system clipboard's picture, or nothing when it holds none. Needs a QGuiApplication;
// throws Error (PictureTooLarge) for a picture over the picture limits.
std::optional<Image> ReadClipboardPicture();
// Puts the picture on the system clipboard. Needs a QGuiApplication.
void WriteClipboardPicture(const Image& image);

}  // namespace pirukado
