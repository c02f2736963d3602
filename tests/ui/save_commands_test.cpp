// The save command, the copy of the shown picture and the metafile on the clipboard, driven
// through the main window's buttons and menu items with scripted dialogs.
#include <gif_lib.h>

#include <QAction>
#include <QBuffer>
#include <QByteArray>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>
#include <utility>
#include <vector>

#include "core/gif/gif_build.h"
#include "support/metafile_check.h"
#include "support/ui_test_support.h"
#include "ui/widgets/score_grid_widget.h"

namespace pirukado {
namespace {

constexpr Color kRed = 0x0000FF;
constexpr Color kGreen = 0x00FF00;
constexpr Color kBlue = 0xFF0000;
constexpr Color kYellow = 0x00FFFF;
constexpr Color kMagenta = 0xFF00FF;

// The save dialog's types, in the order it offers them.
enum { kGif = 0, kBmp, kJpeg, kMetafile, kPng, kWebp, kApng, kSvg };

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<std::uint8_t> Bytes(const QByteArray& data) {
  return std::vector<std::uint8_t>(data.begin(), data.end());
}

// Decodes the picture by its content, never by its name.
QImage ReadPicture(const QString& path, QByteArray* format = nullptr) {
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  if (format) *format = reader.format();
  return reader.read();
}

Color PixelOf(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return RGB(std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p)));
}

// A JPEG pixel within a small distance of the colour drawn.
bool Near(Color a, Color b) {
  auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  return d(RedOf(a), RedOf(b)) < 40 && d(GreenOf(a), GreenOf(b)) < 40 &&
         d(BlueOf(a), BlueOf(b)) < 40;
}

// Images in a GIF file as giflib reads them, or -1 when giflib refuses the file.
int GifImageCount(const QString& path, int* width = nullptr) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
  if (gif == nullptr) return -1;
  const bool ok = DGifSlurp(gif) == GIF_OK;
  const int count = ok ? gif->ImageCount : -1;
  if (width) *width = gif->SWidth;
  DGifCloseFile(gif, &error);
  return count;
}

struct SaveCommandsTest : ::testing::Test, WindowFixture {
  QTemporaryDir dir;

  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  Score& score() { return window->doc().score; }

  // A filled rectangle cell drawn in one colour.
  void Box(int track, int frame, Rect r, Color color, Point point = {0, 0}) {
    Cell cell;
    cell.used = 1;
    cell.mode = ModeCode(DrawMode::FillRect);
    cell.penColor = color;
    cell.brushColor = color;
    cell.penSize = 1;
    cell.rect = r;
    cell.point = point;
    SetCell(score()[track], frame, cell);
  }

  // A still holds the whole drawing (choice 0) or the frame shown (choice 1).
  void Save(int type, const QString& path, int choice = 0) {
    questions.saveFiles.push_back(SaveFileAnswer{path, type, choice});
    QTest::mouseClick(Find<QPushButton>("saveAnimationButton"), Qt::LeftButton);
  }

