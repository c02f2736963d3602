#include "core/audio/song_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

#include "core/common/error.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace pirukado {

namespace {

// The containers a song may come in; everything else is refused before it is parsed.
constexpr const char* kContainers =
    "wav,w64,flac,ogg,mp3,mov,mp4,m4a,3gp,3g2,mj2,aac,aiff,"
    "matroska,webm,caf";
constexpr const char* kCodecs =
    "pcm_s16le,pcm_s16be,pcm_s24le,pcm_s24be,pcm_s32le,pcm_s32be,pcm_u8,pcm_s8,pcm_f32le,"
    "pcm_f32be,pcm_f64le,pcm_f64be,pcm_alaw,pcm_mulaw,pcm_s64le,flac,vorbis,opus,libopus,mp3,"
    "mp3float,mp2,mp2float,aac,aac_fixed,alac,adpcm_ima_wav,adpcm_ms";
constexpr int kIoBufferSize = 64 * 1024;
// The most samples per second and channels a song may have; more is not a song.
constexpr int kMaxRate = 768000;
constexpr int kMaxChannels = 64;
// How far before a seek target decoding starts, so that lossy decoders have settled (the
// MP3 bit reservoir, Opus pre-roll) by the first sample that is kept.
constexpr std::int64_t kLossyPrerollMs = 250;
// A file that ends this much before the length it declares is cut short.
constexpr std::int64_t kCutShortToleranceMs = 500;

void QuietLibraries() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

bool Lossless(AVCodecID id) {
  const AVCodecDescriptor* d = avcodec_descriptor_get(id);
  return d != nullptr && (d->props & AV_CODEC_PROP_LOSSLESS) != 0 &&
         (d->props & AV_CODEC_PROP_LOSSY) == 0;
}

// For a RIFF WAVE file: how many bytes its data chunk declares and how many are there; a
// WAV writer that did not know the length (0 or all ones) declares nothing.
bool WaveDataBytes(const std::uint8_t* data, std::size_t size, std::uint64_t& declared,
                   std::uint64_t& present) {
  auto le32 = [&](std::size_t at) {
    return std::uint32_t(data[at]) | std::uint32_t(data[at + 1]) << 8 |
           std::uint32_t(data[at + 2]) << 16 | std::uint32_t(data[at + 3]) << 24;
  };
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    return false;
  }
  std::size_t at = 12;
  while (at + 8 <= size) {
    const std::uint32_t length = le32(at + 4);
    if (std::memcmp(data + at, "data", 4) == 0) {
      if (length == 0 || length == 0xffffffffu) return false;
      declared = length;
      present = size - (at + 8);
      return true;
    }
    at += 8 + std::size_t(length) + (length & 1);
  }
  return false;
}

}  // namespace

struct SongDecoder::State {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::int64_t readAt = 0;
  std::string name;

  AVFormatContext* container = nullptr;
  AVIOContext* io = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  SwrContext* resampler = nullptr;
  int stream = -1;
  AVRational timeBase{1, 1};

  SongFormat format;
  int outRate = 0;
  int outChannels = 0;
  // What the resampler was set up for.
  int inRate = 0;
  int inSampleFormat = -1;
  AVChannelLayout inLayout{};  // as the frames give it, which may name no channels

  // The song's first sample, in the stream's time base.
  std::int64_t originPts = 0;
  bool originKnown = false;

  // Output samples converted but not yet read.
  std::vector<float> pending;
  std::size_t pendingAt = 0;  // in floats
  // The native sample index of the next decoded sample; set from the frame's time stamp
  // after a seek, counted on otherwise.
  std::int64_t nativeNext = 0;
  bool needTimestamp = false;
  std::int64_t dropBefore = 0;  // native samples before this are thrown away
  std::int64_t outPosition = 0;
  bool demuxerDone = false;
  bool decoderDone = false;
  bool resamplerFlushed = false;

  ~State() { Close(); }

