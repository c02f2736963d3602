#include "qt/picture_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QSize>
#include <filesystem>
#include <fstream>

#include "core/common/error.h"
#include "core/common/picture_limits.h"
#include "core/io/atomic_file.h"
#include "core/io/bmp.h"
#include "support/gif_decode_util.h"
#include "support/picture_rows.h"

namespace pirukado {
namespace {

using testing::PictureFromRows;
using testing::TempDir;
using Bytes = std::vector<std::uint8_t>;

// The JPEG plug-in and the clipboard need an application object.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "qt_picture_io_test";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QGuiApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QGuiApplication> app_;
};
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v);
  Put16(b, v >> 16);
}
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

enum class Layout { BottomUp, TopDown };

struct BmpKind {
  const char* name;
  int bits;
  Layout layout = Layout::BottomUp;
  std::uint32_t compression = 0;  // BI_RGB; 1 = BI_RLE8, 3 = BI_BITFIELDS
  bool os2 = false;               // 12-byte core header, 3-byte palette entries
};

// A BMP file built byte by byte from the Windows BMP documentation: file header, info
// header, palette (or the three colour masks), then the rows padded to 4 bytes.
Bytes MakeBmp(const Image& picture, const BmpKind& kind, const std::vector<Color>& palette) {
  const int w = picture.Width();
  const int h = picture.Height();
  auto indexOf = [&](Color c) {
    for (std::size_t i = 0; i < palette.size(); ++i) {
      if (palette[i] == c) return std::uint8_t(i);
    }
    ADD_FAILURE() << "colour missing from the palette";
    return std::uint8_t(0);
  };
  Bytes pixels;
  auto rowOrder = [&](int i) { return kind.layout == Layout::TopDown ? i : h - 1 - i; };
  if (kind.compression == 1) {
    // RLE8: one run per pixel, end of line after each row, end of bitmap at the end.
    for (int i = 0; i < h; ++i) {
      const int y = rowOrder(i);
      for (int x = 0; x < w; ++x) {
        pixels.push_back(1);
        pixels.push_back(indexOf(picture.Pixel(x, y)));
      }
      pixels.push_back(0);
      pixels.push_back(0);
    }
    pixels.push_back(0);
    pixels.push_back(1);
  } else {
    for (int i = 0; i < h; ++i) {
      const int y = rowOrder(i);
      Bytes row;
      std::uint32_t acc = 0;
      int accBits = 0;
      for (int x = 0; x < w; ++x) {
        const Color c = picture.Pixel(x, y);
        const std::uint32_t r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
        switch (kind.bits) {
          case 1:
          case 4:
          case 8:
            acc = (acc << kind.bits) | indexOf(c);
            accBits += kind.bits;
            if (accBits == 8) {
              row.push_back(std::uint8_t(acc));
              acc = 0;
              accBits = 0;
            }
            break;
          case 16:
            if (kind.compression == 3) {  // 5-6-5
              Put16(row, (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
            } else {  // 5-5-5
              Put16(row, (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
            }
            break;
          case 24:
            row.insert(row.end(), {std::uint8_t(b), std::uint8_t(g), std::uint8_t(r)});
            break;
          case 32:
            row.insert(row.end(), {std::uint8_t(b), std::uint8_t(g), std::uint8_t(r), 0});
            break;
        }
      }
      if (accBits > 0) row.push_back(std::uint8_t(acc << (8 - accBits)));
      while (row.size() % 4 != 0) row.push_back(0);
      pixels.insert(pixels.end(), row.begin(), row.end());
    }
  }
  Bytes extra;  // palette or masks
  if (kind.bits <= 8) {
    for (Color c : palette) {
      extra.insert(extra.end(), {BlueOf(c), GreenOf(c), RedOf(c)});
      if (!kind.os2) extra.push_back(0);
    }
    // The core header has no colour count: its palette always holds 2^bits entries.
    if (kind.os2) extra.resize(3 * (std::size_t(1) << kind.bits), 0);
  } else if (kind.compression == 3) {
    Put32(extra, 0xF800);
    Put32(extra, 0x07E0);
    Put32(extra, 0x001F);
  }
  const std::uint32_t infoSize = kind.os2 ? 12 : 40;
  const std::uint32_t offBits = 14 + infoSize + std::uint32_t(extra.size());
  Bytes out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, offBits + std::uint32_t(pixels.size()));
  Put32(out, 0);
  Put32(out, offBits);
  Put32(out, infoSize);
  if (kind.os2) {
    Put16(out, std::uint32_t(w));
    Put16(out, std::uint32_t(h));
    Put16(out, 1);
    Put16(out, std::uint32_t(kind.bits));
  } else {
    Put32(out, std::uint32_t(w));
    Put32(out, std::uint32_t(kind.layout == Layout::TopDown ? -h : h));
    Put16(out, 1);
    Put16(out, std::uint32_t(kind.bits));
    Put32(out, kind.compression);
    Put32(out, std::uint32_t(pixels.size()));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, kind.bits <= 8 ? std::uint32_t(palette.size()) : 0);
    Put32(out, 0);
  }
  out.insert(out.end(), extra.begin(), extra.end());
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

// Five pixels wide, so that rows of every pixel size need padding.
Image ColourPicture() {
  return PictureFromRows({"RGBWK", "KYCMR", "WRKGB"});
}
const std::vector<Color> kPalette8 = {
    kBlack,           RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),
    RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255), kWhite};

TEST(ReadPictureFile, ReadsEveryCommonBmpKind) {
  const Image colour = ColourPicture();
  const Image twoColour = PictureFromRows({"RWRWW", "WRRWR", "RRWWW"});
  const std::vector<BmpKind> kinds = {
      {"1 bit", 1},
      {"1 bit top-down", 1, Layout::TopDown},
      {"4 bits", 4},
      {"4 bits top-down", 4, Layout::TopDown},
      {"8 bits", 8},
      {"8 bits top-down", 8, Layout::TopDown},
      {"8 bits RLE", 8, Layout::BottomUp, 1},
      {"16 bits 5-5-5", 16},
      {"16 bits 5-5-5 top-down", 16, Layout::TopDown},
      {"16 bits 5-6-5 bit fields", 16, Layout::BottomUp, 3},
      {"24 bits", 24},
      {"24 bits top-down", 24, Layout::TopDown},
      {"24 bits OS/2 header", 24, Layout::BottomUp, 0, true},
      {"8 bits OS/2 header", 8, Layout::BottomUp, 0, true},
      {"32 bits", 32},
      {"32 bits top-down", 32, Layout::TopDown},
  };
  TempDir dir;
  for (const BmpKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const Image& picture = kind.bits == 1 ? twoColour : colour;
    const std::vector<Color> palette =
        kind.bits == 1 ? std::vector<Color>{RGB(255, 0, 0), kWhite} : kPalette8;
    const std::string path = dir.File("picture.bmp");
    WriteBytes(path, MakeBmp(picture, kind, palette));
    try {
      EXPECT_EQ(ReadPictureFile(path), picture);
    } catch (const Error& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

TEST(ReadPictureFile, ChoosesTheReaderByContentNotByName) {
  TempDir dir;
  const Image picture = PictureFromRows({"RGBW", "KYCM"});
  const Bytes bmp = EncodeBmp24(picture);
  const Bytes jpeg = EncodeJpeg(Image(16, 16, RGB(200, 40, 40)));

  std::filesystem::create_directories(dir.Path() / "x.backup");
  std::filesystem::create_directories(dir.Path() / "My.Backup");
  const std::vector<std::pair<std::string, bool>> files = {
      {"x.backup/a.jpg", false},  // a JPEG in a folder with ".b" in its name
      {"My.Backup/A.JPEG", false}, {"photo.bmp", false},  // a JPEG named like a BMP
      {"picture.jpg", true},                              // a BMP named like a JPEG
      {"no_extension", true},      {"x.backup/a.bmp", true},
  };
  for (const auto& [name, isBmp] : files) {
    SCOPED_TRACE(name);
    const std::string path = dir.File(name);
    WriteBytes(path, isBmp ? bmp : jpeg);
    const Image read = ReadPictureFile(path);
    if (isBmp) {
      EXPECT_EQ(read, picture);
    } else {
      ASSERT_EQ(read.Width(), 16);
      ASSERT_EQ(read.Height(), 16);
      const Color c = read.Pixel(8, 8);
      EXPECT_NEAR(RedOf(c), 200, 6);
      EXPECT_NEAR(GreenOf(c), 40, 6);
      EXPECT_NEAR(BlueOf(c), 40, 6);
    }
  }
}

// Any picture Qt reads, by content; BMP and JPEG still through their careful readers; the
// size checked from the header before any pixel is made; a file of no known kind refused.
TEST(ReadAnyPictureFile, ReadsEveryFormatQtKnowsAndRefusesTheRest) {
  TempDir dir;
  const Image picture = PictureFromRows({"RGBW", "KYCM"});
  for (const char* format : {"png", "tiff", "webp"}) {
    SCOPED_TRACE(format);
    const std::string path = dir.File(std::string("named-wrongly-") + format + ".jpg");
    QImageWriter writer(QString::fromStdString(path), format);
    writer.setQuality(100);  // lossless WebP
    ASSERT_TRUE(writer.write(ToQImage(picture))) << writer.errorString().toStdString();
    EXPECT_EQ(ReadAnyPictureFile(path), picture);
  }
  // Qt writes no GIF; giflib does.
  const std::string gif = dir.File("named-wrongly-gif.bmp");
  ASSERT_TRUE(testing_gif::WriteStillGif(gif, picture));
  EXPECT_EQ(ReadAnyPictureFile(gif), picture);
  const std::string bmp = dir.File("a.png");
  WriteBytes(bmp, EncodeBmp24(picture));
  EXPECT_EQ(ReadAnyPictureFile(bmp), picture);

  // A PNG whose header promises 20000 x 2 pixels: refused from the header.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(ToQImage(Image(2, 2)).save(&buffer, "PNG"));
  Bytes huge(png.begin(), png.end());
  // IHDR data starts at byte 16: width, big-endian; its CRC follows the 13 data bytes.
  huge[16] = 0, huge[17] = 0, huge[18] = 0x4E, huge[19] = 0x20;
  const std::uint32_t crc =
      std::uint32_t(::crc32(0, reinterpret_cast<const Bytef*>(huge.data() + 12), 4 + 13));
  for (int i = 0; i < 4; ++i) huge[29 + i] = std::uint8_t(crc >> (24 - 8 * i));
  const std::string hugePath = dir.File("huge.png");
  WriteBytes(hugePath, huge);
  try {
    ReadAnyPictureFile(hugePath);
    ADD_FAILURE() << "a 20000-pixel-wide PNG was read";
  } catch (const Error& e) {
    EXPECT_EQ(e.Info().kind, ErrorKind::PictureTooLarge);
  }

  const std::string text = dir.File("notes.png");
  WriteBytes(text, {'h', 'e', 'l', 'l', 'o', '\n'});
  try {
    ReadAnyPictureFile(text);
    ADD_FAILURE() << "a text file was read as a picture";
  } catch (const Error& e) {
    EXPECT_EQ(e.Info().kind, ErrorKind::UnknownPicture);
    EXPECT_EQ(e.Info().path, text);
  }
  EXPECT_TRUE(AnyPicturePatterns().contains("*.jpeg"));
  EXPECT_TRUE(AnyPicturePatterns().contains("*.png"));
}

Image NoisePicture(int width, int height);

Bytes QtEncoded(const Image& picture, const char* format) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(100);
  EXPECT_TRUE(writer.write(ToQImage(picture))) << writer.errorString().toStdString();
  return Bytes(data.begin(), data.end());
}

// A GIF of a 1 x 1 image on a logical screen of width x height.
Bytes GifOnScreen(int width, int height) {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
  Put16(b, std::uint32_t(width));
  Put16(b, std::uint32_t(height));
  b.insert(b.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255});  // a global table of 2 colours
  b.insert(b.end(), {',', 0, 0, 0, 0, 1, 0, 1, 0, 0});      // the image: 1 x 1 at 0, 0
  b.insert(b.end(), {2, 2, 0x44, 0x01, 0, ';'});            // LZW data, end
  return b;
}

// A WebP whose VP8X canvas is width x height, holding a small lossless image.
Bytes WebpOnCanvas(int width, int height) {
  const Bytes lossless = QtEncoded(Image(2, 2, kWhite), "webp");
  Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'X'};
  Put32(b, 10);
  Put32(b, 0);
  for (int v : {width - 1, height - 1}) {
    b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16)});
  }
  b.insert(b.end(), lossless.begin() + 12, lossless.end());
  Set32(b, 4, std::uint32_t(b.size() - 8));
  return b;
}

