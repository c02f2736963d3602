/*
 * Encodes the steps of a drawing, with a song if one is given, into an MP4, WebM or Matroska file.
 * BuildVideo checks the options, then VideoBuilder chooses codecs, works out when each picture
 * shows and opens the encoders. A picture passes through the canvas and the pixel converter to the
 * video encoder, and the sound is then resampled and encoded up to the end of that frame, so both
 * streams grow together. Pictures are timed in ticks and sound in source samples, both from the
 * video's start. The muxer writes through callbacks into an atomic file writer, committed only
 * after the trailer is flushed.
 */
#include "core/video/video_export.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/gif/step_pictures.h"
#include "core/io/atomic_file.h"
#include "core/video/video_timing.h"

namespace pirukado {

namespace {

// H.264 level 6.2, VP9 level 6.2 and AV1 level 6.3 all end at this many pixels a picture,
// and none of them takes a side longer than 16384.
constexpr std::int64_t kLargestVideoPixels = 35651584;
// Both limits are inclusive: 8192 x 4352 is exactly the largest number of pixels, and one more row
// is refused. FFV1 is exempt from both.
constexpr int kLargestVideoSide = 16384;
// How long the sound fades out when the video ends with the drawing, in seconds.
constexpr double kFadeSeconds = 0.5;

std::string LibraryReason(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

struct FormatDelete {
  void operator()(AVFormatContext* c) const { avformat_free_context(c); }
};
struct CodecDelete {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDelete {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDelete {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScaleDelete {
  void operator()(SwsContext* c) const { sws_freeContext(c); }
};
struct ResampleDelete {
  void operator()(SwrContext* c) const { swr_free(&c); }
};
struct FifoDelete {
  void operator()(AVAudioFifo* f) const { av_audio_fifo_free(f); }
};
struct IoDelete {
  void operator()(AVIOContext* io) const {
    // The buffer is freed through the context, because the library may have replaced the one it
    // was given. Nothing is flushed here: bytes still in the buffer are dropped.
    if (io == nullptr) return;
    av_freep(&io->buffer);
    avio_context_free(&io);
  }
};
using FormatHandle = std::unique_ptr<AVFormatContext, FormatDelete>;
using CodecHandle = std::unique_ptr<AVCodecContext, CodecDelete>;
using FrameHandle = std::unique_ptr<AVFrame, FrameDelete>;
using PacketHandle = std::unique_ptr<AVPacket, PacketDelete>;
using ScaleHandle = std::unique_ptr<SwsContext, ScaleDelete>;
using ResampleHandle = std::unique_ptr<SwrContext, ResampleDelete>;
using FifoHandle = std::unique_ptr<AVAudioFifo, FifoDelete>;
using IoHandle = std::unique_ptr<AVIOContext, IoDelete>;

// The codecs a video is made with, and the names the user knows them by.
struct CodecChoice {
  const char* muxer = nullptr;
  // In order of preference; FindEncoder stops at the first name it finds.
  std::vector<const char*> videoEncoders;  // the first the libraries have is taken
  const char* videoName = nullptr;
  AVPixelFormat pixelFormat = AV_PIX_FMT_YUV420P;
  bool subsampled = true;  // needs even sides
  const char* audioEncoder = nullptr;
  const char* audioName = nullptr;
  VideoCodec codec = VideoCodec::H264;
  // Set when lossless Matroska swaps H.264 for FFV1. The codec field still says H264 then, so this
  // flag has to be tested before it.
  bool ffv1 = false;
};

CodecChoice ChooseCodecs(VideoContainer container, const VideoOptions& options) {
  CodecChoice c;
  c.muxer = container == VideoContainer::Mp4    ? "mp4"
            : container == VideoContainer::Webm ? "webm"
                                                : "matroska";
  c.codec = options.codec.value_or(container == VideoContainer::Webm ? VideoCodec::Vp9
                                                                     : VideoCodec::H264);
  if (container == VideoContainer::Webm && c.codec == VideoCodec::H264) {
    throw Error::Encoding(FileFormat::Webm, "a WebM file holds VP9 or AV1 video, not H.264");
  }
  switch (container) {
    case VideoContainer::Mp4:
      c.audioEncoder = "aac";
      c.audioName = "AAC";
      break;
    case VideoContainer::Webm:
      c.audioEncoder = "libopus";
      c.audioName = "Opus";
      break;
    case VideoContainer::Matroska:
      c.audioEncoder = options.lossless ? "flac" : "libopus";
      c.audioName = options.lossless ? "FLAC" : "Opus";
      break;
  }
  // Reached also when no codec was asked for, since Matroska falls back to H.264. FFV1 stores the
  // RGB pixels themselves, so no colour is lost to YUV and odd sides need no padding.
  if (options.lossless && container == VideoContainer::Matroska && c.codec == VideoCodec::H264) {
    c.videoEncoders = {"ffv1"};
    c.videoName = "FFV1";
    c.pixelFormat = AV_PIX_FMT_BGR0;
    c.subsampled = false;
    c.ffv1 = true;
    return c;
  }
  switch (c.codec) {
    case VideoCodec::H264:
      // The RGB variant of the encoder goes with the BGR0 format set below; the plain one takes
      // YUV.
      c.videoEncoders = {options.lossless ? "libx264rgb" : "libx264"};
      c.videoName = "H.264";
      if (options.lossless) c.pixelFormat = AV_PIX_FMT_BGR0;
      break;
    case VideoCodec::Vp9:
      c.videoEncoders = {"libvpx-vp9"};
      c.videoName = "VP9";
      if (options.lossless) c.pixelFormat = AV_PIX_FMT_GBRP;
      break;
    case VideoCodec::Av1:
      c.videoEncoders = options.lossless ? std::vector<const char*>{"libaom-av1"}
                                         : std::vector<const char*>{"libsvtav1", "libaom-av1"};
      c.videoName = "AV1";
      if (options.lossless) c.pixelFormat = AV_PIX_FMT_GBRP;
      break;
  }
  // Only a lossy choice is still YUV420P here, so lossless RGB formats are left alone. AV1 keeps
  // 4:2:0 even when full colour is asked for.
  if (options.fullColor && c.pixelFormat == AV_PIX_FMT_YUV420P && c.codec != VideoCodec::Av1) {
    c.pixelFormat = AV_PIX_FMT_YUV444P;
  }
  // With 4:2:0 one colour sample covers two by two pixels, which is why the sides must be even. It
  // is worked out last because the format may just have changed.
  c.subsampled = c.pixelFormat == AV_PIX_FMT_YUV420P;
  return c;
}

void CheckRange(Quantity quantity, std::int64_t value, std::int64_t low, std::int64_t high) {
  if (value < low || value > high) throw Error::OutOfRange(quantity, value, low, high);
}

// The file the muxer writes: a seekable stream over the atomic writer, so that MP4 and
// Matroska can go back to their headers. A write failure is kept to be thrown as it was.
class FileOutput {
 public:
  explicit FileOutput(const std::string& path) : file_(path) {
    constexpr int kBuffer = 1 << 16;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBuffer));
    if (buffer == nullptr) throw std::bad_alloc();
    // The stream is opened for writing with this object as its opaque pointer, so the object must
    // stay where it is while the stream lives.
    io_.reset(avio_alloc_context(buffer, kBuffer, 1, this, nullptr, &FileOutput::WritePacket,
                                 &FileOutput::SeekTo));
    if (!io_) {
      // Without a context nobody owns the buffer yet, so it is freed by hand.
      av_free(buffer);
      throw std::bad_alloc();
    }
  }
  AVIOContext* Io() { return io_.get(); }
  AtomicFileWriter& File() { return file_; }
  // Throws the exception a callback stored, with its own type and details; does nothing if there
  // is none. It is called before a library code is turned into an error, so that the real cause
  // wins over a bare EIO.
  void RethrowFailure() {
    if (failure_) std::rethrow_exception(failure_);
  }
  void Commit() { file_.Commit(); }

  // The muxer reads back what it wrote when it moves the MP4 index to the front.
  static int OpenForReading(AVFormatContext* s, AVIOContext** pb, const char*, int flags,
                            AVDictionary**) {
    // The muxer may open this output a second time only to read it.
    if ((flags & AVIO_FLAG_WRITE) != 0) return AVERROR(EPERM);
    auto* self = static_cast<FileOutput*>(s->opaque);
    constexpr int kBuffer = 1 << 16;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBuffer));
    if (buffer == nullptr) return AVERROR(ENOMEM);
    // The reader has a position of its own, so reading back does not move the place where writing
    // goes on.
    auto* reader = new ReadBack{self, 0};
    *pb = avio_alloc_context(buffer, kBuffer, 0, reader, &FileOutput::ReadPacket, nullptr,
                             &FileOutput::SeekReading);
    if (*pb == nullptr) {
      delete reader;
      av_free(buffer);
      return AVERROR(ENOMEM);
    }
    return 0;
  }
  static int CloseReading(AVFormatContext*, AVIOContext* pb) {
    if (pb == nullptr) return 0;
    // Frees what OpenForReading made: the reader, the buffer and the context. The FileOutput it
    // points to stays open.
    delete static_cast<ReadBack*>(pb->opaque);
    av_freep(&pb->buffer);
    avio_context_free(&pb);
    return 0;
  }

 private:
  struct ReadBack {
    FileOutput* output;
    std::uint64_t position;
  };

  static int WritePacket(void* opaque, std::uint8_t* data, int size) {
    auto* self = static_cast<FileOutput*>(opaque);
    // An exception must not pass through the C library's frames, so each callback catches
    // everything and returns an error code instead.
    try {
      self->file_.Write(std::span<const std::uint8_t>(data, std::size_t(size)));
      self->position_ += std::uint64_t(size);
      return size;
    } catch (...) {
      // Only the first failure is kept, since later ones are often just its consequences.
      if (!self->failure_) self->failure_ = std::current_exception();
      return AVERROR(EIO);
    }
  }
  static std::int64_t SeekTo(void* opaque, std::int64_t offset, int whence) {
    auto* self = static_cast<FileOutput*>(opaque);
    try {
      // The force flag is only a hint mixed into whence; left in, it would spoil the comparisons
      // below.
      whence &= ~AVSEEK_FORCE;
      // A question about the size, not a move: the position stays as it is.
      if (whence == AVSEEK_SIZE) return std::int64_t(self->file_.Size());
      std::int64_t target = offset;
      if (whence == SEEK_CUR) target += std::int64_t(self->position_);
      if (whence == SEEK_END) target += std::int64_t(self->file_.Size());
      if (target < 0) return AVERROR(EINVAL);
      self->file_.Seek(std::uint64_t(target));
      // Updated after the file's own seek, so a seek that throws leaves the old position.
      self->position_ = std::uint64_t(target);
      return target;
    } catch (...) {
      if (!self->failure_) self->failure_ = std::current_exception();
      return AVERROR(EIO);
    }
  }
  static int ReadPacket(void* opaque, std::uint8_t* data, int size) {
    auto* reader = static_cast<ReadBack*>(opaque);
    try {
      const std::size_t n = reader->output->file_.ReadAt(
          reader->position, std::span<std::uint8_t>(data, std::size_t(size)));
      // The library wants its own end code here, as a plain 0 does not count as the end of the
      // file.
      if (n == 0) return AVERROR_EOF;
      reader->position += n;
      return int(n);
    } catch (...) {
      if (!reader->output->failure_) reader->output->failure_ = std::current_exception();
      return AVERROR(EIO);
    }
  }
  static std::int64_t SeekReading(void* opaque, std::int64_t offset, int whence) {
    auto* reader = static_cast<ReadBack*>(opaque);
    try {
      whence &= ~AVSEEK_FORCE;
      const auto size = std::int64_t(reader->output->file_.Size());
      if (whence == AVSEEK_SIZE) return size;
      std::int64_t target = offset;
      if (whence == SEEK_CUR) target += std::int64_t(reader->position);
      if (whence == SEEK_END) target += size;
      if (target < 0) return AVERROR(EINVAL);
      reader->position = std::uint64_t(target);
      return target;
    } catch (...) {
      return AVERROR(EIO);
    }
  }

  // Declared before io_, so it is destroyed after the stream whose callbacks use it.
  AtomicFileWriter file_;
  IoHandle io_;
  std::uint64_t position_ = 0;
  std::exception_ptr failure_;
};

// One encoder feeding one stream of the file.
struct StreamEncoder {
  // Its time base is the unit of the frames sent in; the stream's is the unit of the packets
  // written. Drain converts between them.
  CodecHandle codec;
  AVStream* stream = nullptr;
  // The duration of each frame sent, by its time stamp, for the packets that come out.
  std::map<std::int64_t, std::int64_t> durations;
};

// Makes one video: construct it, then call Build once. The document, options and song are held by
// reference and must outlive it.
class VideoBuilder {
 public:
  VideoBuilder(const std::string& fileName, const Document& doc, const VideoOptions& options,
               const VideoSong& song)
      : doc_(doc), options_(options), song_(song), output_(fileName) {
    // The order matters: the container decides the codecs, and the codecs' pixel format decides
    // whether the sides must be even.
    container_ = VideoContainerOf(fileName);
    format_ = FileFormatOf(container_);
    choice_ = ChooseCodecs(container_, options);
    // Exact timing counts in hundredths of a second, the unit of the step times; otherwise one
    // tick is one video frame.
    ticksPerSecond_ = options.exactTiming ? 100 : options.framesPerSecond;
    size_ =
        VideoSizeOf(doc.background.Width(), doc.background.Height(), options, choice_.subsampled);
  }

