/*
 * Checks animated WebP output by decoding it again and comparing it with what the GIF build shows.
 * ForEachShownFrame supplies the reference pictures and start times, BuildWebpBytes encodes the
 * same document, and libwebp's decoder turns the bytes back into whole canvases with end times.
 * Lossless output has to match exactly and lossy output closely, while settings or sizes outside
 * the format's limits have to throw.
 */
#include "core/export/webp_animation.h"

#include <gtest/gtest.h>
#include <webp/demux.h>

#include <cstdlib>

#include "core/common/error.h"

namespace pirukado {
namespace {

// frames[i] stays on screen until endTimes[i], counted from the start of the animation, so both
// vectors grow together. loops stays -1 if no decoder could be made, which a test expecting 0 then
// reports.
struct Decoded {
  std::vector<Image> frames;
  std::vector<int> endTimes;  // milliseconds
  int loops = -1;
};

// Composes every frame with libwebp's animation decoder.
Decoded Decode(const std::vector<std::uint8_t>& bytes) {
  WebPData data{bytes.data(), bytes.size()};
  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  options.color_mode = MODE_RGBA;
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  Decoded out;
  if (decoder == nullptr) return out;
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(decoder, &info);
  out.loops = int(info.loop_count);
  while (WebPAnimDecoderHasMoreFrames(decoder)) {
    std::uint8_t* rgba = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder, &rgba, &timestamp)) break;
    Image frame(int(info.canvas_width), int(info.canvas_height));
    for (int y = 0; y < frame.Height(); ++y) {
      for (int x = 0; x < frame.Width(); ++x) {
        // The decoder owns this buffer and reuses it for the next frame, so the colours are copied
        // out here; the fourth byte, alpha, is dropped.
        const std::uint8_t* p = rgba + (std::size_t(y) * info.canvas_width + x) * 4;
        frame.Row(y)[x] = RGB(p[0], p[1], p[2]);
      }
    }
    out.frames.push_back(frame);
    out.endTimes.push_back(timestamp);
  }
  WebPAnimDecoderDelete(decoder);
  return out;
}

Document Drawing() {
  Document doc;
  doc.background = Image(48, 36, RGB(250, 250, 240));
  for (int f = 0; f <= 9; ++f) {
    if (f == 5) continue;  // an empty frame: the GIF drops its step and its wait
    Cell c;
    c.used = 1;
    c.mode = ModeCode(f == 8 ? DrawMode::Dot : DrawMode::Pen);
    c.point = {4 + 4 * f, 30 - 3 * f};
    c.penColor = RGB(std::uint8_t(20 * f), 40, 200);
    c.penSize = std::uint8_t(1 + f % 3);
    SetCell(doc.score[std::size_t(f / 5)], f, c);
  }
  // Waits are in hundredths of a second. 0 and -1 both take the pace, and 65536 + 3 has to last
  // 655390 ms; cut to 16 bits it would be 30 ms.
  const std::int32_t waits[] = {0, 1, 7, 250, 65536 + 3, 40, -1, 12, 0, 9};
  std::copy(std::begin(waits), std::end(waits), doc.frameWaits.begin());
  return doc;
}

TEST(WebpAnimation, LosslessFramesAreTheGifsEachUntilTheNextChange) {
  Document doc = Drawing();
  for (const bool reverse : {false, true}) {
    doc.view.reversePlay = reverse;
    doc.view.laserView = reverse;  // the overlays change frames as they do in the GIF
    std::vector<Image> frames;
    std::vector<int> ends;
    const int pace = reverse ? 7 : kDefaultZeroWaitPace;
    ForEachShownFrame(
        doc,
        [&](const ShownFrame& f) {
          frames.push_back(*f.picture);
          // A picture ends when the next one starts, so the start of step 0 is left out and the
          // total length closes the list after the walk. Hundredths times 10 give milliseconds.
          if (f.step > 0) ends.push_back(int(10 * f.start));
        },
        {}, pace);
    ends.push_back(int(10 * ShownAnimationLength(doc, pace)));
    // The steps' own times: waits, and the pace where there is none.
    const std::vector<std::int64_t> starts =
        StepStartTimes(doc.frameWaits, LastUsedFrame(doc.score), pace);
    EXPECT_EQ(ends.back(), 10 * starts.back());
    WebpOptions options;
    options.zeroWaitPace = pace;
    const Decoded decoded = Decode(BuildWebpBytes(doc, options));
    EXPECT_EQ(decoded.loops, 0);
    ASSERT_EQ(decoded.frames.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
      EXPECT_TRUE(decoded.frames[i] == frames[i]) << "frame " << i;
    }
    EXPECT_EQ(decoded.endTimes, ends);
  }
}

TEST(WebpAnimation, LossyFramesComeCloseAtTheSameTimes) {
  const Document doc = Drawing();
  WebpOptions options;
  options.lossyQuality = 90;
  const Decoded decoded = Decode(BuildWebpBytes(doc, options));
  const Decoded lossless = Decode(BuildWebpBytes(doc, WebpOptions{}));
  ASSERT_EQ(decoded.frames.size(), lossless.frames.size());
  EXPECT_EQ(decoded.endTimes, lossless.endTimes);
  const Image& got = decoded.frames.back();
  const Image& want = lossless.frames.back();
  double error = 0;
  for (std::size_t i = 0; i < got.Pixels().size(); ++i) {
    const Color a = got.Pixels()[i], b = want.Pixels()[i];
    error += std::abs(RedOf(a) - RedOf(b)) + std::abs(GreenOf(a) - GreenOf(b)) +
             std::abs(BlueOf(a) - BlueOf(b));
  }
  // Mean difference per channel: 48 x 36 pixels with 3 channels are 5184 values, so the summed
  // error has to stay below 31104.
  EXPECT_LT(error / double(got.Pixels().size() * 3), 6.0);
}

TEST(WebpAnimation, RefusesWhatAWebpCannotHold) {
  Document doc;
  WebpOptions bad;
  bad.lossyQuality = 101;
  EXPECT_THROW(BuildWebpBytes(doc, bad), Error);
  // A WebP side holds at most 16383 pixels, so 16384 is the first width that fails.
  doc.background = Image(16384, 1);
  EXPECT_THROW(BuildWebpBytes(doc, WebpOptions{}), Error);
  doc.background = Image(0, 0);
  EXPECT_THROW(BuildWebpBytes(doc, WebpOptions{}), Error);
}

}  // namespace
}  // namespace pirukado