// A PNG with one bit of its pixel data flipped: its checksum no longer matches.
Bytes PngWithBadChecksum() {
  Bytes png = QtEncoded(NoisePicture(16, 16), "png");
  for (std::size_t i = 8; i + 8 < png.size(); ++i) {
    if (png[i] == 'I' && png[i + 1] == 'D' && png[i + 2] == 'A' && png[i + 3] == 'T') {
      png[i + 10] ^= 0x10;
      return png;
    }
  }
  ADD_FAILURE() << "no IDAT chunk";
  return png;
}

// A 1 x 1 grey TIFF with a tag no reader knows, which libtiff warns about.
Bytes TiffWithUnknownTag() {
  Bytes b = {'I', 'I', 42, 0};
  Put32(b, 8);
  const std::vector<std::pair<std::uint16_t, std::uint32_t>> tags = {
      {256, 1}, {257, 1}, {258, 8}, {259, 1}, {262, 1},
      {273, 0}, {277, 1}, {278, 1}, {279, 1}, {65000, 5}};
  Put16(b, std::uint32_t(tags.size()));
  const std::uint32_t data = 8 + 2 + 12 * std::uint32_t(tags.size()) + 4;
  for (const auto& [tag, value] : tags) {
    Put16(b, tag);
    Put16(b, tag == 273 ? 4 : 3);  // LONG for the strip offset, SHORT otherwise
    Put32(b, 1);
    Put32(b, tag == 273 ? data : value);
  }
  Put32(b, 0);
  b.push_back(0x80);
  return b;
}