  void Build(const ExportProgress& progress) {
    const int lastUsed = LastUsedFrame(doc_.score);
    // The range is pulled into the steps in use: with 40 as the last used step, a request for 10
    // to 100 gives 10 to 40, and 60 to 100 gives step 40 alone.
    const int first = std::clamp(options_.firstStep.value_or(0), 0, lastUsed);
    const int last = std::clamp(options_.lastStep.value_or(lastUsed), first, lastUsed);
    // Times are worked out from step 0 even if the video starts later, because the song's place
    // depends on the time the left-out steps would have taken.
    const std::vector<std::int64_t> all =
        StepStartTimes(doc_.frameWaits, last, std::max(options_.zeroWaitPace, 0));
    const std::vector<std::int64_t> starts(all.begin() + first, all.end());
    const std::vector<VideoSpan> spans = VideoSpans(starts, first, ticksPerSecond_);
    // Needs at least one span. The last one ends where the drawing ends.
    drawingEndTick_ = spans.back().endTick;
    drawingEndSeconds_ = double(drawingEndTick_) / ticksPerSecond_;
    // Hundredths times 10 are milliseconds. A first step at 250 with an offset of -1000 gives
    // 1500, so the video begins 1.5 seconds into the song.
    songStartMs_ = all[std::size_t(first)] * 10 + song_.offsetMs;

    OpenFile();
    if (progress) progress(0, last - first);
    std::size_t next = 0;
    StepVisitor visitor;
    // Only steps that own a span are asked for. The spans are used up in order, so next is always
    // the one waiting.
    visitor.wanted = [&](int step) { return next < spans.size() && step == spans[next].step; };
    visitor.picture = [&](int step, const Image& picture) {
      // Tested again because a picture may arrive for a step without a span; such a step only
      // moves the progress.
      if (next < spans.size() && step == spans[next].step) {
        PutPicture(picture);
        const VideoSpan& span = spans[next];
        const bool lastSpan = next + 1 == spans.size();
        ++next;
        // The last picture may have to stay until the song ends, so HoldToEnd decides its length
        // instead of the span.
        if (lastSpan) {
          HoldToEnd(span.firstTick);
        } else {
          SendPicture(span.firstTick, span.endTick);
        }
      }
      if (progress) progress(step - first, last - first);
    };
    visitor.working = [&] {
      if (progress) progress(0, last - first);
    };
    ForEachStep(doc_, doc_.view.reversePlay, visitor);
    // Reached only if no step threw; otherwise the file is never committed.
    FinishFile();
  }

