// The song decoder on songs made here: clicks at known times come out at those times in
// every format, rate and channel count, after seeks and through the resampler; bad files
// are refused with their own kind.
#include "core/audio/song_decoder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <map>

#include "core/common/error.h"
#include "support/test_songs.h"

namespace pirukado {
namespace {

using test::ClickWav;
using test::Encoded;
using test::Onsets;

const std::vector<double> kClicks = {0.25, 0.75, 1.5, 2.125};
constexpr double kSeconds = 2.5;

struct FormatCase {
  const char* what;
  int rate;
  int channels;
  const char* options;  // for ffmpeg; empty keeps the WAV
  const char* extension;
  int expectRate;      // what the file holds after encoding
  double toleranceMs;  // how far a decoded onset may be from its click
};

const FormatCase kFormats[] = {
    {"WAV 8 kHz mono", 8000, 1, "", "wav", 8000, 0.2},
    {"WAV 44.1 kHz stereo", 44100, 2, "", "wav", 44100, 0.1},
    {"WAV 192 kHz 8 channels", 192000, 8, "", "wav", 192000, 0.1},
    {"FLAC 96 kHz 6 channels", 96000, 6, "-c:a flac", "flac", 96000, 0.1},
    {"FLAC 8 kHz mono", 8000, 1, "-c:a flac", "flac", 8000, 0.2},
    {"Vorbis 22.05 kHz stereo", 22050, 2, "-c:a libvorbis -q:a 4", "ogg", 22050, 2.0},
    {"Opus 48 kHz stereo", 48000, 2, "-c:a libopus -b:a 96k", "opus", 48000, 2.0},
    {"MP3 44.1 kHz stereo", 44100, 2, "-c:a libmp3lame -b:a 128k", "mp3", 44100, 2.0},
    {"MP3 8 kHz mono", 8000, 1, "-c:a libmp3lame -b:a 32k", "mp3", 8000, 2.0},
    {"AAC in M4A 48 kHz stereo", 48000, 2, "-c:a aac -b:a 128k", "m4a", 48000, 2.0},
};

// Each format's song, made once for all the tests.
std::vector<std::uint8_t> Song(const test::TempFolder& folder, const FormatCase& c) {
  static std::map<std::string, std::vector<std::uint8_t>> made;
  auto found = made.find(c.what);
  if (found != made.end()) return found->second;
  auto bytes = ClickWav(c.rate, c.channels, kSeconds, kClicks);
  if (!std::string(c.options).empty()) bytes = Encoded(folder, bytes, c.options, c.extension);
  made[c.what] = bytes;
  return bytes;
}

std::vector<float> ReadRest(SongDecoder& decoder) {
  std::vector<float> all;
  std::vector<float> buffer(std::size_t(1000) * std::size_t(decoder.OutputChannels()));
  for (;;) {
    // An odd count, so reads end inside decoded frames.
    const std::size_t got = decoder.Read(buffer.data(), 997);
    if (got == 0) break;
    all.insert(all.end(), buffer.begin(),
               buffer.begin() + std::ptrdiff_t(got) * decoder.OutputChannels());
  }
  return all;
}

void ExpectOnsets(const std::vector<double>& got, const std::vector<double>& want,
                  double toleranceMs) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i] * 1000.0, want[i] * 1000.0, toleranceMs) << "click " << i;
  }
}

TEST(SongDecoder, ClicksComeOutAtTheirTimesInEveryFormat) {
  test::TempFolder folder;
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.what);
    const auto bytes = Song(folder, c);
    ASSERT_FALSE(bytes.empty()) << "ffmpeg could not make the song";
    SongDecoder decoder(bytes.data(), bytes.size(), c.what);
    EXPECT_EQ(decoder.Format().sampleRate, c.expectRate);
    EXPECT_EQ(decoder.Format().channels, c.channels);
    EXPECT_NEAR(double(decoder.Format().durationMs), kSeconds * 1000.0, 30.0);
    const auto samples = ReadRest(decoder);
    const double seconds = double(samples.size() / std::size_t(c.channels)) / c.expectRate;
    EXPECT_NEAR(seconds, kSeconds, 0.03);
    ExpectOnsets(Onsets(samples, c.expectRate, c.channels), kClicks, c.toleranceMs);
  }
}

TEST(SongDecoder, SeeksToTheSample) {
  test::TempFolder folder;
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.what);
    const auto bytes = Song(folder, c);
    ASSERT_FALSE(bytes.empty());
    SongDecoder decoder(bytes.data(), bytes.size(), c.what);
    // Back and forth, ending between the second and third click.
    for (std::int64_t ms : {2000, 100, 1700, 1000}) {
      decoder.SeekMilliseconds(ms);
      EXPECT_EQ(decoder.Position(), std::int64_t(ms) * c.expectRate / 1000);
      std::vector<float> some(std::size_t(64) * std::size_t(c.channels));
      decoder.Read(some.data(), 64);
    }
    decoder.SeekMilliseconds(1000);
    const auto samples = ReadRest(decoder);
    std::vector<double> want;
    for (double t : kClicks) {
      if (t > 1.0) want.push_back(t - 1.0);
    }
    ExpectOnsets(Onsets(samples, c.expectRate, c.channels), want, c.toleranceMs);
  }
}