// What the code writes to stderr while it runs.
template <class Run>
std::string StderrOf(Run run) {
  std::fflush(stderr);
  char name[] = "/tmp/pirukado_stderr_XXXXXX";
  const int file = ::mkstemp(name);
  const std::string path = name;
  const int saved = ::dup(2);
  ::dup2(file, 2);
  ::close(file);
  run();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  const Bytes bytes = ReadWholeFile(path);
  ::unlink(path.c_str());
  return std::string(bytes.begin(), bytes.end());
}

// Over-limit canvases are called too large before the decoder allocates them, damage is
// named in one sentence, and nothing the decoders say reaches the terminal.
TEST(ReadAnyPictureFile, RefusesQuietlyAndNamesTheFault) {
  struct Case {
    const char* what;
    Bytes bytes;
    ErrorKind kind;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"GIF of a 1 x 1 image on a 16000 x 16000 screen", GifOnScreen(16000, 16000),
       ErrorKind::PictureTooLarge, "is 16000 x 16000 pixels"},
      {"WebP on a 12000 x 12000 canvas", WebpOnCanvas(12000, 12000), ErrorKind::PictureTooLarge,
       "is 12000 x 12000 pixels"},
      {"WebP on a 16384 x 16384 canvas", WebpOnCanvas(16384, 16384), ErrorKind::PictureTooLarge,
       "is 16384 x 16384 pixels"},
      {"PNG with a bad checksum", PngWithBadChecksum(), ErrorKind::DamagedPicture,
       "is a damaged PNG picture: IDAT: "},
  };
  TempDir dir;
  const std::string path = dir.File("picture");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(path, c.bytes);
    const std::string err = StderrOf([&] {
      try {
        ReadAnyPictureFile(path);
        ADD_FAILURE() << "read without error";
      } catch (const Error& e) {
        EXPECT_EQ(e.Kind(), c.kind) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
      }
    });
    EXPECT_EQ(err, "");
  }
  // A tag libtiff does not know is no damage: the picture is read, and quietly.
  WriteBytes(path, TiffWithUnknownTag());
  const std::string err = StderrOf([&] { EXPECT_EQ(ReadAnyPictureFile(path).Width(), 1); });
  EXPECT_EQ(err, "");
  // The same small pictures on a screen or canvas of their own size are read.
  WriteBytes(path, GifOnScreen(1, 1));
  EXPECT_EQ(ReadAnyPictureFile(path).Width(), 1);
  WriteBytes(path, WebpOnCanvas(2, 2));
  EXPECT_EQ(ReadAnyPictureFile(path).Width(), 2);
}

