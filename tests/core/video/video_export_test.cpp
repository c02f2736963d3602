// Videos read back by ffprobe and ffmpeg: where each picture starts, what it shows, where the
// song's sound lands, and what is left when an export fails or is cancelled.

#include "core/video/video_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/gif/step_pictures.h"
#include "core/io/atomic_file.h"
#include "core/video/video_timing.h"
#include "support/picture_rows.h"

namespace pirukado {
namespace {

using testing::TempDir;

// Everything a command prints on its standard output.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[1 << 16];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

std::vector<double> Numbers(const std::string& text) {
  std::vector<double> values;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) values.push_back(std::stod(line));
  }
  return values;
}

// ffprobe's answer for one entry of the first stream of a kind ("v" or "a").
std::string Probe(const std::string& file, const std::string& stream, const std::string& entry) {
  std::string s =
      Output("ffprobe -v error -select_streams " + stream + ":0 -show_entries stream=" + entry +
             " -of default=nw=1:nk=1 '" + file + "'");
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// When each decoded picture starts, in seconds.
std::vector<double> FrameTimes(const std::string& file) {
  return Numbers(
      Output("ffprobe -v error -select_streams v:0 -show_entries frame=pts_time "
             "-of default=nw=1:nk=1 '" +
             file + "'"));
}

// The decoded pictures, as ffmpeg turns them into RGB.
std::vector<Image> DecodedPictures(const std::string& file, int width, int height) {
  const std::string raw =
      Output("ffmpeg -v error -i '" + file + "' -vsync passthrough -f rawvideo -pix_fmt rgb24 -");
  std::vector<Image> pictures;
  const std::size_t size = std::size_t(width) * std::size_t(height) * 3;
  for (std::size_t at = 0; at + size <= raw.size(); at += size) {
    Image picture(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(raw.data()) + at +
                        (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
        picture.SetPixel(x, y, RGB(p[0], p[1], p[2]));
      }
    }
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

// The decoded sound, interleaved, at its own rate.
std::vector<float> DecodedSound(const std::string& file) {
  const std::string raw = Output("ffmpeg -v error -i '" + file + "' -vn -f f32le -");
  std::vector<float> samples(raw.size() / sizeof(float));
  std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(float));
  return samples;
}

// A song made here: silence with a click in the left channel at leftClick seconds and one in
// the right at rightClick, so where each lands and whether the channels stayed apart can be
// read from the decoded sound.
class ClickSong : public SongSamples {
 public:
  ClickSong(int rate, double seconds, double leftClick, double rightClick)
      : rate_(rate),
        length_(std::int64_t(seconds * rate)),
        left_(std::int64_t(std::llround(leftClick * rate))),
        right_(std::int64_t(std::llround(rightClick * rate))) {}
  int SampleRate() const override { return rate_; }
  int Channels() const override { return 2; }
  std::size_t Read(std::span<float> interleaved) override {
    std::size_t frames = std::min<std::size_t>(interleaved.size() / 2, 1000);
    frames = std::size_t(std::min<std::int64_t>(std::int64_t(frames), length_ - position_));
    for (std::size_t i = 0; i < frames; ++i) {
      const std::int64_t n = position_ + std::int64_t(i);
      interleaved[2 * i] = Click(n - left_);
      interleaved[2 * i + 1] = Click(n - right_);
    }
    position_ += std::int64_t(frames);
    return frames;
  }

 private:
  // A short burst around its time: a lowpass codec keeps its peak in place.
  static float Click(std::int64_t d) {
    if (d < -8 || d > 8) return 0.0f;
    return float(0.8 * std::cos(double(d) * 3.14159265 / 16.0));
  }
  int rate_;
  std::int64_t length_;
  std::int64_t left_;
  std::int64_t right_;
  std::int64_t position_ = 0;
};

void Put(Document& doc, int track, int frame, DrawMode mode, Point p, Color pen, int size,
         Color brush = kWhite, Rect rect = {}) {
  Cell c;
  c.used = 1;
  c.mode = ModeCode(mode);
  c.point = p;
  c.penColor = pen;
  c.brushColor = brush;
  c.penSize = std::uint8_t(size);
  c.rect = rect;
  SetCell(doc.score[std::size_t(track)], frame, c);
}

class VideoExport : public ::testing::Test {
 protected:
  void SetUp() override {
    // Odd sides, so that 4:2:0 video needs its padding.
    doc_.background = Image(31, 21, RGB(250, 250, 240));
    for (int f = 0; f <= 3; ++f) {
      Put(doc_, 0, f, DrawMode::Pen, {2 + 8 * f, 18 - 5 * f}, RGB(30, 30, 160), 2);
    }
    Put(doc_, 1, 4, DrawMode::FillRect, {0, 0}, RGB(200, 0, 0), 1, RGB(40, 200, 40),
        {4, 4, 16, 12});
    Put(doc_, 1, 5, DrawMode::Dot, {24, 6}, RGB(250, 120, 0), 3);
    // 0.5 s in all; steps 2 and 3 last less than a frame at 30 per second.
    const std::int32_t waits[] = {10, 3, 1, 1, 25, 10};
    std::copy(std::begin(waits), std::end(waits), doc_.frameWaits.begin());
    StepVisitor visitor;
    visitor.picture = [&](int, const Image& picture) { steps_.push_back(picture); };
    ForEachStep(doc_, false, visitor);
  }

  // The step picture each tick of a video shows.
  std::vector<int> StepsAtTicks(int ticksPerSecond, int first = 0, int last = 5) const {
    const auto all = StepStartTimes(doc_.frameWaits, last);
    const std::vector<std::int64_t> starts(all.begin() + first, all.end());
    std::vector<int> steps;
    for (const VideoSpan& span : VideoSpans(starts, first, ticksPerSecond)) {
      for (std::int64_t t = span.firstTick; t < span.endTick; ++t) steps.push_back(span.step);
    }
    return steps;
  }

  TempDir dir_;
  Document doc_;
  std::vector<Image> steps_;
};

TEST_F(VideoExport, LosslessPicturesAreTheStepsAtTheirFrames) {
  for (const bool exact : {false, true}) {
    const std::string file = dir_.File(exact ? "exact.mkv" : "constant.mkv");
    VideoOptions options;
    options.lossless = true;
    options.exactTiming = exact;
    BuildVideo(file, doc_, options);
    EXPECT_EQ(Probe(file, "v", "codec_name"), "ffv1");
    const std::vector<Image> pictures = DecodedPictures(file, 31, 21);
    const std::vector<double> times = FrameTimes(file);
    if (!exact) {
      const std::vector<int> steps = StepsAtTicks(30);
      ASSERT_EQ(pictures.size(), steps.size());
      ASSERT_EQ(times.size(), steps.size());
      for (std::size_t n = 0; n < steps.size(); ++n) {
        EXPECT_NEAR(times[n], double(n) / 30.0, 0.0015) << n;
        EXPECT_TRUE(pictures[n] == steps_[std::size_t(steps[n])]) << "frame " << n;
      }
    } else {
      // Every step has a picture of its own, starting at its own hundredth.
      const std::vector<double> starts = {0.0, 0.10, 0.13, 0.14, 0.15, 0.40};
      ASSERT_EQ(pictures.size(), starts.size());
      ASSERT_EQ(times.size(), starts.size());
      for (std::size_t k = 0; k < starts.size(); ++k) {
        EXPECT_NEAR(times[k], starts[k], 0.0015) << k;
        EXPECT_TRUE(pictures[k] == steps_[k]) << "step " << k;
      }
    }
    EXPECT_NEAR(std::stod(Output("ffprobe -v error -show_entries format=duration -of "
                                 "default=nw=1:nk=1 '" +
                                 file + "'")),
                0.5, 1.0 / 30);
  }
}

TEST_F(VideoExport, Mp4IsPlayableH264PaddedNotStretched) {
  const std::string file = dir_.File("a.mp4");
  BuildVideo(file, doc_, {});
  EXPECT_EQ(Probe(file, "v", "codec_name"), "h264");
  EXPECT_EQ(Probe(file, "v", "pix_fmt"), "yuv420p");
  EXPECT_EQ(Probe(file, "v", "width"), "32");
  EXPECT_EQ(Probe(file, "v", "height"), "22");
  EXPECT_EQ(Probe(file, "v", "avg_frame_rate"), "30/1");
  // The index comes first, so that a browser can start playing before the whole file is in.
  const auto bytes = ReadWholeFile(file);
  const std::string text(bytes.begin(), bytes.end());
  ASSERT_NE(text.find("moov"), std::string::npos);
  EXPECT_LT(text.find("moov"), text.find("mdat"));
  // The picture stays where it was; the padding column and row take the background colour.
  const std::vector<Image> pictures = DecodedPictures(file, 32, 22);
  const std::vector<int> steps = StepsAtTicks(30);
  ASSERT_EQ(pictures.size(), steps.size());
  const Image& last = pictures.back();
  const Image& want = steps_.back();
  double error = 0;
  for (int y = 0; y < 22; ++y) {
    for (int x = 0; x < 32; ++x) {
      const Color a = last.Pixel(x, y);
      const Color b = x < 31 && y < 21 ? want.Pixel(x, y) : RGB(250, 250, 240);
      error += std::abs(RedOf(a) - RedOf(b)) + std::abs(GreenOf(a) - GreenOf(b)) +
               std::abs(BlueOf(a) - BlueOf(b));
    }
  }
  EXPECT_LT(error / (32 * 22 * 3), 12.0);
}

struct SongCase {
  const char* name;
  std::optional<int> first, last;
  VideoEnd end;
  int rate;                // the song's own rate
  int decodedRate;         // the rate the codec keeps
  double leftAt, rightAt;  // where the clicks land in the video, in seconds
  double duration;         // of the video
};

TEST_F(VideoExport, SongLandsAtItsOffsetWithItsChannels) {
  // The song: 2 s, clicks at 0.5 s (left) and 0.8 s (right); frame 0 at 0.3 s of it.
  const SongCase cases[] = {
      {"song.mp4", {}, {}, VideoEnd::WithSong, 44100, 44100, 0.2, 0.5, 1.7},
      {"song.webm", {}, {}, VideoEnd::WithSong, 44100, 48000, 0.2, 0.5, 1.7},
      // Steps 2..5 start 0.13 s into the drawing: the song from 0.43 s.
      {"range.mp4", 2, 5, VideoEnd::WithSong, 22050, 22050, 0.07, 0.37, 1.57},
  };
  for (const SongCase& c : cases) {
    ClickSong clicks(c.rate, 2.0, 0.5, 0.8);
    VideoSong song{&clicks, 300, 100};
    VideoOptions options;
    options.firstStep = c.first;
    options.lastStep = c.last;
    options.end = c.end;
    const std::string file = dir_.File(c.name);
    BuildVideo(file, doc_, options, song);
    EXPECT_EQ(Probe(file, "a", "channels"), "2") << c.name;
    EXPECT_EQ(Probe(file, "a", "sample_rate"), std::to_string(c.decodedRate)) << c.name;
    const std::vector<float> sound = DecodedSound(file);
    ASSERT_GT(sound.size(), 2u) << c.name;
    auto peak = [&](int channel) {
      std::size_t best = 0;
      for (std::size_t i = std::size_t(channel); i < sound.size(); i += 2) {
        if (std::abs(sound[i]) > std::abs(sound[best * 2 + std::size_t(channel)])) best = i / 2;
      }
      return best;
    };
    const std::size_t left = peak(0), right = peak(1);
    EXPECT_NEAR(double(left) / c.decodedRate, c.leftAt, 0.001) << c.name;
    EXPECT_NEAR(double(right) / c.decodedRate, c.rightAt, 0.001) << c.name;
    // Stereo kept: each click stays in its own channel.
    EXPECT_LT(std::abs(sound[left * 2 + 1]), 0.1f) << c.name;
    EXPECT_LT(std::abs(sound[right * 2]), 0.1f) << c.name;
    const std::vector<double> times = FrameTimes(file);
    ASSERT_FALSE(times.empty());
    // WebM counts whole milliseconds from the first sound packet, which starts a little
    // before the first picture: the times are compared from the first picture.
    // The last picture holds until the song has ended, less than a frame beyond it.
    const double duration = times.back() - times.front() + 1.0 / 30;
    EXPECT_GE(duration, c.duration - 0.001) << c.name;
    EXPECT_LT(duration, c.duration + 1.0 / 30) << c.name;
  }
}

TEST_F(VideoExport, EndingWithTheDrawingFadesTheSoundOut) {
  ClickSong clicks(48000, 2.0, 0.25, 0.25);
  VideoSong song{&clicks, 0, 100};
  VideoOptions options;
  options.end = VideoEnd::WithDrawing;
  const std::string file = dir_.File("fade.webm");
  BuildVideo(file, doc_, options, song);
  const std::vector<double> times = FrameTimes(file);
  ASSERT_FALSE(times.empty());
  EXPECT_NEAR(times.back() - times.front() + 1.0 / 30, 0.5, 0.002);
  const std::vector<float> sound = DecodedSound(file);
  // The sound ends with the drawing, the click at 0.25 s halfway down the fade.
  EXPECT_NEAR(double(sound.size() / 2) / 48000, 0.5, 0.03);
  float loudest = 0;
  for (float s : sound) loudest = std::max(loudest, std::abs(s));
  EXPECT_NEAR(loudest, 0.8f * 0.5f, 0.08f);
}

TEST_F(VideoExport, CancelOrFailureLeavesTheOldFile) {
  const std::string file = dir_.File("old.mp4");
  const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
  WriteFileAtomically(file, old);
  struct Cancelled {};
  EXPECT_THROW(BuildVideo(file, doc_, {}, {},
                          [](int position, int) {
                            if (position >= 3) throw Cancelled{};
                          }),
               Cancelled);
  EXPECT_EQ(ReadWholeFile(file), old);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
    ++files;
  }
  EXPECT_EQ(files, 1u);
}

TEST_F(VideoExport, BadChoicesAreRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    const char* name;
    VideoOptions options;
    ErrorKind kind;
  };
  VideoOptions h264;
  h264.codec = VideoCodec::H264;
  VideoOptions fps;
  fps.framesPerSecond = 0;
  VideoOptions scale;
  scale.scale = 17;
  VideoOptions crf;
  crf.quality = 64;
  VideoOptions huge;
  huge.scale = 16;
  const Case cases[] = {
      {"H.264 in WebM", "a.webm", h264, ErrorKind::CannotEncodePicture},
      {"no video ending", "a.avi", {}, ErrorKind::CannotEncodePicture},
      {"no frame rate", "a.mp4", fps, ErrorKind::ValueOutOfRange},
      {"too large a scale", "a.mp4", scale, ErrorKind::ValueOutOfRange},
      {"too large a quality", "a.mp4", crf, ErrorKind::ValueOutOfRange},
  };
  for (const Case& c : cases) {
    try {
      BuildVideo(dir_.File(c.name), doc_, c.options);
      ADD_FAILURE() << c.what;
    } catch (const Error& e) {
      EXPECT_EQ(e.Kind(), c.kind) << c.what << ": " << e.what();
    }
  }
  // Beyond the largest level of the codecs: the error offers the largest size.
  doc_.background = Image(1100, 1100);
  try {
    BuildVideo(dir_.File("huge.mp4"), doc_, huge);
    ADD_FAILURE() << "too large";
  } catch (const Error& e) {
    EXPECT_EQ(e.Kind(), ErrorKind::TooLargeForVideoCodec) << e.what();
    EXPECT_EQ(e.Info().width, 17600);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir_.Path()));
}

TEST(VideoSize, ScaledFittedAndPaddedToEvenSides) {
  VideoOptions options;
  options.scale = 3;
  const VideoSize scaled = VideoSizeOf(31, 21, options);
  EXPECT_EQ(scaled.shownWidth, 93);
  EXPECT_EQ(scaled.width, 94);
  EXPECT_EQ(scaled.height, 64);
  options.largestSide = 50;
  const VideoSize fitted = VideoSizeOf(31, 21, options);
  EXPECT_EQ(fitted.shownWidth, 50);
  EXPECT_EQ(fitted.shownHeight, 33);
  EXPECT_EQ(fitted.height, 34);
  const VideoSize exact = VideoSizeOf(31, 21, {}, false);
  EXPECT_EQ(exact.width, 31);
  EXPECT_EQ(exact.height, 21);
}

}  // namespace
}  // namespace pirukado