TEST(SongDecoder, ResamplesAndMixesForPlayback) {
  test::TempFolder folder;
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.what);
    const auto bytes = Song(folder, c);
    ASSERT_FALSE(bytes.empty());
    SongDecoder decoder(bytes.data(), bytes.size(), c.what);
    decoder.SetOutput(48000, 2);
    EXPECT_EQ(decoder.OutputRate(), 48000);
    EXPECT_EQ(decoder.OutputChannels(), 2);
    decoder.SeekMilliseconds(500);
    EXPECT_EQ(decoder.Position(), 24000);
    const auto samples = ReadRest(decoder);
    std::vector<double> want;
    for (double t : kClicks) {
      if (t > 0.5) want.push_back(t - 0.5);
    }
    // Resampling smears an onset over a few samples of the lower rate; a mixed-down click
    // is quieter than one channel's, so look for it at a lower threshold.
    std::vector<float> louder(samples);
    for (float& v : louder) v *= 2.0f;
    ExpectOnsets(Onsets(louder, 48000, 2), want, c.toleranceMs + 1000.0 / c.rate + 0.2);
  }
}

// A stream whose channels and rate change midway (MP3 frames of a mono song at 44.1 kHz,
// then of a stereo one at 22.05 kHz) comes out with the song's channels and rate throughout,
// native or resampled: the second part's frames once overran the
// output buffer. Its clicks come out after the first part's.
TEST(SongDecoder, AStreamThatChangesChannelsAndRateMidwayKeepsTheFirst) {
  test::TempFolder folder;
  auto bytes = test::Encoded(folder, ClickWav(44100, 1, 1.0, {0.5}), "-c:a libmp3lame", "mp3");
  const auto second =
      test::Encoded(folder, ClickWav(22050, 2, 1.0, {0.5}), "-c:a libmp3lame", "mp3");
  ASSERT_FALSE(bytes.empty());
  ASSERT_FALSE(second.empty());
  bytes.insert(bytes.end(), second.begin(), second.end());
  for (const auto& [rate, channels] : {std::pair{0, 0}, std::pair{48000, 2}}) {
    SCOPED_TRACE(rate);
    SongDecoder decoder(bytes.data(), bytes.size(), "changing.mp3");
    decoder.SetOutput(rate, channels);
    for (int pass = 0; pass < 2; ++pass) {
      const auto samples = ReadRest(decoder);
      const int outRate = decoder.OutputRate();
      const auto onsets = Onsets(samples, outRate, decoder.OutputChannels());
      ASSERT_EQ(onsets.size(), 2u);
      EXPECT_NEAR(onsets[0], 0.5, 0.06);
      EXPECT_GT(onsets[1], 1.2);
      decoder.SeekMilliseconds(0);
    }
  }
}

TEST(SongDecoder, WaveformSummaryShowsTheClicks) {
  const auto bytes = ClickWav(44100, 2, kSeconds, kClicks);
  const WaveformSummary summary = SummarizeWaveform(bytes.data(), bytes.size(), "clicks.wav", 10);
  EXPECT_EQ(summary.durationMs, 2500);
  ASSERT_EQ(summary.high.size(), 250u);
  ASSERT_EQ(summary.low.size(), 250u);
  for (std::size_t b = 0; b < summary.high.size(); ++b) {
    // The blocks a click overlaps show it; all others are silent.
    bool click = false;
    for (double t : kClicks) {
      const double from = t * 100.0;
      click = click || (double(b) + 1 > from && double(b) < from + test::kClickSeconds * 100.0);
    }
    if (click) {
      EXPECT_GT(summary.high[b], 0.75 * 32767) << b;
      EXPECT_LT(summary.low[b], -0.75 * 32767) << b;
    } else {
      EXPECT_EQ(summary.high[b], 0) << b;
      EXPECT_EQ(summary.low[b], 0) << b;
    }
  }
}

TEST(SongDecoder, WaveformSummaryCanBeStopped) {
  const auto bytes = ClickWav(8000, 1, 5.0, kClicks);
  int calls = 0;
  const WaveformSummary summary =
      SummarizeWaveform(bytes.data(), bytes.size(), "clicks.wav", 10, [&](double done) {
        EXPECT_GE(done, 0.0);
        EXPECT_LE(done, 1.0);
        return ++calls < 2;
      });
  EXPECT_TRUE(summary.high.empty());
  EXPECT_EQ(calls, 2);
}

ErrorKind KindOf(const std::vector<std::uint8_t>& bytes) {
  try {
    SongDecoder decoder(bytes.data(), bytes.size(), "bad");
  } catch (const Error& e) {
    // A whole English sentence for the batch tool.
    const std::string text = e.what();
    EXPECT_EQ(text.back(), '.') << text;
    EXPECT_NE(text.find("\"bad\""), std::string::npos) << text;
    return e.Kind();
  }
  return ErrorKind::Internal;
}

