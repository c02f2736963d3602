// The window as the user meets it: undo and redo on a full score over a 640 x 480 picture,
// and the opening of a large photo, each timed until the picture and the grid are drawn.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

#include "bench/sample_scores.h"
#include "core/drawing/grid_cursor.h"
#include "core/io/bmp.h"
#include "core/io/score_file.h"
#include "core/picture/image.h"
#include "qt/picture_io.h"
#include "ui/dialogs/playback_window.h"
#include "ui/dialogs/scripted_questions.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/score_grid_widget.h"

namespace pirukado {
namespace {

// One application for the run, with settings of its own in a folder that goes with it.
struct Application {
  Application() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QApplication>(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("pirukado-bench"));
    QApplication::setApplicationName(QStringLiteral("pirukado-bench"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  }
  int argc = 1;
  char name[9] = "pirukado";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QApplication> app;
  QTemporaryDir settings;
};

Application& App() {
  static Application app;
  return app;
}

// A window showing a full 640 x 480 score at its last frame, loaded from a file as the user
// would load it, with the whole score selected.
struct FullScoreWindow {
  FullScoreWindow() {
    const std::vector<std::uint8_t> bytes =
        EncodeScoreFile(MakeFullScore(), FrameWaits{}, 640, 480);
    const QString path = dir.filePath("full.pkd");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    file.close();
    window.show();
    window.OpenFiles({path});
    grid()->Select({0, 0, kLastFrame, kTrackCount - 1});
    QApplication::processEvents();
  }
  ScoreGridWidget* grid() { return window.findChild<ScoreGridWidget*>("scoreGrid"); }
  QAction* Item(const char* name) { return window.findChild<QAction*>(name); }
  // Undo then redo, each drawn before the next. "per_step" is the wall time of one of them.
  void UndoRedo() {
    Item("undoAction")->trigger();
    QApplication::processEvents();
    Item("redoAction")->trigger();
    QApplication::processEvents();
  }

  Application& app = App();  // before any widget
  QTemporaryDir dir;
  ScriptedQuestions questions;
  MainWindow window{questions};
};

// A score step: the whole score flipped. Time per pair of undo and redo.
void BM_WindowUndoRedoScoreStep(benchmark::State& state) {
  FullScoreWindow w;
  w.Item("flipLeftRightAction")->trigger();
  for (auto _ : state) w.UndoRedo();
  state.counters["per_step"] = benchmark::Counter(
      2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WindowUndoRedoScoreStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// A picture step: a new 640 x 480 background read from a file.
void BM_WindowUndoRedoPictureStep(benchmark::State& state) {
  FullScoreWindow w;
  const QString path = w.dir.filePath("picture.bmp");
  Image picture(640, 480, kWhite);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) picture.SetPixel(x, y, Color(std::uint32_t(x * 3 + y * 640)));
  }
  WriteBmpFile(path.toStdString(), picture);
  w.window.OpenFiles({path});
  for (auto _ : state) w.UndoRedo();
  state.counters["per_step"] = benchmark::Counter(
      2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WindowUndoRedoPictureStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 3000 x 2000 photo-like PNG: smooth shading under fine noise, so that it compresses as a
// photo does, not as a flat drawing.
QString WritePhotoPng(const QTemporaryDir& dir) {
  const QString path = dir.filePath("photo.png");
  QImage photo(3000, 2000, QImage::Format_RGB32);
  std::uint32_t noise = 12345;
  for (int y = 0; y < photo.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
    for (int x = 0; x < photo.width(); ++x) {
      noise = noise * 1664525u + 1013904223u;
      const int grain = int(noise >> 28) - 8;
      row[x] = qRgb(std::clamp(x / 12 + grain, 0, 255), std::clamp(y / 8 + grain, 0, 255),
                    std::clamp((x + y) / 20 + grain, 0, 255));
    }
  }
  photo.save(path, "PNG");
  return path;
}

// What a plain decoder takes for the photo: the yardstick for the next two.
void BM_DecodeLargePng(benchmark::State& state) {
  App();
  QTemporaryDir dir;
  const QString path = WritePhotoPng(dir);
  for (auto _ : state) {
    QImageReader reader(path);
    benchmark::DoNotOptimize(reader.read());
  }
}
BENCHMARK(BM_DecodeLargePng)->Unit(benchmark::kMillisecond)->UseRealTime();

// The careful reader the window and the batch tool use, on the same photo.
void BM_ReadLargePicture(benchmark::State& state) {
  App();
  QTemporaryDir dir;
  const QString path = WritePhotoPng(dir);
  for (auto _ : state) benchmark::DoNotOptimize(ReadAnyPictureFile(path.toStdString()));
}
BENCHMARK(BM_ReadLargePicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening the photo as the background in the window, until it is drawn: read, the undo step
// and the view.
void BM_WindowOpenLargePicture(benchmark::State& state) {
  FullScoreWindow w;
  const QString path = WritePhotoPng(w.dir);
  for (auto _ : state) {
    w.window.OpenFiles({path});
    QApplication::processEvents();
  }
}
BENCHMARK(BM_WindowOpenLargePicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// One step of test playback over a 3000 x 2000 picture fitted to the screen: the next frame
// of a full score drawn, scaled and painted. At a 100 ms wait the pace holds while this
// stays well under 100 ms.
void BM_PlaybackStepLargePicture(benchmark::State& state) {
  App();
  Document doc;
  doc.background = Image(3000, 2000, kWhite);
  doc.score = MakeFullScore();
  PlaybackWindow window(doc);
  window.show();
  QApplication::processEvents();
  window.Start();
  for (auto _ : state) {
    window.FinishStep();
    QApplication::processEvents();
  }
  window.Stop();
}
BENCHMARK(BM_PlaybackStepLargePicture)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pirukado
