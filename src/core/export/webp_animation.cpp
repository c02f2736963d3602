#include "core/export/webp_animation.h"

#include <webp/encode.h>
#include <webp/mux.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <limits>
#include <memory>

#include "core/common/error.h"
#include "core/io/atomic_file.h"

namespace pirukado {

namespace {

constexpr int kMaxWebpSide = 16383;  // WEBP_MAX_DIMENSION

struct EncoderDelete {
  void operator()(WebPAnimEncoder* encoder) const { WebPAnimEncoderDelete(encoder); }
};
using EncoderHandle = std::unique_ptr<WebPAnimEncoder, EncoderDelete>;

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

  // Copies the inclusive rectangle of the picture in, opaque.
  void CopyIn(const Image& picture, const Rect& area) {
    for (int y = area.Top; y <= area.Bottom; ++y) {
      const Color* src = picture.Row(y);
      std::uint32_t* dst = picture_.argb + std::ptrdiff_t(y) * picture_.argb_stride;
      for (int x = area.Left; x <= area.Right; ++x) {
        const Color c = src[x];
        dst[x] = 0xFF000000u | (std::uint32_t(RedOf(c)) << 16) | (std::uint32_t(GreenOf(c)) << 8) |
                 BlueOf(c);
      }
    }
  }
  WebPPicture* Get() { return &picture_; }

 private:
  WebPPicture picture_{};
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
  if (options.LossyQuality) {
    const int q = *options.LossyQuality;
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

std::string EncoderError(WebPAnimEncoder* encoder) {
  const char* text = WebPAnimEncoderGetError(encoder);
  return text != nullptr && *text != '\0' ? std::string(" (") + text + ")" : std::string();
}

}  // namespace

std::vector<std::uint8_t> BuildWebpBytes(const Document& doc, const WebpOptions& options,
                                         const ExportProgress& progress) {
  const Image& bg = doc.BackgroundImage;
  if (bg.Width() > kMaxWebpSide || bg.Height() > kMaxWebpSide) {
    throw Error::TooLargeFor(FileFormat::Webp, bg.Width(), bg.Height());
  }
  if (bg.Empty()) throw Error::EmptyPicture(FileFormat::Webp);
  const WebPConfig config = FrameConfig(options);
  const KeepLargeBlocks keep;

  WebPAnimEncoderOptions animOptions;
  if (!WebPAnimEncoderOptionsInit(&animOptions))
    throw Error::Encoding(FileFormat::Webp, "the encoder could not start");
  animOptions.anim_params.loop_count = 0;  // forever, as the GIF loops
  EncoderHandle encoder(WebPAnimEncoderNew(bg.Width(), bg.Height(), &animOptions));
  if (!encoder) throw Error::Encoding(FileFormat::Webp, "the encoder could not start");

  FramePicture frame(bg.Width(), bg.Height());
  const int pace = std::max(options.zeroWaitPace, 0);
  // Milliseconds, as the encoder counts them; an animation longer than it can count keeps
  // its last frames at the end.
  auto milliseconds = [](std::int64_t hundredths) {
    return int(std::min<std::int64_t>(hundredths * 10, std::numeric_limits<int>::max()));
  };
  ForEachShownFrame(
      doc,
      [&](const ShownFrame& shown) {
        // Outside the changed rectangle the frame picture holds this frame's pixels already.
        frame.CopyIn(*shown.picture, shown.changed);
        if (!WebPAnimEncoderAdd(encoder.get(), frame.Get(), milliseconds(shown.start), &config)) {
          throw Error::Encoding(FileFormat::Webp,
                                "the encoder failed" + EncoderError(encoder.get()));
        }
      },
      progress, pace);
  // The end time gives the last frame its duration.
  if (!WebPAnimEncoderAdd(encoder.get(), nullptr, milliseconds(ShownAnimationLength(doc, pace)),
                          nullptr)) {
    throw Error::Encoding(FileFormat::Webp, "the encoder failed" + EncoderError(encoder.get()));
  }
  WebPData data;
  WebPDataInit(&data);
  if (!WebPAnimEncoderAssemble(encoder.get(), &data)) {
    throw Error::Encoding(FileFormat::Webp, "the encoder failed" + EncoderError(encoder.get()));
  }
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
