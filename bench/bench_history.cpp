#include <benchmark/benchmark.h>

#include "bench/sample_scores.h"
#include "core/picture/image.h"
#include "core/score/history.h"

namespace pirukado {
namespace {

Document FullDocument() {
  Document doc;
  doc.score = MakeFullScore();
  doc.background = Image(640, 480, kWhite);
  doc.mask = Image(640, 480, 0x808080);
  return doc;
}

// Recording a stroke, then taking it back and doing it again: the cost of one step on a
// full score over a 640 x 480 picture. "bytes_per_step" is what a stroke adds to the history.
void BM_StrokeStepUndoRedo(benchmark::State& state) {
  Document doc = FullDocument();
  DocumentHistory history(doc);
  doc.score[1].points[10].x += 1;
  history.Record("stroke", doc, kScorePart);
  for (auto _ : state) {
    history.Undo(doc);
    history.Redo(doc);
    benchmark::DoNotOptimize(doc.score[1].points[10]);
  }
  doc.score[1].points[11].x += 1;
  const std::size_t before = history.Bytes();
  history.Record("stroke", doc, kScorePart);
  state.counters["bytes_per_step"] = double(history.Bytes() - before);
}
BENCHMARK(BM_StrokeStepUndoRedo)->Unit(benchmark::kMillisecond);

void BM_RecordStrokeStep(benchmark::State& state) {
  Document doc = FullDocument();
  DocumentHistory history(doc);
  int i = 0;
  for (auto _ : state) {
    doc.score[i % 5].points[i % 500].x += 1;
    history.Record("stroke", doc, kScorePart);
    ++i;
  }
}
BENCHMARK(BM_RecordStrokeStep)->Unit(benchmark::kMillisecond);

// A picture step (a new background or contour tracing): undo and redo copy the picture back.
void BM_PictureStepUndoRedo(benchmark::State& state) {
  Document doc = FullDocument();
  DocumentHistory history(doc);
  doc.maskUndo = doc.mask;
  doc.mask = Image(640, 480, 0x202020);
  history.Record("contours", doc, kMaskPart);
  for (auto _ : state) {
    history.Undo(doc);
    history.Redo(doc);
    benchmark::DoNotOptimize(doc.mask->Pixels().data());
  }
}
BENCHMARK(BM_PictureStepUndoRedo)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pirukado