  void ExpectControlsBack() {
    for (const char* name : {"controlsScroll", "pictureScroll"}) {
      EXPECT_TRUE(Find<QScrollArea>(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(Find<ScoreGridWidget>("scoreGrid")->isEnabled());
    EXPECT_EQ(Find<QProgressBar>("progressBar")->value(), 0);
  }
};

// A typed extension that names a known type decides the format; the chosen type decides
// for a name without one, for an unknown extension, and where it lists the extension too.
TEST_F(SaveCommandsTest, TheTypedExtensionDecidesTheFormatAndTheChosenTypeOtherwise) {
  Box(0, 3, {10, 10, 30, 30}, kRed);
  struct Case {
    int chosen;
    const char* name;
    int written;
  };
  for (const Case& c :
       {Case{kBmp, "a.gif", kGif}, Case{kGif, "a.jpg", kJpeg}, Case{kGif, "b.JPEG", kJpeg},
        Case{kJpeg, "a.bmp", kBmp}, Case{kGif, "emf-typed.emf", kMetafile},
        Case{kBmp, "placeable.WMF", kMetafile}, Case{kGif, "still.png", kPng},
        Case{kApng, "moving.png", kApng}, Case{kGif, "a.webp", kWebp}, Case{kBmp, "a.apng", kApng},
        Case{kGif, "a.svg", kSvg}, Case{kBmp, "no-extension", kBmp},
        Case{kJpeg, "unknown.xyz", kJpeg}}) {
    SCOPED_TRACE(c.name);
    questions.messages.clear();
    const QString path = Path(c.name);
    Save(c.chosen, path);
    EXPECT_TRUE(questions.errors.isEmpty()) << questions.errors.join('\n').toStdString();
    EXPECT_EQ(questions.messages, QStringList{QString::fromUtf8("ファイルを出力しました")});
    ExpectControlsBack();
    const QByteArray bytes = ReadAll(path);
    QByteArray format;
    switch (c.written) {
      case kGif: {
        EXPECT_TRUE(bytes.startsWith("GIF89a"));
        int width = 0;
        EXPECT_EQ(GifImageCount(path, &width), 2);  // the background, then frame 3
        EXPECT_EQ(width, 200);
        break;
      }
      case kBmp:
      case kJpeg:
      case kPng: {
        const QImage image = ReadPicture(path, &format);
        EXPECT_EQ(format, c.written == kBmp ? "bmp" : c.written == kPng ? "png" : "jpeg");
        ASSERT_EQ(image.size(), QSize(200, 200));
        if (c.written != kJpeg) {
          EXPECT_EQ(PixelOf(image, 0, 0), kWhite);
        }
        break;
      }
      case kMetafile:
        if (QString(c.name).endsWith(".WMF")) {
          EXPECT_TRUE(test::WalkWmf(Bytes(bytes)).problems.empty());
          EXPECT_TRUE(bytes.startsWith("\xD7\xCD\xC6\x9A"));
        } else {
          EXPECT_TRUE(test::WalkEmf(Bytes(bytes)).problems.empty());
          EXPECT_EQ(bytes.mid(40, 4), " EMF");
        }
        break;
      case kWebp:
        EXPECT_TRUE(bytes.startsWith("RIFF"));
        EXPECT_EQ(bytes.mid(8, 4), "WEBP");
        EXPECT_TRUE(bytes.contains("ANIM"));
        break;
      case kApng:
        EXPECT_TRUE(bytes.startsWith("\x89PNG"));
        EXPECT_TRUE(bytes.contains("acTL"));
        break;
      case kSvg:
        EXPECT_TRUE(bytes.contains("<svg"));
        break;
    }
  }
  // Each use of the dialog opens with the folder and name of the one before.
  ASSERT_EQ(questions.saveRequests.size(), 13u);
  EXPECT_TRUE(questions.saveRequests[0].fileName.isEmpty());
  EXPECT_EQ(questions.saveRequests[5].directory, QFileInfo(dir.path()).absoluteFilePath());
  EXPECT_EQ(questions.saveRequests[5].fileName,
            QFileInfo(Path("emf-typed.emf")).absoluteFilePath());
  // Every type is offered, JPEG under both of its extensions.
  const std::vector<FileType>& types = questions.saveRequests[0].types;
  ASSERT_EQ(types.size(), 11u);
  EXPECT_EQ(types[kJpeg].patterns, "*.jpg;*.jpeg");
  EXPECT_EQ(types[kPng].patterns, "*.png");
  EXPECT_EQ(types[kWebp].patterns, "*.webp");
  EXPECT_EQ(types[kSvg].patterns, "*.svg");
}

TEST_F(SaveCommandsTest, CancellingTheDialogDoesNothing) {
  Box(0, 0, {10, 10, 30, 30}, kRed);
  questions.saveFiles.push_back(std::nullopt);
  QTest::mouseClick(Find<QPushButton>("saveAnimationButton"), Qt::LeftButton);
  ASSERT_EQ(questions.saveRequests.size(), 1u);
  const SaveFileRequest& asked = questions.saveRequests[0];
  ASSERT_EQ(asked.types.size(), 11u);
  EXPECT_EQ(asked.types[0].name, QString::fromUtf8("アニメGIF"));
  EXPECT_EQ(asked.types[0].patterns, "*.gif");
  EXPECT_EQ(asked.types[1].patterns, "*.bmp");
  EXPECT_EQ(asked.types[2].patterns, "*.jpg;*.jpeg");
  EXPECT_EQ(asked.types[3].name, QString::fromUtf8("メタファイル"));
  EXPECT_EQ(asked.types[3].patterns, "*.emf;*.wmf");
  EXPECT_EQ(asked.preselectedType, 0);
  EXPECT_EQ(asked.defaultSuffix, "gif");
  EXPECT_TRUE(questions.messages.isEmpty());
  EXPECT_TRUE(questions.errors.isEmpty());
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  ExpectControlsBack();
}

TEST_F(SaveCommandsTest, AFailedWriteShowsItsReasonAndNoCompletion) {
  Box(0, 10, {10, 10, 30, 30}, kRed);
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.emf"));
  struct Case {
    int type;
    const char* name;
  };
  for (const Case& c : {Case{kGif, "missing/x.gif"}, Case{kGif, "folder.emf"},
                        Case{kBmp, "missing/x.bmp"}, Case{kJpeg, "folder.emf"},
                        Case{kMetafile, "folder.emf"}, Case{kMetafile, "missing/x.wmf"}}) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.name);
    questions.errors.clear();
    Save(c.type, Path(c.name));
    EXPECT_EQ(questions.errors.size(), 1);
    EXPECT_TRUE(questions.messages.isEmpty());
    // A write that fails is shown as an error, not as a refused file.
    if (QString(c.name).startsWith("missing")) {
      EXPECT_EQ(questions.errorWeights.back(), FailureWeight::Failed);
    }
    ExpectControlsBack();
  }
  EXPECT_TRUE(QFileInfo(Path("folder.emf")).isDir());
  EXPECT_FALSE(QFileInfo::exists(Path("missing")));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList{"folder.emf"});
}