 private:
  // Sets up the file in the order the library needs: output stream, encoders with their streams,
  // then the header, which describes every stream and so comes last.
  void OpenFile() {
    AVFormatContext* raw = nullptr;
    if (avformat_alloc_output_context2(&raw, nullptr, choice_.muxer, nullptr) < 0 || !raw) {
      throw Error::Encoding(format_, "the container could not start");
    }
    format_context_.reset(raw);
    raw->pb = output_.Io();
    // OpenForReading finds the FileOutput through this pointer.
    raw->opaque = &output_;
    // When the index is moved to the front, the muxer opens its output again by URL. These two
    // hooks lead that to the file being written.
    raw->io_open = &FileOutput::OpenForReading;
    raw->io_close2 = &FileOutput::CloseReading;
    // Only a label, as the hook ignores the name. It is duplicated because the context frees its
    // URL itself.
    raw->url = av_strdup("pirukado-video");
    OpenVideo();
    if (song_.samples != nullptr) OpenAudio();
    AVDictionary* muxOptions = nullptr;
    // Puts the MP4 index ahead of the media data, so playback can start before the whole file has
    // arrived.
    if (container_ == VideoContainer::Mp4) av_dict_set(&muxOptions, "movflags", "+faststart", 0);
    const int rc = avformat_write_header(raw, &muxOptions);
    // Freed before the check, which may throw.
    av_dict_free(&muxOptions);
    Check(rc, "the container could not start");
    // One packet serves both streams, since Drain empties it before the next use.
    packet_.reset(av_packet_alloc());
    if (!packet_) throw std::bad_alloc();
  }

  const AVCodec* FindEncoder(const std::vector<const char*>& names, const char* shownName) {
    for (const char* name : names) {
      if (const AVCodec* codec = avcodec_find_encoder_by_name(name)) return codec;
    }
    ErrorInfo info;
    info.kind = ErrorKind::MissingVideoCodec;
    info.detail = shownName;
    throw Error(std::move(info));
  }