TEST(ReadPictureFile, ReadsProgressiveJpegAndIgnoresBytesAfterItsEnd) {
  QImage source(24, 16, QImage::Format_RGB32);
  source.fill(qRgb(30, 160, 90));
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setProgressiveScanWrite(true);
  ASSERT_TRUE(writer.write(source));
  Bytes jpeg(data.begin(), data.end());
  jpeg.insert(jpeg.end(), {0, 0, 'x', 0xFF});  // some writers leave bytes after EOI

  TempDir dir;
  const std::string path = dir.File("progressive.jpg");
  WriteBytes(path, jpeg);
  const Image read = ReadPictureFile(path);
  ASSERT_EQ(read.Width(), 24);
  ASSERT_EQ(read.Height(), 16);
  EXPECT_NEAR(GreenOf(read.Pixel(12, 8)), 160, 6);
}

Bytes WithJpegSize(Bytes jpeg, int width, int height) {
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {  // SOF0: length, precision, height, width
      jpeg[i + 5] = std::uint8_t(height >> 8);
      jpeg[i + 6] = std::uint8_t(height);
      jpeg[i + 7] = std::uint8_t(width >> 8);
      jpeg[i + 8] = std::uint8_t(width);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no SOF0 marker";
  return jpeg;
}

// A JPEG whose first Huffman table claims more codes than a table may hold: complete in
// structure, refused by the decoder.
Bytes WithBogusHuffmanTable(Bytes jpeg) {
  for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC4) {  // DHT: length, class and id, 16 counts
      for (std::size_t k = 0; k < 16; ++k) jpeg[i + 5 + k] = 0xFF;
      return jpeg;
    }
  }
  ADD_FAILURE() << "no DHT marker";
  return jpeg;
}

