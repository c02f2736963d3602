// The score edits on scores and selections the input makes: none may fail but with an
// Error, and a flip done twice gives the score back.
#include "core/common/error.h"
#include "core/edit/grid_range.h"
#include "core/edit/score_adjust.h"
#include "core/edit/score_clipboard.h"
#include "core/edit/score_transform.h"
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pirukado;
  FuzzedDataProvider in(data, size);
  const int width = in.ConsumeIntegralInRange(1, 16384);
  const int height = in.ConsumeIntegralInRange(1, 16384);
  GridPosition pos;
  pos.track = in.ConsumeIntegralInRange(0, kTrackCount - 1);
  pos.Col = in.ConsumeIntegralInRange(1, kFrameCount);
  const int left = in.ConsumeIntegralInRange(1, kFrameCount);
  const int top = in.ConsumeIntegralInRange(0, kTrackCount - 1);
  // Right and bottom are drawn from left and top upwards, so the selection is never inverted.
  // Columns count from 1, tracks from 0.
  pos.selection = {left, top, in.ConsumeIntegralInRange(left, kFrameCount),
                   in.ConsumeIntegralInRange(top, kTrackCount - 1)};
  const int operation = in.ConsumeIntegralInRange(0, 9);
  // Shared by the interval, pen size and track exchange cases, each of which reads it in its own
  // way.
  const int count = in.ConsumeIntegralInRange(-2, 501);
  const int percent = in.ConsumeIntegralInRange(0, 400);
  const Score original = fuzz::ScoreFrom(in, kLastFrame, width, height, 64);

  Score score = original;
  // Each flip undoes itself, also for coordinates far outside the picture.
  for (const auto flip : {GeometricTransform::FlipLeftRight, GeometricTransform::FlipUpDown}) {
    // Outside the try block, so even an Error ends the run here. The check also means the edit
    // below starts from the original score.
    TransformScoreBlock(score, pos, width, height, flip);
    TransformScoreBlock(score, pos, width, height, flip);
    PIRUKADO_FUZZ_CHECK(score == original);
  }

  // The other edits: only an Error may stop them.
  try {
    ScoreClipboard clipboard;
    switch (operation) {
      case 0:
        TransformScoreBlock(score, pos, width, height, GeometricTransform::RotateLeft);
        break;
      case 1:
        TransformScoreBlock(score, pos, width, height, GeometricTransform::RotateRight);
        break;
      case 2:
        AdjustInterval(score, pos, count);
        break;
      case 3:
        CopyCells(score, pos, clipboard);
        // The paste goes to a newly drawn column, while the selection stays as it was for the
        // copy. With the input used up this gives 1, the lower bound.
        pos.Col = in.ConsumeIntegralInRange(1, kFrameCount);
        PasteCells(score, pos, clipboard);
        break;
      case 4:
        CutCells(score, pos, clipboard);
        break;
      case 5:
        DeleteCells(score, pos);
        break;
      case 6: {
        // At most 64 pixels a side, though the score's coordinates may span 16384, so scaling by
        // up to 400 percent stays cheap.
        Image picture(std::min(width, 64), std::min(height, 64));
        ScaleScoreAndPicture(score, picture, percent);
        break;
      }
      case 7:
        // The cast wraps: -2 becomes 254 and 501 becomes 245.
        SetPenSize(score, pos, std::uint8_t(count));
        break;
      case 8:
        SelectStroke(score, pos);
        break;
      default:
        // The remainder keeps the sign of count, so the first track runs from -3 (count -2) to 5
        // (count 6), past both ends of the valid tracks.
        ExchangeTracks(score, count % 7 - 1, pos.track);
        break;
    }
  } catch (const Error&) {
  }
  return 0;
}