  void Close() {
    swr_free(&resampler);
    av_channel_layout_uninit(&inLayout);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&container);
    if (io != nullptr) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }

  [[noreturn]] void Refuse(ErrorKind kind, std::int64_t plays = 0, std::int64_t declared = 0) {
    throw Error::Song(kind, name, plays, declared);
  }

  static int ReadBytes(void* opaque, std::uint8_t* buffer, int want) {
    auto* s = static_cast<State*>(opaque);
    const std::int64_t left = std::int64_t(s->size) - s->readAt;
    if (left <= 0) return AVERROR_EOF;
    const int n = int(std::min<std::int64_t>(want, left));
    std::memcpy(buffer, s->data + s->readAt, std::size_t(n));
    s->readAt += n;
    return n;
  }

  static std::int64_t SeekBytes(void* opaque, std::int64_t offset, int whence) {
    auto* s = static_cast<State*>(opaque);
    whence &= ~AVSEEK_FORCE;
    std::int64_t to = 0;
    switch (whence) {
      case AVSEEK_SIZE:
        return std::int64_t(s->size);
      case SEEK_SET:
        to = offset;
        break;
      case SEEK_CUR:
        to = s->readAt + offset;
        break;
      case SEEK_END:
        to = std::int64_t(s->size) + offset;
        break;
      default:
        return AVERROR(EINVAL);
    }
    if (to < 0 || to > std::int64_t(s->size)) return AVERROR(EINVAL);
    s->readAt = to;
    return to;
  }

  // A WAV file's chunks before its samples must lie inside the file. FFmpeg reads a chunk of
  // tags at the size it declares, so a file of a few bytes that declares one of gigabytes
  // would cost that much memory before it is found to hold no samples.
  bool WavChunksFit() const {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
      return true;  // not a plain WAV file: its own reader checks it
    }
    std::size_t at = 12;
    while (size - at >= 8) {
      const std::uint8_t* head = data + at;
      const std::uint64_t length = std::uint64_t(head[4]) | std::uint64_t(head[5]) << 8 |
                                   std::uint64_t(head[6]) << 16 | std::uint64_t(head[7]) << 24;
      // The samples may be cut short; a song that stops early still plays what is there.
      if (std::memcmp(head, "data", 4) == 0) return true;
      if (length > size - at - 8) return false;
      at += 8 + length + (length & 1);
      if (at > size) return false;
    }
    return true;
  }

  void Open() {
    QuietLibraries();
    if (!WavChunksFit()) Refuse(ErrorKind::NotAudio);
    readAt = 0;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferSize));
    if (buffer == nullptr) throw std::bad_alloc();
    io = avio_alloc_context(buffer, kIoBufferSize, 0, this, &ReadBytes, nullptr, &SeekBytes);
    if (io == nullptr) {
      av_free(buffer);
      throw std::bad_alloc();
    }
    container = avformat_alloc_context();
    if (container == nullptr) throw std::bad_alloc();
    container->pb = io;
    container->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kContainers, 0);
    av_dict_set(&options, "codec_whitelist", kCodecs, 0);
    const int opened = avformat_open_input(&container, nullptr, nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) {
      container = nullptr;  // freed by the failed open
      Refuse(ErrorKind::NotAudio);
    }
    if (avformat_find_stream_info(container, nullptr) < 0) Refuse(ErrorKind::NotAudio);
    const AVCodec* decoder = nullptr;
    stream = av_find_best_stream(container, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || decoder == nullptr) Refuse(ErrorKind::NotAudio);
    for (unsigned i = 0; i < container->nb_streams; ++i) {
      if (int(i) != stream) container->streams[i]->discard = AVDISCARD_ALL;
    }
    const AVStream* st = container->streams[stream];
    const AVCodecParameters* par = st->codecpar;
    if (par->sample_rate <= 0 || par->sample_rate > kMaxRate || par->ch_layout.nb_channels <= 0 ||
        par->ch_layout.nb_channels > kMaxChannels) {
      Refuse(ErrorKind::NotAudio);
    }
    timeBase = st->time_base;
    if (timeBase.num <= 0 || timeBase.den <= 0) Refuse(ErrorKind::NotAudio);
    codec = avcodec_alloc_context3(decoder);
    if (codec == nullptr) throw std::bad_alloc();
    if (avcodec_parameters_to_context(codec, par) < 0) Refuse(ErrorKind::NotAudio);
    codec->pkt_timebase = timeBase;
    codec->thread_count = 1;
    av_dict_set(&options, "codec_whitelist", kCodecs, 0);
    const int codecOpened = avcodec_open2(codec, decoder, &options);
    av_dict_free(&options);
    if (codecOpened < 0) Refuse(ErrorKind::NotAudio);
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    if (packet == nullptr || frame == nullptr) throw std::bad_alloc();

    format.sampleRate = par->sample_rate;
    format.channels = par->ch_layout.nb_channels;
    format.codec = decoder->name;
    if (container->duration > 0 && container->duration != AV_NOPTS_VALUE) {
      format.durationMs = av_rescale(container->duration, 1000, AV_TIME_BASE);
    } else if (st->duration > 0 && st->duration != AV_NOPTS_VALUE) {
      format.durationMs = av_rescale_q(st->duration, timeBase, AVRational{1, 1000});
    }
  }

  std::int64_t NativeToPts(std::int64_t sample) const {
    return originPts + av_rescale_q(sample, AVRational{1, format.sampleRate}, timeBase);
  }

  std::int64_t PtsToNative(std::int64_t pts) const {
    return av_rescale_q(pts - originPts, timeBase, AVRational{1, format.sampleRate});
  }

  void SetUpResampler() {
    swr_free(&resampler);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_copy(&inLayout, &frame->ch_layout);
    AVChannelLayout in{};
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC ||
        av_channel_layout_check(&frame->ch_layout) == 0) {
      av_channel_layout_default(&in, frame->ch_layout.nb_channels);
    } else {
      av_channel_layout_copy(&in, &frame->ch_layout);
    }
    // Out come the channels and rate asked for, or the song's own: a frame that has other
    // channels or another rate than the song began with (a stream may change midway) is
    // mixed and resampled to them, so that every sample has the same size and time.
    AVChannelLayout out{};
    if (ChannelsOut() == in.nb_channels) {
      av_channel_layout_copy(&out, &in);
    } else {
      av_channel_layout_default(&out, ChannelsOut());
    }
    const int rate = RateOut();
    const int made =
        swr_alloc_set_opts2(&resampler, &out, AV_SAMPLE_FMT_FLT, rate, &in,
                            AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&out);
    av_channel_layout_uninit(&in);
    if (made < 0 || swr_init(resampler) < 0) Refuse(ErrorKind::NotAudio);
    inRate = frame->sample_rate;
    inSampleFormat = frame->format;
  }

  int RateOut() const { return outRate == 0 ? format.sampleRate : outRate; }
  int ChannelsOut() const { return outChannels == 0 ? format.channels : outChannels; }

  // Converts count samples of the frame from sample first on into pending.
  void Convert(int first, int count) {
    if (resampler == nullptr || frame->sample_rate != inRate || frame->format != inSampleFormat ||
        av_channel_layout_compare(&frame->ch_layout, &inLayout) != 0) {
      if (frame->sample_rate <= 0 || frame->sample_rate > kMaxRate ||
          frame->ch_layout.nb_channels <= 0 || frame->ch_layout.nb_channels > kMaxChannels) {
        return;  // a broken frame plays as nothing
      }
      SetUpResampler();
    }
    const std::uint8_t* in[AV_NUM_DATA_POINTERS * 8] = {};
    const auto sampleFormat = AVSampleFormat(frame->format);
    const int bytes = av_get_bytes_per_sample(sampleFormat);
    const int channels = frame->ch_layout.nb_channels;
    if (av_sample_fmt_is_planar(sampleFormat)) {
      for (int c = 0; c < channels && c < int(std::size(in)); ++c) {
        in[c] = frame->extended_data[c] + std::size_t(first) * std::size_t(bytes);
      }
    } else {
      in[0] = frame->extended_data[0] + std::size_t(first) * std::size_t(bytes * channels);
    }
    Emit(in, count);
  }

  // Runs the resampler on count input samples (none to flush it) and keeps what comes out.
  int Emit(const std::uint8_t** in, int count) {
    const int room = swr_get_out_samples(resampler, count);
    if (room <= 0) return 0;
    const int channels = ChannelsOut();
    pending.resize(std::size_t(room) * std::size_t(channels));
    pendingAt = 0;
    auto* out = reinterpret_cast<std::uint8_t*>(pending.data());
    const int made = swr_convert(resampler, &out, room, in, count);
    pending.resize(std::size_t(std::max(made, 0)) * std::size_t(channels));
    return std::max(made, 0);
  }

  // Decodes until some output is pending; false at the end of the song.
  bool Refill() {
    pending.clear();
    pendingAt = 0;
    while (pending.empty()) {
      if (decoderDone) {
        if (resamplerFlushed || resampler == nullptr) return false;
        resamplerFlushed = true;
        Emit(nullptr, 0);
        return !pending.empty();
      }
      const int got = avcodec_receive_frame(codec, frame);
      if (got == 0) {
        TakeFrame();
        av_frame_unref(frame);
        continue;
      }
      if (got == AVERROR(EAGAIN)) {
        FeedPacket();
        continue;
      }
      decoderDone = true;  // the end, or a decoder that cannot go on
    }
    return true;
  }

  void FeedPacket() {
    if (demuxerDone) {
      // Already drained and still asking: nothing more will come.
      decoderDone = true;
      return;
    }
    for (;;) {
      const int read = av_read_frame(container, packet);
      if (read < 0) {
        demuxerDone = true;
        avcodec_send_packet(codec, nullptr);
        return;
      }
      if (packet->stream_index != stream) {
        av_packet_unref(packet);
        continue;
      }
      // A damaged packet is skipped; the song goes on with the next one.
      avcodec_send_packet(codec, packet);
      av_packet_unref(packet);
      return;
    }
  }

  void TakeFrame() {
    if (frame->nb_samples <= 0) return;
    const std::int64_t pts = frame->best_effort_timestamp;
    if (!originKnown) {
      originKnown = true;
      originPts = pts == AV_NOPTS_VALUE ? 0 : pts;
      nativeNext = 0;
      needTimestamp = false;
    } else if (needTimestamp) {
      needTimestamp = false;
      if (pts != AV_NOPTS_VALUE) nativeNext = PtsToNative(pts);
    }
    const std::int64_t start = nativeNext;
    nativeNext += frame->nb_samples;
    if (frame->sample_rate != format.sampleRate) {
      // A stream whose rate changes midway: counting goes on at the first rate, which is
      // all a time stamp can say here.
      if (start < dropBefore) return;
      Convert(0, frame->nb_samples);
      return;
    }
    const std::int64_t skip = std::clamp<std::int64_t>(dropBefore - start, 0, frame->nb_samples);
    if (skip == frame->nb_samples) return;
    Convert(int(skip), frame->nb_samples - int(skip));
  }

  // Starts decoding again so that the next output sample is native sample `target`; false
  // when the file cannot be moved in, and nothing more is read.
  bool SeekNative(std::int64_t target) {
    const std::int64_t preroll = Lossless(codec->codec_id)
                                     ? 0
                                     : av_rescale(kLossyPrerollMs, format.sampleRate, 1000) +
                                           container->streams[stream]->codecpar->seek_preroll;
    const std::int64_t from = std::max<std::int64_t>(0, target - preroll);
    const std::int64_t ts = NativeToPts(from);
    bool moved = avformat_seek_file(container, stream, std::numeric_limits<std::int64_t>::min(), ts,
                                    ts, 0) >= 0;
    if (!moved) moved = av_seek_frame(container, stream, ts, AVSEEK_FLAG_BACKWARD) >= 0;
    if (!moved) moved = av_seek_frame(container, -1, 0, AVSEEK_FLAG_BYTE) >= 0;
    avcodec_flush_buffers(codec);
    swr_free(&resampler);
    pending.clear();
    pendingAt = 0;
    demuxerDone = !moved;
    decoderDone = !moved;
    resamplerFlushed = false;
    needTimestamp = true;
    dropBefore = target;
    return moved;
  }
};