TEST_F(SaveCommandsTest, AGifThatCannotBeMadeLeavesTheExistingFileAsItWas) {
  const QString path = Path("kept.gif");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old content");
  }
  window->doc().background = Image(70000, 1, kWhite);  // too wide for a GIF
  Save(kGif, path);
  EXPECT_EQ(questions.errors.size(), 1);
  EXPECT_TRUE(questions.messages.isEmpty());
  EXPECT_EQ(ReadAll(path), "old content");
  ExpectControlsBack();
}

// The bar runs through both passes of an own palette and the one pass of the halftone
// palette, the window's event loop keeps running meanwhile (so it repaints and never looks
// frozen), and the bar rests at 0 afterwards, also when the file cannot be written.
TEST_F(SaveCommandsTest, TheProgressBarFollowsEveryPassAndTheWindowKeepsRunning) {
  Box(0, 10, {10, 10, 30, 30}, kRed);
  auto* bar = Find<QProgressBar>("progressBar");
  std::vector<int> values;
  int handledWhileBusy = 0;
  // Halfway through, an event is posted to the window; it is handled during the build
  // only if the build lets the event loop run.
  QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) {
    values.push_back(v);
    if (v == 5) {
      QMetaObject::invokeMethod(
          bar, [&] { handledWhileBusy += bar->value() > 0; }, Qt::QueuedConnection);
    }
  });
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.gif"));
  struct Case {
    int colorItem;
    const char* name;
    int passes;
  };
  for (const Case& c :
       {Case{1, "own.gif", 2}, Case{0, "halftone.gif", 1}, Case{1, "folder.gif", 2}}) {
    SCOPED_TRACE(c.name);
    values.clear();
    handledWhileBusy = 0;
    Find<QComboBox>("colorReductionBox")->setCurrentIndex(c.colorItem);
    Save(kGif, Path(c.name));
    EXPECT_EQ(std::count(values.begin(), values.end(), 10), c.passes);
    EXPECT_EQ(bar->maximum(), 10);
    EXPECT_EQ(handledWhileBusy, c.passes);
    ExpectControlsBack();
    QCoreApplication::processEvents();  // nothing left over for the next case
  }
  EXPECT_EQ(questions.messages.size(), 2);
  EXPECT_EQ(questions.errors.size(), 1);
}

