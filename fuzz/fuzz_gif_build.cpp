// The GIF build on small scores the input makes: reverse playback shows exactly the
// forward steps in the opposite order, and every GIF built decodes with giflib.
#include <gif_lib.h>

#include <cstring>
#include <vector>

#include "core/gif/gif_build.h"
#include "core/gif/step_pictures.h"
#include "fuzz/fuzz_common.h"

namespace {

// A read position over borrowed bytes, which must outlive the giflib handle that reads through it.
struct Reader {
  const std::vector<std::uint8_t>* bytes;
  std::size_t at = 0;
};

// giflib hands back the Reader through UserData. The count is cut to what is left, so a truncated
// GIF gives a short read, then 0, and never a copy past the end.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int wanted) {
  auto* r = static_cast<Reader*>(gif->UserData);
  const std::size_t n = std::min<std::size_t>(std::size_t(wanted), r->bytes->size() - r->at);
  std::memcpy(out, r->bytes->data() + r->at, n);
  r->at += n;
  return int(n);
}

bool DecodesWithGiflib(const std::vector<std::uint8_t>& bytes) {
  Reader reader{&bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, &ReadFromMemory, &error);
  if (gif == nullptr) return false;
  // Taken before the close, which frees gif and its ImageCount. A file that parses but holds no
  // image fails too.
  const bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount >= 1;
  DGifCloseFile(gif, &error);
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pirukado;
  FuzzedDataProvider in(data, size);
  const int width = in.ConsumeIntegralInRange(1, 40);
  const int height = in.ConsumeIntegralInRange(1, 40);
  GifOptions options;
  options.sizeOptimization = in.ConsumeBool();
  options.transparent = in.ConsumeBool();
  options.unchangedPixelsTransparent = in.ConsumeBool();
  options.colors = ColorReduction(in.ConsumeIntegralInRange(0, 7));
  options.mergeShortSteps = in.ConsumeBool();
  options.zeroWaitPace = in.ConsumeIntegralInRange(0, 20);
  options.unchangedPixelsColor = in.ConsumeIntegral<std::uint32_t>() & 0xFFFFFF;
  options.fastReduction = in.ConsumeBool();
  // Given to the reverse walk alone: the pictures must match the forward ones however small the
  // budget is.
  const std::size_t undoBudget = in.ConsumeIntegralInRange<std::size_t>(1, 4096);
  Document doc;
  doc.background = Image(width, height, in.ConsumeIntegral<std::uint32_t>() & 0xFFFFFF);
  doc.view.laserView = in.ConsumeBool();
  doc.view.penView = in.ConsumeBool();
  if (doc.view.penView)
    doc.penPicture = Image(3, 2, in.ConsumeIntegral<std::uint32_t>() & 0xFFFFFF);
  // Covers negative waits and values above 65535, the most a GIF's 16-bit delay field holds.
  for (auto& wait : doc.frameWaits) wait = in.ConsumeIntegralInRange(-2, 70000);
  doc.score = fuzz::ScoreFrom(in, 12, width, height, 16);

  std::vector<Image> forward;
  StepVisitor keep;
  // Keeps a copy of each picture, so the comparison does not depend on the reference after the
  // callback returns.
  keep.picture = [&](int, const Image& picture) { forward.push_back(picture); };
  ForEachStep(doc, false, keep);
  std::vector<Image> reverse;
  StepVisitor keepReverse;
  keepReverse.picture = [&](int, const Image& picture) { reverse.push_back(picture); };
  ForEachStep(doc, true, keepReverse, undoBudget);
  PIRUKADO_FUZZ_CHECK(forward.size() == reverse.size());
  for (std::size_t i = 0; i < forward.size(); ++i) {
    // With three steps, reverse[0] must equal forward[2] and reverse[2] forward[0]; the size check
    // above keeps both indexes in range.
    PIRUKADO_FUZZ_CHECK(reverse[i] == forward[forward.size() - 1 - i]);
  }

  // No try block here, so an exception from the build ends the run as a finding too.
  for (const bool backwards : {false, true}) {
    doc.view.reversePlay = backwards;
    PIRUKADO_FUZZ_CHECK(DecodesWithGiflib(BuildGifBytes(doc, options)));
  }
  return 0;
}