SongDecoder::SongDecoder(const std::uint8_t* bytes, std::size_t size, std::string name)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.data = bytes;
  s.size = size;
  s.name = std::move(name);
  s.Open();
  // The first samples: without any, there is no song.
  if (!s.Refill() || s.pending.empty()) s.Refuse(ErrorKind::SongWithoutSamples);
  // A WAV file cut short still opens, as long as what is there: its data chunk tells.
  std::uint64_t waveDeclared = 0;
  std::uint64_t wavePresent = 0;
  if (WaveDataBytes(s.data, s.size, waveDeclared, wavePresent) && waveDeclared > wavePresent &&
      wavePresent > 0) {
    const auto bytesPerSecond =
        std::uint64_t(s.format.sampleRate) * std::uint64_t(s.format.channels) *
        std::uint64_t(std::max(av_get_bytes_per_sample(AVSampleFormat(s.codec->sample_fmt)), 1));
    const auto declaredMs = std::int64_t(waveDeclared * 1000 / bytesPerSecond);
    const auto playsMs = std::int64_t(wavePresent * 1000 / bytesPerSecond);
    if (playsMs + kCutShortToleranceMs < declaredMs) {
      s.Refuse(ErrorKind::SongCutShort, playsMs, declaredMs);
    }
  }
  // The end: a file that stops well before the length it declares has lost its tail.
  const std::int64_t declared = s.format.durationMs;
  if (declared > 2 * kCutShortToleranceMs) {
    const std::int64_t probeFrom =
        av_rescale(declared - 2 * kCutShortToleranceMs, s.format.sampleRate, 1000);
    bool moved = s.SeekNative(probeFrom);
    // Only the count of decoded samples matters here; a file that cannot be moved in is
    // taken at its word.
    while (moved && s.Refill()) {
    }
    const std::int64_t plays = av_rescale(s.nativeNext, 1000, s.format.sampleRate);
    if (moved && plays + kCutShortToleranceMs < declared) {
      s.Refuse(ErrorKind::SongCutShort, std::max<std::int64_t>(plays, 0), declared);
    }
    if (moved && plays > 0) s.format.durationMs = plays;
  }
  SetOutput(0, 0);
}

