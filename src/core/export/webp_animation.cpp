#include "core/export/webp_animation.h"

#include <webp/encode.h>
#include <webp/mux.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "core/common/error.h"
#include "core/io/atomic_file.h"

namespace pirukado {

namespace {

constexpr int kMaxWebpSide = 16383;  // WEBP_MAX_DIMENSION

struct MuxDelete {
  void operator()(WebPMux* mux) const { WebPMuxDelete(mux); }
};
using MuxHandle = std::unique_ptr<WebPMux, MuxDelete>;

// A frame picture of libwebp, freed however the build ends.
class FramePicture {
 public:
  FramePicture(int width, int height) {
    if (!WebPPictureInit(&picture_))
      throw Error::Encoding(FileFormat::Webp, "the encoder could not start");
    picture_.width = width;
    picture_.height = height;
    picture_.use_argb = 1;
    if (!WebPPictureAlloc(&picture_))
      throw Error::Encoding(FileFormat::Webp, "not enough memory for a frame");
  }
  ~FramePicture() { WebPPictureFree(&picture_); }
  FramePicture(const FramePicture&) = delete;
  FramePicture& operator=(const FramePicture&) = delete;

  // Copies the inclusive rectangle of the picture in, opaque; with `previous`, the pixels
  // equal to it are transparent.
  void CopyIn(const Image& picture, const Rect& area, const Image* previous) {
    for (int y = area.top; y <= area.bottom; ++y) {
      const Color* src = picture.Row(y);
      const Color* before = previous ? previous->Row(y) : nullptr;
      std::uint32_t* dst = picture_.argb + std::ptrdiff_t(y - area.top) * picture_.argb_stride;
      for (int x = area.left; x <= area.right; ++x) {
        const Color c = src[x];
        dst[x - area.left] = before != nullptr && before[x] == c
                                 ? 0u
                                 : 0xFF000000u | (std::uint32_t(RedOf(c)) << 16) |
                                       (std::uint32_t(GreenOf(c)) << 8) | BlueOf(c);
      }
    }
  }
  WebPPicture* Get() { return &picture_; }

 private:
  WebPPicture picture_{};
};

// The encoded frames and where they go on the canvas; each is added to the container once
// its duration is known, when the next frame starts.
struct EncodedFrame {
  WebPMemoryWriter data;
  int left = 0;
  int top = 0;
  bool blend = false;
  std::int64_t start = 0;  // hundredths
  EncodedFrame() { WebPMemoryWriterInit(&data); }
  ~EncodedFrame() { WebPMemoryWriterClear(&data); }
  EncodedFrame(const EncodedFrame&) = delete;
  EncodedFrame& operator=(const EncodedFrame&) = delete;
};

// libwebp allocates and frees buffers of megabytes for every frame it encodes. glibc serves
// blocks that big by mapping fresh pages each time, and faulting them in took longer than
// the encoding itself; while the animation is built, big blocks come from the heap and stay
// there for the next frame. The defaults come back afterwards, and the heap is trimmed.
class KeepLargeBlocks {
 public:
#if defined(__GLIBC__)
  KeepLargeBlocks() {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
  }
  ~KeepLargeBlocks() {
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
    mallopt(M_TRIM_THRESHOLD, 128 << 10);
    malloc_trim(0);
  }
#endif
  KeepLargeBlocks(const KeepLargeBlocks&) = delete;
  KeepLargeBlocks& operator=(const KeepLargeBlocks&) = delete;
};

WebPConfig FrameConfig(const WebpOptions& options) {
  WebPConfig config;
  if (options.lossyQuality) {
    const int q = *options.lossyQuality;
    if (q < 0 || q > 100) {
      throw Error::OutOfRange(Quantity::WebpQuality, q, 0, 100);
    }
    // Line drawings over flat colour: the drawing preset keeps edges sharper.
    if (!WebPConfigPreset(&config, WEBP_PRESET_DRAWING, float(q))) {
      throw Error::Encoding(FileFormat::Webp, "the encoder could not start");
    }
    // The preset's method 4 takes four times as long as the lossless frames for hardly
    // smaller files.
    config.method = 2;
  } else {
    // Level 1 of 9: the change rectangles are small, and higher levels cost far more time
    // than they save bytes on them.
    if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, 1)) {
      throw Error::Encoding(FileFormat::Webp, "the encoder could not start");
    }
  }
  if (!WebPValidateConfig(&config))
    throw Error::Encoding(FileFormat::Webp, "the settings are not valid");
  return config;
}

}  // namespace