struct BadFile {
  const char* what;
  Bytes bytes;
  const char* message;  // a part of the expected message
  ErrorKind kind;
  PictureDamage damage = PictureDamage::None;
};

// A BMP of run-length pixels (compression 1: RLE8, 2: RLE4) over a grey palette of 16.
Bytes MakeRunLengthBmp(int width, int height, int bits, const Bytes& runs) {
  Bytes out = {'B', 'M'};
  const std::uint32_t offBits = 14 + 40 + 16 * 4;
  Put32(out, offBits + std::uint32_t(runs.size()));
  Put32(out, 0);
  Put32(out, offBits);
  Put32(out, 40);
  Put32(out, std::uint32_t(width));
  Put32(out, std::uint32_t(height));
  Put16(out, 1);
  Put16(out, std::uint32_t(bits));
  Put32(out, bits == 8 ? 1 : 2);
  Put32(out, std::uint32_t(runs.size()));
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 16);
  Put32(out, 0);
  for (int i = 0; i < 16; ++i) {
    const auto v = std::uint8_t(i * 17);
    out.insert(out.end(), {v, v, v, 0});
  }
  out.insert(out.end(), runs.begin(), runs.end());
  return out;
}

// The scan data cut in half, then the end marker: complete in structure, but the decoder
// runs out of data and would fill the lower rows with grey.
Bytes WithScanDataCut(const Bytes& jpeg) {
  for (std::size_t i = 2; i + 4 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) {
      const std::size_t data = i + 2 + (std::size_t(jpeg[i + 2]) << 8 | jpeg[i + 3]);
      std::size_t cut = data + (jpeg.size() - 2 - data) / 2;
      if (jpeg[cut - 1] == 0xFF) --cut;  // never split a stuffed byte
      Bytes out(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(cut));
      out.insert(out.end(), {0xFF, 0xD9});
      return out;
    }
  }
  ADD_FAILURE() << "no SOS marker";
  return jpeg;
}

// A picture of noise, so that its JPEG holds plenty of scan data.
Image NoisePicture(int width, int height) {
  Image picture(width, height);
  std::uint32_t state = 12345;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      state = state * 1103515245u + 12345u;
      picture.SetPixel(x, y, state >> 8 & 0xFFFFFF);
    }
  }
  return picture;
}

Bytes ProgressiveJpeg(const Image& picture) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setProgressiveScanWrite(true);
  EXPECT_TRUE(writer.write(ToQImage(picture)));
  return Bytes(data.begin(), data.end());
}

// Where each scan's SOS marker is.
std::vector<std::size_t> ScanStarts(const Bytes& jpeg) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 2; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) starts.push_back(i);
  }
  return starts;
}