SongDecoder::~SongDecoder() = default;

const SongFormat& SongDecoder::Format() const {
  return state_->format;
}

void SongDecoder::SetOutput(int sampleRate, int channels) {
  State& s = *state_;
  s.outRate = std::clamp(sampleRate, 0, kMaxRate);
  s.outChannels = std::clamp(channels, 0, kMaxChannels);
  SeekSample(0);
}

int SongDecoder::OutputRate() const {
  return state_->RateOut();
}

int SongDecoder::OutputChannels() const {
  return state_->ChannelsOut();
}

void SongDecoder::SeekMilliseconds(std::int64_t milliseconds) {
  SeekSample(av_rescale(std::max<std::int64_t>(milliseconds, 0), state_->RateOut(), 1000));
}

void SongDecoder::SeekSample(std::int64_t outputSample) {
  State& s = *state_;
  outputSample = std::max<std::int64_t>(outputSample, 0);
  s.SeekNative(av_rescale(outputSample, s.format.sampleRate, s.RateOut()));
  s.outPosition = outputSample;
}

std::size_t SongDecoder::Read(float* out, std::size_t maxFrames) {
  State& s = *state_;
  const std::size_t channels = std::size_t(s.ChannelsOut());
  std::size_t done = 0;
  while (done < maxFrames) {
    if (s.pendingAt >= s.pending.size() && !s.Refill()) break;
    const std::size_t available = (s.pending.size() - s.pendingAt) / channels;
    const std::size_t n = std::min(available, maxFrames - done);
    std::memcpy(out + done * channels, s.pending.data() + s.pendingAt,
                n * channels * sizeof(float));
    s.pendingAt += n * channels;
    done += n;
  }
  s.outPosition += std::int64_t(done);
  return done;
}