TEST(SongDecoder, RefusesBadFilesWithTheirKind) {
  test::TempFolder folder;
  const auto wav = ClickWav(44100, 2, 6.0, kClicks);
  const auto mp3 = Encoded(folder, wav, "-c:a libmp3lame -b:a 128k", "mp3");
  ASSERT_FALSE(mp3.empty());
  const auto m4a = Encoded(folder, wav, "-c:a aac -movflags +faststart", "m4a");
  ASSERT_FALSE(m4a.empty());
  // Its index at the end: cut in half, nothing says it is a song.
  const auto m4aIndexLast = Encoded(folder, wav, "-c:a aac", "m4a");
  ASSERT_FALSE(m4a.empty());
  // A chunk of tags before the samples: one that fits, and one that claims gigabytes with
  // a tag in it that claims more than a gigabyte.
  auto withTags = [&](std::uint32_t declared, std::uint32_t tag) {
    std::vector<std::uint8_t> out(wav.begin(), wav.begin() + 36);  // RIFF, WAVE and fmt
    const std::string tags("LIST\0\0\0\0INFOISFT\x04\0\0\0pkd\0", 24);
    out.insert(out.end(), tags.begin(), tags.end());
    for (int i = 0; i < 4; ++i) {
      out[40 + std::size_t(i)] = std::uint8_t(declared >> (8 * i));
      out[52 + std::size_t(i)] = std::uint8_t(tag >> (8 * i));
    }
    out.insert(out.end(), wav.begin() + 36, wav.end());
    const std::size_t riff = out.size() - 8;
    for (int i = 0; i < 4; ++i) out[4 + std::size_t(i)] = std::uint8_t(riff >> (8 * i));
    return out;
  };
  const auto tagged = withTags(16, 4);
  EXPECT_EQ(KindOf(tagged), ErrorKind::Internal) << "a WAV with its tags opens";
  const std::string text = "This is a letter, not a song.\n";
  std::vector<std::uint8_t> picture = {0x42, 0x4d};
  picture.resize(600, 0);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    ErrorKind kind;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, ErrorKind::NotAudio},
      {"text", std::vector<std::uint8_t>(text.begin(), text.end()), ErrorKind::NotAudio},
      {"a BMP header", picture, ErrorKind::NotAudio},
      {"a WAV header alone", std::vector<std::uint8_t>(wav.begin(), wav.begin() + 44),
       ErrorKind::SongWithoutSamples},
      {"a WAV without samples", ClickWav(44100, 2, 0.0, {}), ErrorKind::SongWithoutSamples},
      // Refused before FFmpeg reads the tags at the size they claim.
      {"a WAV whose tags claim 4 GB", withTags(0xF900001Au, 0x50000000u), ErrorKind::NotAudio},
      {"an MP3 cut in half", std::vector<std::uint8_t>(mp3.begin(), mp3.begin() + mp3.size() / 2),
       ErrorKind::SongCutShort},
      {"a WAV cut in half", std::vector<std::uint8_t>(wav.begin(), wav.begin() + wav.size() / 2),
       ErrorKind::SongCutShort},
      {"an M4A cut in half", std::vector<std::uint8_t>(m4a.begin(), m4a.begin() + m4a.size() / 2),
       ErrorKind::SongCutShort},
      {"an M4A with its index cut off",
       std::vector<std::uint8_t>(m4aIndexLast.begin(),
                                 m4aIndexLast.begin() + m4aIndexLast.size() / 2),
       ErrorKind::NotAudio},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(KindOf(c.bytes), c.kind);
  }
}

TEST(SongDecoder, CutShortSaysHowMuchPlays) {
  const auto wav = ClickWav(8000, 1, 10.0, {});
  const std::vector<std::uint8_t> half(wav.begin(), wav.begin() + 44 + 8000 * 2 * 4);
  try {
    SongDecoder decoder(half.data(), half.size(), "half.wav");
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.Kind(), ErrorKind::SongCutShort);
    EXPECT_EQ(e.Info().value, 4000);
    EXPECT_EQ(e.Info().high, 10000);
    EXPECT_STREQ(e.what(), "\"half.wav\" is cut short: only 4.0 of its 10.0 seconds are there.");
  }
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A 60-minute song costs little beyond its file: decoding streams, and the summary keeps
// two small numbers per 10 ms.
TEST(SongDecoder, SixtyMinutesInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's own bookkeeping outweighs what is measured here";
#endif
  const auto bytes = ClickWav(8000, 1, 3600.0, {1.0, 1800.0, 3599.0});
  const long before = PeakKilobytes();
  {
    SongDecoder decoder(bytes.data(), bytes.size(), "hour.wav");
    decoder.SetOutput(48000, 2);
    decoder.SeekMilliseconds(3598000);
    const auto tail = ReadRest(decoder);
    ExpectOnsets(Onsets(tail, 48000, 2), {1.0}, 0.5);
  }
  const WaveformSummary summary = SummarizeWaveform(bytes.data(), bytes.size(), "hour.wav");
  EXPECT_EQ(summary.high.size(), 360000u);
  const long grown = PeakKilobytes() - before;
  EXPECT_LT(grown, 64 * 1024) << grown << " kB";
}

}  // namespace
}  // namespace pirukado