std::vector<std::uint8_t> BuildWebpBytes(const Document& doc, const WebpOptions& options,
                                         const ExportProgress& progress) {
  const Image& bg = doc.background;
  if (bg.Width() > kMaxWebpSide || bg.Height() > kMaxWebpSide) {
    throw Error::TooLargeFor(FileFormat::Webp, bg.Width(), bg.Height());
  }
  if (bg.Empty()) throw Error::EmptyPicture(FileFormat::Webp);
  WebPConfig config = FrameConfig(options);
  // The frames are encoded one by one, each on the encoder's own threads where it has some.
  config.thread_level = 1;
  const KeepLargeBlocks keep;
  const int pace = std::max(options.zeroWaitPace, 0);

  MuxHandle mux(WebPMuxNew());
  if (!mux) throw Error::Encoding(FileFormat::Webp, "the encoder could not start");
  auto muxFailed = [](WebPMuxError error) {
    if (error != WEBP_MUX_OK) throw Error::Encoding(FileFormat::Webp, "the container failed");
  };
  std::optional<EncodedFrame> pending;
  // A frame lasts until the next starts, in milliseconds as the container counts them (up to
  // 24 bits).
  auto addPending = [&](std::int64_t until) {
    WebPMuxFrameInfo info{};
    info.bitstream.bytes = pending->data.mem;
    info.bitstream.size = pending->data.size;
    info.x_offset = pending->left;
    info.y_offset = pending->top;
    info.duration = int(std::clamp<std::int64_t>(10 * (until - pending->start), 0, 0xFFFFFF));
    info.id = WEBP_CHUNK_ANMF;
    info.dispose_method = WEBP_MUX_DISPOSE_NONE;
    info.blend_method = pending->blend ? WEBP_MUX_BLEND : WEBP_MUX_NO_BLEND;
    muxFailed(WebPMuxPushFrame(mux.get(), &info, 1));
    pending.reset();
  };
  ForEachShownFrame(
      doc,
      [&](const ShownFrame& shown) {
        if (pending) addPending(shown.start);
        // Only the changed rectangle goes to the encoder; the container places frames at
        // even offsets, so it starts on even coordinates. Pixels that did not change are
        // transparent over the frame before.
        Rect area = shown.changed;
        area.left &= ~1;
        area.top &= ~1;
        FramePicture frame(area.right - area.left + 1, area.bottom - area.top + 1);
        frame.CopyIn(*shown.picture, area, shown.previous);
        pending.emplace();
        pending->left = area.left;
        pending->top = area.top;
        pending->blend = shown.previous != nullptr;
        pending->start = shown.start;
        WebPPicture* picture = frame.Get();
        picture->writer = WebPMemoryWrite;
        picture->custom_ptr = &pending->data;
        if (!WebPEncode(&config, picture)) {
          throw Error::Encoding(
              FileFormat::Webp,
              "the encoder failed (error " + std::to_string(int(picture->error_code)) + ")");
        }
      },
      progress, pace);
  addPending(ShownAnimationLength(doc, pace));
  muxFailed(WebPMuxSetCanvasSize(mux.get(), bg.Width(), bg.Height()));
  WebPMuxAnimParams params{};
  params.bgcolor = 0xFFFFFFFFu;
  params.loop_count = 0;  // forever, as the GIF loops
  muxFailed(WebPMuxSetAnimationParams(mux.get(), &params));
  WebPData data;
  WebPDataInit(&data);
  muxFailed(WebPMuxAssemble(mux.get(), &data));
  std::vector<std::uint8_t> bytes(data.bytes, data.bytes + data.size);
  WebPDataClear(&data);
  return bytes;
}

void BuildWebp(const std::string& fileName, const Document& doc, const WebpOptions& options,
               const ExportProgress& progress) {
  const std::vector<std::uint8_t> bytes = BuildWebpBytes(doc, options, progress);
  WriteFileAtomically(fileName, bytes);
}

}  // namespace pirukado