std::int64_t SongDecoder::Position() const {
  return state_->outPosition;
}

WaveformSummary SummarizeWaveform(const std::uint8_t* bytes, std::size_t size,
                                  const std::string& name, int blockMs,
                                  const std::function<bool(double)>& progress) {
  WaveformSummary summary;
  summary.blockMs = std::max(blockMs, 1);
  SongDecoder decoder(bytes, size, name);
  const int rate = decoder.Format().sampleRate;
  const int channels = decoder.Format().channels;
  const std::int64_t expected = std::max<std::int64_t>(decoder.Format().durationMs, 1);
  const std::int64_t perBlockDenominator = std::int64_t(rate) * summary.blockMs;
  std::vector<float> buffer(std::size_t(4096) * std::size_t(channels));
  std::int64_t sample = 0;
  std::int64_t block = -1;
  float low = 0.0f;
  float high = 0.0f;
  auto scaled = [](float v) {
    return std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
  };
  auto finishBlock = [&] {
    if (block < 0) return;
    summary.low.push_back(scaled(low));
    summary.high.push_back(scaled(high));
  };
  std::int64_t nextReport = 0;
  for (;;) {
    const std::size_t got = decoder.Read(buffer.data(), 4096);
    if (got == 0) break;
    for (std::size_t i = 0; i < got; ++i, ++sample) {
      const std::int64_t b = sample * 1000 / perBlockDenominator;
      if (b != block) {
        finishBlock();
        block = b;
        low = 1.0f;
        high = -1.0f;
      }
      const float* frameSamples = buffer.data() + i * std::size_t(channels);
      for (int c = 0; c < channels; ++c) {
        const float v = std::isfinite(frameSamples[c]) ? frameSamples[c] : 0.0f;
        low = std::min(low, v);
        high = std::max(high, v);
      }
    }
    if (progress && sample >= nextReport) {
      nextReport = sample + rate;  // about once a second of song
      const double done = double(sample) * 1000.0 / double(rate) / double(expected);
      if (!progress(std::min(done, 1.0))) return WaveformSummary{summary.blockMs, 0, {}, {}};
    }
  }
  finishBlock();
  summary.durationMs = sample * 1000 / rate;
  if (progress) progress(1.0);
  return summary;
}

}  // namespace pirukado
