// A full refresh of the main window as the user waits for it: the whole score drawn over the
// picture, zoomed, and the visible part of the picture control painted.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <memory>

#include "bench/sample_scores.h"
#include "ui/dialogs/scripted_questions.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/picture_view_widget.h"

namespace pirukado {
namespace {

struct Setup {
  int width, height, zoom, visibleWidth, visibleHeight;
};

// Picture size, zoom, and the part of the display a large screen shows.
constexpr Setup kSetups[] = {
    {640, 480, 1, 660, 500},
    {1000, 1000, 6, 1280, 1000},
};

std::unique_ptr<MainWindow> MakeWindow(ScriptedQuestions& questions, const Setup& s) {
  auto window = std::make_unique<MainWindow>(questions);
  window->doc().score = MakeFullScore();
  window->doc().background = Image(s.width, s.height, kWhite);
  window->findChild<QAction*>("wholeScoreAction")->setChecked(true);  // the whole score, every time
  while (window->Zoom() < s.zoom) {
    window->ZoomIn();
  }
  window->RefreshDisplay();
  return window;
}

// RefreshDisplay, then the picture control painted into a screen-sized picture at the
// middle of the display, where the zoomed picture lies.
void BM_FullRefresh(benchmark::State& state) {
  const Setup& s = kSetups[state.range(0)];
  ScriptedQuestions questions;
  auto window = MakeWindow(questions, s);
  auto* view = window->findChild<PictureViewWidget*>("pictureView");
  QImage screen(s.visibleWidth, s.visibleHeight, QImage::Format_RGB32);
  const QRect visible((view->width() - s.visibleWidth) / 2, (view->height() - s.visibleHeight) / 2,
                      s.visibleWidth, s.visibleHeight);
  for (auto _ : state) {
    window->RefreshDisplay();
    view->render(&screen, QPoint(), QRegion(visible));
    benchmark::DoNotOptimize(screen.constBits());
  }
  state.SetLabel(QString("%1x%2 zoom %3, display %4x%5")
                     .arg(s.width)
                     .arg(s.height)
                     .arg(s.zoom)
                     .arg(view->width())
                     .arg(view->height())
                     .toStdString());
}
BENCHMARK(BM_FullRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Only the painting of the visible part (scrolling, exposing).
void BM_PaintVisible(benchmark::State& state) {
  const Setup& s = kSetups[state.range(0)];
  ScriptedQuestions questions;
  auto window = MakeWindow(questions, s);
  auto* view = window->findChild<PictureViewWidget*>("pictureView");
  QImage screen(s.visibleWidth, s.visibleHeight, QImage::Format_RGB32);
  const QRect visible((view->width() - s.visibleWidth) / 2, (view->height() - s.visibleHeight) / 2,
                      s.visibleWidth, s.visibleHeight);
  for (auto _ : state) {
    view->render(&screen, QPoint(), QRegion(visible));
    benchmark::DoNotOptimize(screen.constBits());
  }
}
BENCHMARK(BM_PaintVisible)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pirukado
namespace pirukado {
namespace {
void BM_RefreshOnly(benchmark::State& state) {
  const Setup& s = kSetups[state.range(0)];
  ScriptedQuestions questions;
  auto window = MakeWindow(questions, s);
  for (auto _ : state) {
    window->RefreshDisplay();
  }
}
BENCHMARK(BM_RefreshOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}  // namespace
}  // namespace pirukado

// The application object lives in main so that it goes before Qt's own statics do.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