// A progressive JPEG cut after its first scan, with the end marker added: the decoder
// would give a blurred picture.
Bytes CutAfterFirstScan(const Bytes& jpeg) {
  const auto starts = ScanStarts(jpeg);
  EXPECT_GE(starts.size(), 2u);
  Bytes out(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(starts.at(1)));
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

// The last scan given again and again, past the limit of scans.
Bytes WithManyScans(const Bytes& jpeg) {
  const std::size_t last = ScanStarts(jpeg).back();
  const Bytes scan(jpeg.begin() + std::ptrdiff_t(last), jpeg.end() - 2);
  Bytes out(jpeg.begin(), jpeg.end() - 2);
  for (int i = 0; i < kMaxJpegScans; ++i) out.insert(out.end(), scan.begin(), scan.end());
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

// 17 MiB of zero scan data before the end marker of a tiny picture: more than both the
// scan data and the whole file may hold.
Bytes WithEndlessScanData(const Bytes& jpeg) {
  Bytes out(jpeg.begin(), jpeg.end() - 2);
  out.resize(out.size() + (std::size_t(17) << 20), 0);
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

TEST(ReadPictureFile, RefusesEachKindOfBadFileWithItsOwnMessage) {
  const Bytes bmp = EncodeBmp24(Image(40, 30, RGB(10, 20, 30)));
  const Bytes jpeg = EncodeJpeg(PictureFromRows({"RGBWKYCM", "KYCMRGBW"}));
  const Bytes noisyJpeg = EncodeJpeg(NoisePicture(64, 64));
  Bytes hugeBmp = EncodeBmp24(Image(2, 2));
  Set32(hugeBmp, 18, 20000);  // width
  Bytes hugeTopDownBmp = EncodeBmp24(Image(2, 2));
  Set32(hugeTopDownBmp, 22, std::uint32_t(-20000));
  // Each side within 16384, the whole over 8192 x 8192: refused from the header, before
  // any pixel is made (the file holds none of them).
  Bytes overBudgetBmp = EncodeBmp24(Image(2, 2));
  Set32(overBudgetBmp, 18, 8193);
  Set32(overBudgetBmp, 22, 8192);
  Bytes oddBits = EncodeBmp24(Image(2, 2));
  oddBits[28] = 7;
  const Bytes text = {'h', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o', 'r', 'l', 'd', '\n'};
  // 4 x 3 pictures: two full rows, then the data stops in the third.
  const Bytes rle8 = MakeRunLengthBmp(4, 3, 8, {4, 1, 0, 0, 4, 2, 0, 0, 2, 3});
  const Bytes rle4 = MakeRunLengthBmp(4, 3, 4, {4, 0x12, 0, 0, 0, 4, 0x34, 0x56, 0, 0, 2, 0x77});
  const Bytes rle8Literal = MakeRunLengthBmp(8, 1, 8, {0, 8, 1, 2, 3});  // 8 promised, 3 given
  const Bytes rle8PastRow = MakeRunLengthBmp(4, 2, 8, {6, 1, 0, 0, 4, 1, 0, 1});
  const Bytes rle8LiteralPastRow = MakeRunLengthBmp(4, 1, 8, {0, 6, 1, 1, 1, 1, 1, 1, 0, 1});
  const Bytes rle4PastRow = MakeRunLengthBmp(4, 1, 4, {5, 0x11, 0, 1});
  const Bytes rle8PastPalette = MakeRunLengthBmp(4, 2, 8, {4, 20, 0, 0, 4, 1, 0, 1});
  const Bytes eightBit = MakeBmp(ColourPicture(), {"8", 8}, kPalette8);
  Bytes offsetInPalette = eightBit;
  Set32(offsetInPalette, 10, 54);
  Bytes offsetInHeader = eightBit;
  Set32(offsetInHeader, 10, 20);
  Bytes pastPalette = eightBit;
  pastPalette[14 + 40 + 8 * 4] = 8;  // the first pixel names entry 8 of a palette of 8
  const Bytes progressive = ProgressiveJpeg(NoisePicture(32, 32));

  const std::vector<BadFile> cases = {
      {"text file", text, "is neither a BMP nor a JPEG picture", ErrorKind::NotAPicture},
      {"empty file", {}, "is neither a BMP nor a JPEG picture", ErrorKind::NotAPicture},
      {"PNG file",
       {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'},
       "is neither a BMP nor a JPEG",
       ErrorKind::NotAPicture},
      {"BMP cut in its pixels", Bytes(bmp.begin(), bmp.begin() + 54 + 1000),
       "is a damaged BMP picture: the file is cut short", ErrorKind::DamagedPicture,
       PictureDamage::CutShort},
      {"BMP cut in its header", Bytes(bmp.begin(), bmp.begin() + 10),
       "is a damaged BMP picture: the file is cut short", ErrorKind::DamagedPicture,
       PictureDamage::CutShort},
      {"BMP of 7 bits per pixel", oddBits, "is a damaged BMP picture", ErrorKind::DamagedPicture,
       PictureDamage::BadBitsPerPixel},
      {"RLE8 BMP whose runs stop in the last row", rle8, "compressed pixel runs end before",
       ErrorKind::DamagedPicture, PictureDamage::RunsEndEarly},
      {"RLE4 BMP whose runs stop in the last row", rle4, "compressed pixel runs end before",
       ErrorKind::DamagedPicture, PictureDamage::RunsEndEarly},
      {"RLE8 BMP cut inside literal pixels", rle8Literal, "compressed pixel runs end before",
       ErrorKind::DamagedPicture, PictureDamage::RunsEndEarly},
      {"RLE8 BMP with a run past its row", rle8PastRow, "a run of pixels goes past the end",
       ErrorKind::DamagedPicture, PictureDamage::RunPastRow},
      {"RLE8 BMP with literal pixels past its row", rle8LiteralPastRow, "past the end of its row",
       ErrorKind::DamagedPicture, PictureDamage::RunPastRow},
      {"RLE4 BMP with a run past its row", rle4PastRow, "past the end of its row",
       ErrorKind::DamagedPicture, PictureDamage::RunPastRow},
      {"RLE8 BMP with an index past its palette", rle8PastPalette,
       "a pixel uses colour 20, past the end of its palette", ErrorKind::DamagedPicture,
       PictureDamage::IndexPastPalette},
      {"8-bit BMP with an index past its palette", pastPalette,
       "a pixel uses colour 8, past the end of its palette", ErrorKind::DamagedPicture,
       PictureDamage::IndexPastPalette},
      {"BMP whose pixel data starts inside its palette", offsetInPalette,
       "its pixel data is said to start inside its headers or palette", ErrorKind::DamagedPicture,
       PictureDamage::BadDataOffset},
      {"BMP whose pixel data starts inside its header", offsetInHeader,
       "inside its headers or palette", ErrorKind::DamagedPicture, PictureDamage::BadDataOffset},
      {"progressive JPEG cut after its first scan", CutAfterFirstScan(progressive),
       "its scans end before the whole picture is coded", ErrorKind::DamagedPicture,
       PictureDamage::ScansIncomplete},
      {"JPEG of more than 100 scans", WithManyScans(progressive), "it has more than 100 scans",
       ErrorKind::DamagedPicture, PictureDamage::TooManyScans},
      {"JPEG with 17 MiB of scan data for 16 x 16 pixels", WithEndlessScanData(jpeg),
       "it holds far more data than a picture of its size needs", ErrorKind::DamagedPicture,
       PictureDamage::TooMuchData},
      {"JPEG cut in its image data", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() * 2 / 3),
       "is a damaged JPEG picture: the file is cut short", ErrorKind::DamagedPicture,
       PictureDamage::CutShort},
      {"JPEG with scan data cut short before its end marker", WithScanDataCut(noisyJpeg),
       "is a damaged JPEG picture: its image data is cut short", ErrorKind::DamagedPicture,
       PictureDamage::ScanDataCutShort},
      {"JPEG with a bogus Huffman table", WithBogusHuffmanTable(jpeg), "is a damaged JPEG picture",
       ErrorKind::DamagedPicture, PictureDamage::DecoderFailed},
      {"JPEG cut after its start", Bytes(jpeg.begin(), jpeg.begin() + 5),
       "is a damaged JPEG picture", ErrorKind::DamagedPicture, PictureDamage::CutShort},
      {"BMP wider than 16384", hugeBmp, "is 20000 x 2 pixels; pictures may be at most 16384",
       ErrorKind::PictureTooLarge},
      {"top-down BMP higher than 16384", hugeTopDownBmp, "is 2 x 20000 pixels",
       ErrorKind::PictureTooLarge},
      {"BMP over 67108864 pixels in all", overBudgetBmp, "is 8193 x 8192 pixels",
       ErrorKind::PictureTooLarge},
      {"JPEG higher than 16384", WithJpegSize(jpeg, 100, 30000), "is 100 x 30000 pixels",
       ErrorKind::PictureTooLarge},
      {"JPEG over 67108864 pixels in all", WithJpegSize(jpeg, 16384, 4097),
       "is 16384 x 4097 pixels; pictures may be at most 16384 pixels on a side and 67108864",
       ErrorKind::PictureTooLarge},
  };
  TempDir dir;
  const std::string path = dir.File("bad.bmp");
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(path, c.bytes);
    try {
      ReadPictureFile(path);
      ADD_FAILURE() << "read without error";
    } catch (const Error& e) {
      const std::string message = e.what();
      EXPECT_EQ(e.Kind(), c.kind) << message;
      EXPECT_EQ(e.Info().damage, c.damage) << message;
      EXPECT_EQ(e.Info().path, path);
      EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
}

// The same runs, ended properly, are a good picture: the check refuses only what ends early.
TEST(ReadPictureFile, ReadsRunLengthPicturesEndedByLineOrPictureEnd) {
  const Bytes rows = {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0};
  Bytes ended = rows;
  ended.insert(ended.end(), {0, 1});
  const Bytes early = {4, 1, 0, 0, 0, 1};  // end of picture after one row: the rest blank
  TempDir dir;
  const std::string path = dir.File("runs.bmp");
  for (const Bytes& runs : {rows, ended, early}) {
    WriteBytes(path, MakeRunLengthBmp(4, 3, 8, runs));
    const Image picture = ReadPictureFile(path);
    EXPECT_EQ(picture.Pixel(0, 2), RGB(17, 17, 17));  // bottom-up: the first row is the last
  }
}

// A pipe or a device is refused at once, before a byte is read: neither an endless
// /dev/zero nor a FIFO without a writer can hold the program.
TEST(ReadPictureFile, RefusesPipesAndDevicesAtOnce) {
  TempDir dir;
  const std::string fifo = dir.File("pipe.bmp");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    try {
      ReadPictureFile(path);
      ADD_FAILURE() << "read without error: " << path;
    } catch (const Error& e) {
      EXPECT_EQ(e.Kind(), ErrorKind::NotRegularFile) << e.what();
      EXPECT_EQ(e.Info().path, path);
    }
  }
}

TEST(ReadPictureFile, MissingFileOrFolderNamesIt) {
  TempDir dir;
  for (const std::string& path : {dir.File("nowhere.jpg"), dir.Path().string()}) {
    try {
      ReadPictureFile(path);
      ADD_FAILURE() << "read without error: " << path;
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
}

TEST(QImageConversion, KeepsEveryChannelInPlace) {
  Image picture(2, 1);
  picture.SetPixel(0, 0, RGB(0x12, 0x34, 0x56));
  picture.SetPixel(1, 0, RGB(0xFE, 0x01, 0x80));
  const QImage q = ToQImage(picture);
  EXPECT_EQ(q.format(), QImage::Format_RGB32);
  EXPECT_EQ(q.pixel(0, 0), qRgb(0x12, 0x34, 0x56));
  EXPECT_EQ(q.pixel(1, 0), qRgb(0xFE, 0x01, 0x80));
  EXPECT_EQ(ImageFromQImage(q), picture);

  QImage indexed(1, 1, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(1, 2, 3)});
  indexed.setPixel(0, 0, 0);
  EXPECT_EQ(ImageFromQImage(indexed).Pixel(0, 0), RGB(1, 2, 3));
}

TEST(EncodeBmp24, QtReadsTheFileBack) {
  const Image picture = PictureFromRows({"RGBWK", "KYCMR", "WRKGB", "MMMMM"});
  TempDir dir;
  const std::string path = dir.File("out.bmp");
  WriteBmpFile(path, picture);
  QImageReader reader(QString::fromStdString(path));
  EXPECT_EQ(reader.format(), "bmp");
  const QImage q = reader.read();
  ASSERT_FALSE(q.isNull()) << reader.errorString().toStdString();
  EXPECT_EQ(ImageFromQImage(q), picture);
}

// The bytes of the first marker segment of the given kind, or an empty span.
Bytes Segment(const Bytes& jpeg, std::uint8_t marker) {
  for (std::size_t i = 2; i + 4 < jpeg.size();) {
    if (jpeg[i] != 0xFF) return {};
    const std::uint8_t m = jpeg[i + 1];
    const std::size_t length = std::size_t(jpeg[i + 2]) << 8 | jpeg[i + 3];
    if (m == marker) return Bytes(jpeg.begin() + i + 4, jpeg.begin() + i + 2 + length);
    if (m == 0xDA) return {};
    i += 2 + length;
  }
  return {};
}

TEST(WriteJpegFile, BaselineQuality90ThatQtReadsBack) {
  // Flat 16 x 16 blocks, so that chroma subsampling does not blur across colours.
  Image picture(32, 32);
  const Color colours[4] = {RGB(220, 30, 30), RGB(30, 200, 40), RGB(20, 40, 210), kWhite};
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) picture.SetPixel(x, y, colours[(y / 16) * 2 + x / 16]);
  }
  TempDir dir;
  const std::string path = dir.File("out.jpg");
  WriteJpegFile(path, picture);
  const Bytes bytes = ReadWholeFile(path);
  EXPECT_FALSE(Segment(bytes, 0xC0).empty()) << "no baseline frame header";
  EXPECT_TRUE(Segment(bytes, 0xC2).empty()) << "progressive";
  // Quality 90 scales the standard luminance table (first entry 16) to 20 %: 3.
  const Bytes dqt = Segment(bytes, 0xDB);
  ASSERT_GE(dqt.size(), 2u);
  EXPECT_EQ(dqt[0], 0);  // 8-bit table 0
  EXPECT_EQ(dqt[1], 3);

  QImageReader reader(QString::fromStdString(path));
  const QImage q = reader.read();
  ASSERT_FALSE(q.isNull()) << reader.errorString().toStdString();
  const Image back = ImageFromQImage(q);
  ASSERT_EQ(back.Width(), 32);
  ASSERT_EQ(back.Height(), 32);
  // Away from the block edges, where the smoothed chroma may mix two colours.
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (std::abs(x % 16 - 8) > 4 || std::abs(y % 16 - 8) > 4) continue;
      const Color want = picture.Pixel(x, y), got = back.Pixel(x, y);
      EXPECT_NEAR(RedOf(got), RedOf(want), 8) << x << "," << y;
      EXPECT_NEAR(GreenOf(got), GreenOf(want), 8) << x << "," << y;
      EXPECT_NEAR(BlueOf(got), BlueOf(want), 8) << x << "," << y;
    }
  }
}

TEST(WriteJpegFile, FailedWriteLeavesTheOldFile) {
  TempDir dir;
  const std::string path = dir.File("keep.jpg");
  WriteBytes(path, {1, 2, 3});
  EXPECT_THROW(WriteJpegFile(path, Image()), Error);
  EXPECT_EQ(ReadWholeFile(path), (Bytes{1, 2, 3}));
}

TEST(Clipboard, PictureRoundTrip) {
  const Image picture = PictureFromRows({"RGB", "WKY"});
  WriteClipboardPicture(picture);
  const std::optional<Image> back = ReadClipboardPicture();
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, picture);
}

}  // namespace
}  // namespace pirukado