  void OpenVideo() {
    // Checked before an encoder is opened, so the user gets the picture's size and the codec's
    // name instead of a library code.
    if (!choice_.ffv1 && (size_.width > kLargestVideoSide || size_.height > kLargestVideoSide ||
                          std::int64_t(size_.width) * size_.height > kLargestVideoPixels)) {
      ErrorInfo info;
      info.kind = ErrorKind::TooLargeForVideoCodec;
      info.detail = choice_.videoName;
      info.width = size_.width;
      info.height = size_.height;
      throw Error(std::move(info));
    }
    const AVCodec* encoder = FindEncoder(choice_.videoEncoders, choice_.videoName);
    video_.codec.reset(avcodec_alloc_context3(encoder));
    if (!video_.codec) throw std::bad_alloc();
    AVCodecContext* v = video_.codec.get();
    v->width = size_.width;
    v->height = size_.height;
    v->pix_fmt = choice_.pixelFormat;
    // Frame time stamps are plain tick numbers: 1/100 second at exact timing, 1/30 at 30 frames a
    // second.
    v->time_base = AVRational{1, ticksPerSecond_};
    if (!options_.exactTiming) v->framerate = AVRational{options_.framesPerSecond, 1};
    v->sample_aspect_ratio = AVRational{1, 1};
    if (choice_.pixelFormat == AV_PIX_FMT_YUV420P || choice_.pixelFormat == AV_PIX_FMT_YUV444P) {
      // The pictures are turned into YUV by the BT.601 matrix; the stream says so, so that
      // players turn them back by the same one.
      v->colorspace = AVCOL_SPC_SMPTE170M;
      v->color_primaries = AVCOL_PRI_SMPTE170M;
      v->color_trc = AVCOL_TRC_SMPTE170M;
      v->color_range = AVCOL_RANGE_MPEG;
    }
    // A key frame at least every 10 seconds keeps seeking quick.
    v->gop_size = std::min(ticksPerSecond_ * 10, 600);
    // Such containers keep the codec's headers in the file header instead of the packets. The flag
    // has to be set before the encoder is opened.
    if ((format_context_->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
      v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    void* priv = v->priv_data;
    const std::string crf = std::to_string(Quality());
    // Comes first because an FFV1 choice still carries H264 as its codec. Level 3 is the FFV1
    // version to write.
    if (choice_.ffv1) {
      v->level = 3;
    } else if (choice_.codec == VideoCodec::H264) {
      av_opt_set(priv, "preset", "medium", 0);
      if (options_.lossless) {
        // A quantizer of 0 in the RGB encoder gives the pixels back unchanged.
        av_opt_set(priv, "qp", "0", 0);
      } else {
        av_opt_set(priv, "crf", crf.c_str(), 0);
      }
    } else if (choice_.codec == VideoCodec::Vp9) {
      // A bit rate of 0 makes crf a constant quality; any other value would act as a cap on the
      // rate.
      v->bit_rate = 0;
      av_opt_set(priv, "deadline", "good", 0);
      av_opt_set(priv, "cpu-used", "4", 0);
      av_opt_set(priv, "row-mt", "1", 0);
      if (options_.lossless) {
        av_opt_set(priv, "lossless", "1", 0);
      } else {
        av_opt_set(priv, "crf", crf.c_str(), 0);
      }
    } else if (std::strcmp(encoder->name, "libsvtav1") == 0) {
      av_opt_set(priv, "preset", "8", 0);
      av_opt_set(priv, "crf", crf.c_str(), 0);
    } else {
      av_opt_set(priv, "cpu-used", "6", 0);
      av_opt_set(priv, "row-mt", "1", 0);
      if (options_.lossless) {
        av_opt_set(priv, "lossless", "1", 0);
      } else {
        v->bit_rate = 0;
        av_opt_set(priv, "crf", crf.c_str(), 0);
      }
    }
    // The settings above count only if made before this call, and the stream's parameters can be
    // copied only after it.
    Check(avcodec_open2(v, encoder, nullptr), "the video encoder could not start");
    video_.stream = avformat_new_stream(format_context_.get(), nullptr);
    if (video_.stream == nullptr) throw std::bad_alloc();
    Check(avcodec_parameters_from_context(video_.stream->codecpar, v),
          "the video encoder could not start");
    // Just a wish: writing the header may replace it with the muxer's own unit, so Drain reads the
    // stream's value anew for each packet.
    video_.stream->time_base = v->time_base;
    if (!options_.exactTiming) {
      video_.stream->avg_frame_rate = AVRational{options_.framesPerSecond, 1};
      video_.stream->r_frame_rate = video_.stream->avg_frame_rate;
    }

    frame_.reset(av_frame_alloc());
    if (!frame_) throw std::bad_alloc();
    frame_->format = v->pix_fmt;
    frame_->width = v->width;
    frame_->height = v->height;
    // The buffer is allocated from the format and size just set, and the same frame is used for
    // all pictures.
    Check(av_frame_get_buffer(frame_.get(), 0), "not enough memory for a frame");

    // The padding, if any, takes the colour of the picture's corner beside it.
    const Image& bg = doc_.background;
    const Color padding = bg.Empty() ? kWhite : bg.Pixel(bg.Width() - 1, bg.Height() - 1);
    // The padding colour is laid down once. PutPicture writes only the shown part at the top left,
    // so a strip at the right or bottom keeps it.
    canvas_ = Image(size_.width, size_.height, padding);
    // Source and target have the same size, so this only changes the pixel format. Reading the
    // canvas as RGB0 needs a Color of four bytes in the order red, green, blue, unused.
    converter_.reset(sws_getContext(
        size_.width, size_.height, AV_PIX_FMT_RGB0, size_.width, size_.height, v->pix_fmt,
        SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr, nullptr, nullptr));
    if (!converter_) throw Error::Encoding(format_, "the picture converter could not start");
    const bool shrinks = size_.shownWidth < bg.Width() * options_.scale ||
                         size_.shownHeight < bg.Height() * options_.scale;
    // Goes straight from the unscaled picture to the shown size: 400 x 300 at scale 3 with a
    // largest side of 600 becomes 600 x 450 in one step.
    if (shrinks) {
      // Fitting into the largest side averages the pixels a video pixel covers.
      shrinker_.reset(sws_getContext(bg.Width(), bg.Height(), AV_PIX_FMT_RGB0, size_.shownWidth,
                                     size_.shownHeight, AV_PIX_FMT_RGB0, SWS_AREA, nullptr, nullptr,
                                     nullptr));
      if (!shrinker_) throw Error::Encoding(format_, "the picture converter could not start");
    }
  }

  // The user's quality if given, otherwise a default for each codec, as their scales differ. Lower
  // means better and larger; lossless video ignores it.
  int Quality() const {
    if (options_.quality) return *options_.quality;
    switch (choice_.codec) {
      case VideoCodec::H264:
        return 18;
      case VideoCodec::Vp9:
        return 28;
      case VideoCodec::Av1:
        return 30;
    }
    return 23;
  }

  void OpenAudio() {
    SongSamples& samples = *song_.samples;
    sourceRate_ = samples.SampleRate();
    sourceChannels_ = samples.Channels();
    // Later sums divide by the rate, so a song without one is refused here.
    if (sourceRate_ <= 0 || sourceChannels_ <= 0) {
      throw Error::Encoding(format_, "the song has no samples to play");
    }
    const AVCodec* encoder = FindEncoder({choice_.audioEncoder}, choice_.audioName);
    audio_.codec.reset(avcodec_alloc_context3(encoder));
    if (!audio_.codec) throw std::bad_alloc();
    AVCodecContext* a = audio_.codec.get();
    // The song's own rate where the codec takes it; Opus and AAC have lists of their own.
    int rate = sourceRate_;
    // A song at 44100 Hz going to Opus is encoded at 48000, and the resampler bridges the two
    // rates.
    if (encoder->supported_samplerates != nullptr) {
      bool supported = false;
      for (const int* r = encoder->supported_samplerates; *r != 0; ++r) supported |= *r == rate;
      if (!supported) rate = 48000;
    }
    // Up to eight channels go through as they are; more are mixed down to stereo.
    const int channels = sourceChannels_ <= 8 ? sourceChannels_ : 2;
    av_channel_layout_default(&a->ch_layout, channels);
    a->sample_rate = rate;
    // Starts with the encoder's first format and moves to a float one if offered, which is closest
    // to the song's own floats. FLAC has only integer formats and keeps the first.
    a->sample_fmt = encoder->sample_fmts != nullptr ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    if (encoder->sample_fmts != nullptr) {
      for (const AVSampleFormat* f = encoder->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f) {
        if (*f == AV_SAMPLE_FMT_FLTP || *f == AV_SAMPLE_FMT_FLT) a->sample_fmt = *f;
      }
    }
    a->time_base = AVRational{1, rate};
    if (std::strcmp(choice_.audioEncoder, "flac") != 0) {
      // The rate grows with the channels: stereo gets 192000 bits a second in AAC and 128000 in
      // Opus. FLAC is lossless and gets none.
      a->bit_rate =
          std::int64_t(std::strcmp(choice_.audioEncoder, "aac") == 0 ? 96000 : 64000) * channels;
    }
    if ((format_context_->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
      a->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    Check(avcodec_open2(a, encoder, nullptr), "the sound encoder could not start");
    audio_.stream = avformat_new_stream(format_context_.get(), nullptr);
    if (audio_.stream == nullptr) throw std::bad_alloc();
    Check(avcodec_parameters_from_context(audio_.stream->codecpar, a),
          "the sound encoder could not start");
    audio_.stream->time_base = a->time_base;
    // A codec with a fixed frame size must get just that many samples at a time; the others accept
    // blocks of 1024.
    audioFrameSize_ =
        (encoder->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) != 0 || a->frame_size <= 0
            ? 1024
            : a->frame_size;

    AVChannelLayout sourceLayout;
    av_channel_layout_default(&sourceLayout, sourceChannels_);
    SwrContext* swr = nullptr;
    // The input is interleaved float, as SongSamples delivers it. Rate, channel count and sample
    // format are all converted in this one resampler.
    const int rc = swr_alloc_set_opts2(&swr, &a->ch_layout, a->sample_fmt, rate, &sourceLayout,
                                       AV_SAMPLE_FMT_FLT, sourceRate_, 0, nullptr);
    av_channel_layout_uninit(&sourceLayout);
    // The handle takes the pointer before the checks, so a throw still frees it.
    resampler_.reset(swr);
    Check(rc, "the sound converter could not start");
    Check(swr_init(swr), "the sound converter could not start");
    // Collects resampler output, which comes in uneven amounts, until a whole encoder frame is
    // there. It starts with room for two frames and grows when more is written.
    fifo_.reset(av_audio_fifo_alloc(a->sample_fmt, channels, audioFrameSize_ * 2));
    if (!fifo_) throw std::bad_alloc();

    // Rounds to the nearest sample. Division cuts toward zero, so the half is added with the sign
    // of the value: 33 ms at 44100 Hz is 1455.3 and gives 1455, and -33 ms gives -1455.
    const auto toSamples = [&](std::int64_t ms) {
      return (ms * sourceRate_ + (ms >= 0 ? 500 : -500)) / 1000;
    };
    const std::int64_t start = toSamples(songStartMs_);
    // At most one of the two is above 0. A start of -250 ms at 44100 Hz means 11025 samples of
    // silence first; +250 ms means leaving out as many from the song.
    silenceFirst_ = start < 0 ? -start : 0;
    skipFirst_ = start > 0 ? start : 0;
    if (options_.end == VideoEnd::WithDrawing) {
      // Counted in source samples, like produced_: a drawing of 2.5 seconds at 48000 Hz cuts at
      // 120000. When the video ends with the song it stays at -1, meaning no cut.
      cutAt_ = std::int64_t(std::llround(drawingEndSeconds_ * sourceRate_));
    }
  }

  // Copies the picture into the video's canvas (scaled, fitted, padded) and turns it into
  // the encoder's pixels.
  void PutPicture(const Image& picture) {
    const int k = options_.scale;
    if (shrinker_) {
      const auto* src = reinterpret_cast<const std::uint8_t*>(picture.Row(0));
      const int srcStride = picture.Width() * 4;
      auto* dst = reinterpret_cast<std::uint8_t*>(canvas_.Row(0));
      // The stride covers the whole canvas row, padding included, while the shrinker fills only
      // the shown width.
      const int dstStride = canvas_.Width() * 4;
      sws_scale(shrinker_.get(), &src, &srcStride, 0, picture.Height(), &dst, &dstStride);
    } else {
      const int w = picture.Width();
      for (int y = 0; y < picture.Height(); ++y) {
        const Color* src = picture.Row(y);
        // Without a shrinker the shown size is the background's size times k, so these writes fit
        // as long as each picture has the background's size.
        Color* row = canvas_.Row(y * k);
        if (k == 1) {
          std::copy_n(src, w, row);
          continue;
        }
        // At k = 3, pixel x fills columns 3x to 3x + 2 of the first row; the next line copies that
        // row into the two below it.
        for (int x = 0; x < w; ++x) std::fill_n(row + std::ptrdiff_t(x) * k, k, src[x]);
        for (int r = 1; r < k; ++r) std::copy_n(row, std::size_t(w) * k, canvas_.Row(y * k + r));
      }
    }
    // The encoder may still hold the last picture; then a fresh buffer takes this one.
    Check(av_frame_make_writable(frame_.get()), "not enough memory for a frame");
    // The whole canvas is converted each time, padding included, because the frame may have been
    // given a fresh buffer.
    const auto* src = reinterpret_cast<const std::uint8_t*>(canvas_.Row(0));
    const int srcStride = canvas_.Width() * 4;
    sws_scale(converter_.get(), &src, &srcStride, 0, canvas_.Height(), frame_->data,
              frame_->linesize);
  }

  // Sends the picture for the ticks [firstTick, endTick): once with its whole duration at
  // exact timing, once a tick at a constant frame rate. The song is encoded alongside.
  void SendPicture(std::int64_t firstTick, std::int64_t endTick) {
    // At exact timing the ticks 200 to 350 become one frame of duration 150; at a constant rate 60
    // to 63 become three frames of the same picture. An empty range sends nothing.
    const std::int64_t step = options_.exactTiming ? endTick - firstTick : 1;
    for (std::int64_t tick = firstTick; tick < endTick; tick += step) {
      const std::int64_t duration = std::min(step, endTick - tick);
      SendFrame(tick, duration);
      // Keeping the sound level with the pictures spares the muxer from holding back many packets
      // of one stream while it waits for the other.
      AudioUpTo(double(tick + duration) / ticksPerSecond_);
    }
  }

  // The finished drawing: it stays until the drawing ends, or until the song ends when that
  // is later and the video ends with the song.
  void HoldToEnd(std::int64_t firstTick) {
    const bool withSong = song_.samples != nullptr && options_.end == VideoEnd::WithSong;
    if (!withSong) {
      SendPicture(firstTick, drawingEndTick_);
      return;
    }
    // Exact timing repeats the picture once a second while the song plays on, so that
    // sound and pictures stay interleaved in the file.
    const std::int64_t step = options_.exactTiming ? ticksPerSecond_ : 1;
    std::int64_t tick = firstTick;
    for (;;) {
      std::int64_t end = tick + step;
      // One sample past the tick tells whether the song has ended on it.
      if (tick >= drawingEndTick_) AudioUpTo(double(tick) / ticksPerSecond_ + 1.0 / sourceRate_);
      // The song is over, so produced_ is the final length of the sound, any leading silence
      // included. Rounded up to ticks it gives the end of the video: 100000 samples at 44100 Hz
      // and 30 ticks a second are 68.03, so 69. The small subtraction keeps a length of exactly 60
      // from becoming 61 through a floating-point error.
      if (tick >= drawingEndTick_ && audioEnded_) {
        const auto songEnd =
            std::int64_t(std::ceil(double(produced_) * ticksPerSecond_ / sourceRate_ - 1e-9));
        // The normal way out of the loop. A song shorter than the drawing leaves here at once when
        // the drawing ends.
        if (tick >= songEnd) break;
        end = std::min(end, songEnd);
      }
      // Cut at the drawing's end, so that the next round starts right on that tick and can ask
      // whether the song is over.
      if (tick < drawingEndTick_) end = std::min(end, drawingEndTick_);
      SendFrame(tick, end - tick);
      AudioUpTo(double(end) / ticksPerSecond_);
      tick = end;
    }
  }

  void SendFrame(std::int64_t tick, std::int64_t duration) {
    frame_->pts = tick;
    // Kept by time stamp because an encoder may hold frames back and give packets in another order
    // than the frames went in.
    video_.durations[tick] = duration;
    Check(avcodec_send_frame(video_.codec.get(), frame_.get()), "the video encoder failed");
    // Emptying the encoder after each frame makes room, so the next send is not turned away.
    Drain(video_);
  }

  // Encodes the song up to the given time of the video.
  void AudioUpTo(double seconds) {
    if (song_.samples == nullptr || audioEnded_) return;
    // A total since the start of the video, not an amount to add, so asking again for a time
    // already reached does nothing.
    const auto wanted = std::int64_t(std::ceil(seconds * sourceRate_));
    // Left until sound is first needed, and done once, since SkipSongStart sets the count to 0.
    if (skipFirst_ > 0) SkipSongStart();
    std::vector<float> chunk;
    while (!audioEnded_ && produced_ < wanted) {
      std::int64_t count = std::min<std::int64_t>(wanted - produced_, 4096);
      // No block runs past the cut. Once produced_ reaches it, count is 0 and the sound ends.
      if (cutAt_ >= 0) count = std::min(count, cutAt_ - produced_);
      if (count <= 0) {
        audioEnded_ = true;
        break;
      }
      // Filled with zeros, which serve as the samples while the leading silence lasts.
      chunk.assign(std::size_t(count) * std::size_t(sourceChannels_), 0.0f);
      std::size_t got = 0;
      if (produced_ < silenceFirst_) {
        // The silent part may be shorter than the block: with 1000 silent samples left and 4096
        // wanted, this round gives 1000 and the next one reads the song.
        got = std::size_t(std::min(count, silenceFirst_ - produced_));
      } else {
        // May give fewer frames than asked for. The loop then goes on, and only 0 means the end.
        got = song_.samples->Read(std::span<float>(chunk));
        if (got == 0) {
          audioEnded_ = true;
          break;
        }
        // Comes before produced_ moves on, because the fade takes the block's place in the video
        // from it.
        ApplyGain(chunk.data(), got);
      }
      Convert(chunk.data(), int(got));
      produced_ += std::int64_t(got);
    }
    // Whichever way the sound ended, what the resampler and the encoder still hold is written now.
    if (audioEnded_) FlushAudio();
  }

  void SkipSongStart() {
    song_.samples->Skip(skipFirst_);
    skipFirst_ = 0;
  }

  // The song's volume, and the fade before a cut at the end of the drawing.
  void ApplyGain(float* samples, std::size_t frames) {
    const float volume = float(song_.volumePercent) / 100.0f;
    const double fade = kFadeSeconds * sourceRate_;
    for (std::size_t i = 0; i < frames; ++i) {
      float gain = volume;
      // Only a cut song fades; one that plays to its end keeps its volume throughout.
      if (cutAt_ >= 0) {
        const double left = double(cutAt_ - (produced_ + std::int64_t(i)));
        // The gain falls in a straight line over the last half second. At 44100 Hz the fade is
        // 22050 samples long, so with 11025 left and a volume of 80 percent the gain is 0.4.
        if (left < fade) gain *= float(std::max(0.0, left / fade));
      }
      float* s = samples + i * std::size_t(sourceChannels_);
      for (int c = 0; c < sourceChannels_; ++c) s[c] *= gain;
    }
  }

  // Resamples a block into the encoder's format, queues it and encodes every whole frame the queue
  // then holds. Null samples with 0 frames ask for what the resampler still keeps.
  void Convert(const float* samples, int frames) {
    const auto* in = reinterpret_cast<const std::uint8_t*>(samples);
    // An upper bound that includes samples held from earlier calls; the true number comes from
    // swr_convert.
    const int room = swr_get_out_samples(resampler_.get(), frames);
    if (room <= 0 && samples != nullptr) return;
    // Planar formats use one pointer for each channel, interleaved ones only the first.
    std::vector<std::uint8_t*> planes(std::size_t(std::max(sourceChannels_, 8)), nullptr);
    std::vector<std::uint8_t> buffer;
    AVCodecContext* a = audio_.codec.get();
    int lineSize = 0;
    // An alignment of 1 packs the samples without gaps. The size and the pointers below must be
    // worked out from the same values.
    const int bytes = av_samples_get_buffer_size(&lineSize, a->ch_layout.nb_channels,
                                                 std::max(room, 1), a->sample_fmt, 1);
    Check(bytes, "the sound converter failed");
    buffer.resize(std::size_t(bytes));
    av_samples_fill_arrays(planes.data(), &lineSize, buffer.data(), a->ch_layout.nb_channels,
                           std::max(room, 1), a->sample_fmt, 1);
    const int out = swr_convert(resampler_.get(), planes.data(), std::max(room, 1),
                                samples != nullptr ? &in : nullptr, frames);
    Check(out, "the sound converter failed");
    // The resampler may keep all of a short block for its filter and give nothing yet.
    if (out > 0) {
      Check(av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(planes.data()), out),
            "the sound converter failed");
    }
    while (av_audio_fifo_size(fifo_.get()) >= audioFrameSize_) EncodeAudio(audioFrameSize_);
  }

  void FlushAudio() {
    // An encoder takes no more frames after the null one, so a second call must do nothing.
    if (audioFlushed_) return;
    audioFlushed_ = true;
    // Comes first, as it can still fill whole frames. Less than one frame is left in the queue
    // after it.
    Convert(nullptr, 0);
    const int left = av_audio_fifo_size(fifo_.get());
    if (left > 0) EncodeAudio(left);
    Check(avcodec_send_frame(audio_.codec.get(), nullptr), "the sound encoder failed");
    Drain(audio_);
  }

  // Takes count samples from the queue, which must hold that many; count is at most
  // audioFrameSize_.
  void EncodeAudio(int count) {
    AVCodecContext* a = audio_.codec.get();
    FrameHandle frame(av_frame_alloc());
    if (!frame) throw std::bad_alloc();
    // A short last frame is padded with silence where the codec takes only whole frames.
    const bool small = (a->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) != 0 ||
                       (a->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) != 0;
    frame->nb_samples = small ? count : audioFrameSize_;
    frame->format = a->sample_fmt;
    frame->sample_rate = a->sample_rate;
    Check(av_channel_layout_copy(&frame->ch_layout, &a->ch_layout), "the sound encoder failed");
    Check(av_frame_get_buffer(frame.get(), 0), "not enough memory for the sound");
    // The whole frame is silenced before the samples are read over its start: with 300 samples in
    // a frame of 1024, the other 724 stay silent.
    av_samples_set_silence(frame->extended_data, 0, frame->nb_samples, a->ch_layout.nb_channels,
                           a->sample_fmt);
    Check(av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(frame->extended_data), count),
          "the sound encoder failed");
    // Counted in samples at the encoder's rate, which is also its time base. It differs from
    // produced_ as soon as the song is resampled.
    frame->pts = audioPts_;
    audio_.durations[audioPts_] = frame->nb_samples;
    audioPts_ += frame->nb_samples;
    Check(avcodec_send_frame(a, frame.get()), "the sound encoder failed");
    Drain(audio_);
  }

  // Moves the packets the encoder has ready into the file.
  void Drain(StreamEncoder& encoder) {
    for (;;) {
      const int rc = avcodec_receive_packet(encoder.codec.get(), packet_.get());
      // The encoder either wants more input or is finished; both are normal.
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return;
      Check(rc, "an encoder failed");
      // A packet whose time stamp was never sent in keeps the duration the encoder gave it. Found
      // entries are erased, so the map holds only frames still inside the encoder.
      if (auto it = encoder.durations.find(packet_->pts); it != encoder.durations.end()) {
        packet_->duration = it->second;
        encoder.durations.erase(it);
      }
      packet_->stream_index = encoder.stream->index;
      // From the encoder's unit to the stream's: tick 45 at 1/30 second becomes 1500 in a stream
      // counted in milliseconds.
      av_packet_rescale_ts(packet_.get(), encoder.codec->time_base, encoder.stream->time_base);
      // Takes over the packet's data and leaves it blank, ready for the next round.
      const int written = av_interleaved_write_frame(format_context_.get(), packet_.get());
      // Asked even when the write reported success, and ahead of its code, so a failed disk write
      // comes out as the error it was.
      output_.RethrowFailure();
      Check(written, "the file could not be written");
    }
  }

  void FinishFile() {
    // Skipped when the sound has already ended and been flushed. Otherwise it is brought up to the
    // drawing's end, and audioEnded_ is set because rounding can leave it a sample short of the
    // cut.
    if (song_.samples != nullptr && !audioFlushed_) {
      // The sound up to the end of the video, then nothing more.
      AudioUpTo(double(drawingEndTick_) / ticksPerSecond_);
      audioEnded_ = true;
      FlushAudio();
    }
    // A null frame makes the encoder give up the pictures it still holds. Both encoders must be
    // empty before the trailer.
    Check(avcodec_send_frame(video_.codec.get(), nullptr), "the video encoder failed");
    Drain(video_);
    const int rc = av_write_trailer(format_context_.get());
    output_.RethrowFailure();
    Check(rc, "the file could not be finished");
    // The last bytes may still sit in the stream's buffer. They have to reach the file, and any
    // failure has to show, before the commit.
    avio_flush(output_.Io());
    output_.RethrowFailure();
    output_.Commit();
  }

  // Lets 0 and positive results pass. For an error it throws the stored write failure if there is
  // one, then bad_alloc for lack of memory, then an encoding error with the library's reason.
  void Check(int rc, const char* what) {
    if (rc >= 0) return;
    output_.RethrowFailure();
    if (rc == AVERROR(ENOMEM)) throw std::bad_alloc();
    throw Error::Encoding(format_, std::string(what) + " (" + LibraryReason(rc) + ")");
  }

  const Document& doc_;
  const VideoOptions& options_;
  const VideoSong& song_;
  // Declared before the format context, so it is destroyed after the context that points to its
  // stream.
  FileOutput output_;
  VideoContainer container_ = VideoContainer::Mp4;
  FileFormat format_ = FileFormat::Mp4;
  CodecChoice choice_;
  int ticksPerSecond_ = 30;
  VideoSize size_;
  FormatHandle format_context_;
  StreamEncoder video_;
  StreamEncoder audio_;
  PacketHandle packet_;
  FrameHandle frame_;
  Image canvas_;
  ScaleHandle converter_;
  ScaleHandle shrinker_;
  std::int64_t drawingEndTick_ = 0;
  double drawingEndSeconds_ = 0;
  std::int64_t songStartMs_ = 0;

  // The sound: samples are counted at the song's rate from the start of the video.
  ResampleHandle resampler_;
  FifoHandle fifo_;
  int sourceRate_ = 0;
  int sourceChannels_ = 0;
  int audioFrameSize_ = 1024;
  std::int64_t silenceFirst_ = 0;
  std::int64_t skipFirst_ = 0;
  std::int64_t cutAt_ = -1;
  // Source samples handed to the resampler so far, leading silence included but not the skipped
  // start of the song.
  std::int64_t produced_ = 0;
  std::int64_t audioPts_ = 0;
  // No more samples will be read; audioFlushed_ says that the encoder has been emptied as well.
  bool audioEnded_ = false;
  bool audioFlushed_ = false;
};

}  // namespace

// Goes by what follows the last dot, in any case: "clip.final.MKV" is Matroska. A name without a
// dot, or with another ending, throws.
VideoContainer VideoContainerOf(const std::string& fileName) {
  std::string ext;
  if (const auto dot = fileName.rfind('.'); dot != std::string::npos) {
    ext = fileName.substr(dot + 1);
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // have.
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  }
  if (ext == "mp4" || ext == "m4v") return VideoContainer::Mp4;
  if (ext == "webm") return VideoContainer::Webm;
  if (ext == "mkv") return VideoContainer::Matroska;
  throw Error::Encoding(FileFormat::Mp4, "a video file name ends in .mp4, .webm or .mkv");
}

FileFormat FileFormatOf(VideoContainer container) {
  switch (container) {
    case VideoContainer::Mp4:
      return FileFormat::Mp4;
    case VideoContainer::Webm:
      return FileFormat::Webm;
    case VideoContainer::Matroska:
      return FileFormat::Matroska;
  }
  return FileFormat::Mp4;
}

// The shown size is the scaled picture fitted into the largest side; the full size adds at most
// one pixel of padding a side. So 101 x 50 at scale 1 shows 101 x 50 in a video of 102 x 50.
VideoSize VideoSizeOf(int width, int height, const VideoOptions& options, bool evenSides) {
  VideoSize size;
  // Multiplied in 64 bits, so a large picture times the scale does not overflow an int.
  std::int64_t w = std::int64_t(width) * options.scale;
  std::int64_t h = std::int64_t(height) * options.scale;
  if (options.largestSide > 0 && (w > options.largestSide || h > options.largestSide)) {
    // One factor for both sides keeps the proportions. Rounding down stays within the limit, and a
    // very thin picture keeps at least one pixel.
    const double fit = double(options.largestSide) / double(std::max(w, h));
    w = std::max<std::int64_t>(1, std::int64_t(std::floor(double(w) * fit)));
    h = std::max<std::int64_t>(1, std::int64_t(std::floor(double(h) * fit)));
  }
  size.shownWidth = int(w);
  size.shownHeight = int(h);
  size.width = int(evenSides ? w + (w & 1) : w);
  size.height = int(evenSides ? h + (h & 1) : h);
  return size;
}

// Throws for the first value that does not fit, before any output is started.
void CheckVideoOptions(const std::string& fileName, const Document& doc,
                       const VideoOptions& options) {
  const VideoContainer container = VideoContainerOf(fileName);
  if (doc.background.Empty()) throw Error::EmptyPicture(FileFormatOf(container));
  CheckRange(Quantity::FrameRate, options.framesPerSecond, 1, 120);
  CheckRange(Quantity::VideoScale, options.scale, 1, 16);
  // 0 stands for no limit and is let through.
  if (options.largestSide != 0) CheckRange(Quantity::VideoSide, options.largestSide, 16, 16384);
  if (options.quality) CheckRange(Quantity::VideoQuality, *options.quality, 0, 63);
  if (options.firstStep) CheckRange(Quantity::FrameNumber, *options.firstStep, 0, kLastFrame);
  if (options.lastStep) {
    // The last step may equal the first, which gives a video of a single step.
    CheckRange(Quantity::FrameNumber, *options.lastStep, options.firstStep.value_or(0), kLastFrame);
  }
  ChooseCodecs(container, options);
}

void BuildVideoWithSong(const std::string& fileName, const Document& doc,
                        const VideoOptions& options, const Song& song,
                        const ExportProgress& progress) {
  if (!song.Present()) {
    BuildVideo(fileName, doc, options, VideoSong{}, progress);
    return;
  }
  // Held here until BuildVideo returns, as VideoSong carries only a plain pointer to it.
  const std::unique_ptr<SongSamples> samples = OpenSongSamples(song);
  BuildVideo(fileName, doc, options, VideoSong{samples.get(), song.offsetMs, song.volumePercent},
             progress);
}

void BuildVideo(const std::string& fileName, const Document& doc, const VideoOptions& options,
                const VideoSong& song, const ExportProgress& progress) {
  CheckVideoOptions(fileName, doc, options);
  // The libraries' own chatter would only clutter the batch tool's output; their failures
  // come back as errors of ours.
  av_log_set_level(AV_LOG_QUIET);
  // Made only after the checks, because its constructor already sets up the output file. If Build
  // throws, the builder is destroyed without a commit.
  VideoBuilder builder(fileName, doc, options, song);
  builder.Build(progress);
}

}  // namespace pirukado