// The animations of today move the bar as the GIF does, and the window keeps painting.
TEST_F(SaveCommandsTest, EveryAnimationMovesTheProgressBarAndTheWindowKeepsRunning) {
  Box(0, 10, {10, 10, 30, 30}, kRed);
  auto* bar = Find<QProgressBar>("progressBar");
  for (const auto& [type, name] :
       {std::pair{kWebp, "p.webp"}, std::pair{kApng, "p.apng"}, std::pair{kSvg, "p.svg"}}) {
    SCOPED_TRACE(name);
    int moves = 0;
    int handledWhileBusy = 0;
    const auto connection = QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) {
      if (v > 0 && ++moves == 1) {
        QMetaObject::invokeMethod(
            bar, [&] { handledWhileBusy += bar->value() > 0; }, Qt::QueuedConnection);
      }
    });
    Save(type, Path(name));
    QObject::disconnect(connection);
    EXPECT_GT(moves, 1);
    EXPECT_EQ(handledWhileBusy, 1);
    ExpectControlsBack();
    EXPECT_TRUE(QFileInfo(Path(name)).size() > 0);
  }
  EXPECT_EQ(questions.messages.size(), 3);
  EXPECT_TRUE(questions.errors.isEmpty()) << questions.errors.join('\n').toStdString();
}

