/*
 * Conversion from a QImage and the file functions throw Error with a fixed message, while ToQImage
 * returns a null QImage, so callers meet both outcomes.
 */
#include "images/qt_picture_io.h"

#include "score/error.h"

// Placeholder until the picture adapter lands.
namespace pirukado {

Image ImageFromQImage(const QImage&) {
  throw Error("picture adapter not built yet");
}
QImage ToQImage(const Image&) {
  return QImage();
}
Image ReadPictureFile(const std::string&) {
  throw Error("picture adapter not built yet");
}
void WriteJpegFile(const std::string&, const Image&, int) {
  throw Error("picture adapter not built yet");
}

}  // namespace pirukado