// The smallest GIF is offered only beside the options it can keep, and makes a GIF of the
// same images that is no larger.
TEST_F(SaveCommandsTest, TheSmallestGifIsOfferedWhereItCanBeMade) {
  for (int f = 0; f < 20; ++f) Box(f % 3, f, {f, f, f + 40, f + 30}, f % 2 ? kRed : kBlue);
  auto* smallest = Find<QCheckBox>("smallestGifCheck");
  auto* item = Find<QAction>("smallestGifAction");
  EXPECT_TRUE(smallest->isEnabled());
  EXPECT_FALSE(smallest->isChecked());
  for (const char* ruling : {"transparentGifCheck", "unchangedPixelsCheck"}) {
    QTest::mouseClick(Find<QCheckBox>(ruling), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_FALSE(smallest->isEnabled()) << ruling;
    EXPECT_FALSE(item->isEnabled()) << ruling;
    QTest::mouseClick(Find<QCheckBox>(ruling), Qt::LeftButton, {}, QPoint(6, 8));
  }
  QTest::mouseClick(Find<QCheckBox>("sizeOptimizationCheck"), Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_FALSE(smallest->isEnabled());
  QTest::mouseClick(Find<QCheckBox>("sizeOptimizationCheck"), Qt::LeftButton, {}, QPoint(6, 8));
  ASSERT_TRUE(smallest->isEnabled());

  Save(kGif, Path("plain.gif"));
  item->trigger();
  EXPECT_TRUE(smallest->isChecked());
  Save(kGif, Path("smallest.gif"));
  EXPECT_TRUE(questions.errors.isEmpty()) << questions.errors.join('\n').toStdString();
  EXPECT_EQ(GifImageCount(Path("smallest.gif")), GifImageCount(Path("plain.gif")));
  EXPECT_GT(GifImageCount(Path("plain.gif")), 10);
  EXPECT_LE(QFileInfo(Path("smallest.gif")).size(), QFileInfo(Path("plain.gif")).size());
  // Exactly the core's smallest GIF of the document, and its plain one without the option.
  GifOptions options;
  options.smallest = true;
  EXPECT_EQ(Bytes(ReadAll(Path("smallest.gif"))), BuildGifBytes(window->doc(), options));
  EXPECT_EQ(Bytes(ReadAll(Path("plain.gif"))), BuildGifBytes(window->doc(), GifOptions{}));
}

// The picture as shown at track 1, frame 20, when the frame shown is asked for: tracks 0..1
// up to frame 20 only, at its own size, without zoom, margin, focus rectangle or pointer
// cross; with the whole-score switch, or the whole drawing asked for, the whole score.
TEST_F(SaveCommandsTest, StillPicturesShowWhatTheDisplayShowsAtItsOwnSize) {
  Box(0, 5, {10, 10, 30, 30}, kRed);
  Box(1, 20, {40, 10, 60, 30}, kGreen, {50, 100});
  Box(1, 21, {70, 10, 90, 30}, kBlue);
  Box(2, 3, {100, 10, 120, 30}, kMagenta);
  window->ZoomIn();
  window->ZoomIn();
  Find<QCheckBox>("pointerCrossCheck")->setChecked(true);
  Find<ScoreGridWidget>("scoreGrid")->SetCurrentCell(21, 1);

  Save(kBmp, Path("upto20.bmp"), 1);
  const QImage upTo20 = ReadPicture(Path("upto20.bmp"));
  ASSERT_EQ(upTo20.size(), QSize(200, 200));
  EXPECT_EQ(PixelOf(upTo20, 20, 20), kRed);
  EXPECT_EQ(PixelOf(upTo20, 50, 20), kGreen);
  EXPECT_EQ(PixelOf(upTo20, 80, 20), kWhite);   // frame 21
  EXPECT_EQ(PixelOf(upTo20, 110, 20), kWhite);  // track 2
  EXPECT_EQ(PixelOf(upTo20, 50, 150), kWhite);  // no pointer cross
  EXPECT_EQ(PixelOf(upTo20, 0, 0), kWhite);     // no focus rectangle

  // The whole drawing, as the save dialog offers first.
  Save(kPng, Path("drawing.png"));
  const QImage drawing = ReadPicture(Path("drawing.png"));
  EXPECT_EQ(PixelOf(drawing, 80, 20), kBlue);
  EXPECT_EQ(PixelOf(drawing, 110, 20), kMagenta);
  EXPECT_EQ(PixelOf(drawing, 50, 150), kWhite);

  Find<QAction>("wholeScoreAction")->trigger();
  Save(kJpeg, Path("whole.jpg"), 1);
  const QImage whole = ReadPicture(Path("whole.jpg"));
  ASSERT_EQ(whole.size(), QSize(200, 200));
  EXPECT_TRUE(Near(PixelOf(whole, 80, 20), kBlue));
  EXPECT_TRUE(Near(PixelOf(whole, 110, 20), kMagenta));
  EXPECT_TRUE(Near(PixelOf(whole, 150, 150), kWhite));
  EXPECT_EQ(questions.messages.size(), 3);
}

TEST_F(SaveCommandsTest, CopyingWithTheMaskViewCopiesTheMaskWithOutlines) {
  window->doc().mask = Image(200, 200, kYellow);
  auto* maskButton = Find<QToolButton>("showMaskButton");
  maskButton->setEnabled(true);
  maskButton->setChecked(true);
  Cell cell;
  cell.used = 1;
  cell.mode = ModeCode(DrawMode::FillRect);
  cell.penColor = kRed;
  cell.brushColor = kGreen;
  cell.penSize = 1;
  cell.rect = {10, 10, 30, 30};
  SetCell(score()[0], 0, cell);
  QGuiApplication::clipboard()->clear();

  QTest::mouseClick(Find<QPushButton>("copyPictureButton"), Qt::LeftButton);
  EXPECT_TRUE(questions.errors.isEmpty());
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_EQ(copied.size(), QSize(200, 200));
  EXPECT_EQ(PixelOf(copied, 10, 20), kRed);     // the outline
  EXPECT_EQ(PixelOf(copied, 20, 20), kYellow);  // no fill: the mask shows through
  EXPECT_EQ(PixelOf(copied, 100, 100), kYellow);
  EXPECT_TRUE(Find<ScoreGridWidget>("scoreGrid")->hasFocus());
}

TEST_F(SaveCommandsTest, TheMetafileGoesToTheClipboardAsEmfAndSvg) {
  Box(0, 0, {10, 10, 30, 30}, kBlue);
  questions.swatch = kRed;
  Find<QAction>("metafileBackgroundAction")->trigger();
  EXPECT_TRUE(Find<QAction>("metafileBackgroundAction")->isChecked());
  QGuiApplication::clipboard()->clear();

  Find<QAction>("metafileToClipboardAction")->trigger();
  EXPECT_TRUE(questions.errors.isEmpty());
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  const QByteArray emf = mime->data("image/emf");
  EXPECT_EQ(mime->data("image/x-emf"), emf);
  ASSERT_GT(emf.size(), 88);
  EXPECT_EQ(emf.mid(40, 4), " EMF");
  EXPECT_TRUE(test::WalkEmf(Bytes(emf)).problems.empty());
  EXPECT_TRUE(test::ConvertWithLibemf2svg(Bytes(emf)).has_value());
  const QString svg = QString::fromUtf8(mime->data("image/svg+xml"));
  EXPECT_TRUE(svg.contains("<svg"));
  EXPECT_TRUE(svg.contains("#ff0000"));  // the background in the swatch colour
  EXPECT_TRUE(svg.contains("#0000ff"));  // the blue box
  EXPECT_TRUE(questions.messages.isEmpty());
}

}  // namespace
}  // namespace pirukado
