// The video and page commands of the batch tool: the video read back by ffprobe, the page
// opened in headless Chromium and Firefox at chosen times (tests/cli/check_page.py).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/io/atomic_file.h"
#include "core/io/score_file.h"
#include "support/cli_process.h"
#include "support/test_songs.h"

namespace pirukado {
namespace {

namespace fs = std::filesystem;

// Exports one short drawing as video files and as a web page, then has other programs judge the
// result: ffprobe and ffmpeg for the videos, a browser script for the page. SetUp writes the score
// each test starts from. Run starts the tool and keeps its error text in stderr_, which the next
// Run overwrites, so a test must look at it first. Probe asks ffprobe for chosen fields of a file.
class VideoCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two test programs running at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() /
           ("pirukado_videocli_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Document doc;
    doc.background = Image(63, 45, kWhite);
    for (int f = 0; f <= 8; ++f) {
      Cell c;
      c.used = 1;
      c.mode = ModeCode(f < 6 ? DrawMode::Pen : DrawMode::FillRect);
      c.point = {4 + 9 * f, 40 - 5 * f};
      c.penColor = RGB(30, 30, 160);
      c.brushColor = RGB(250, 200, 40);
      c.penSize = 3;
      // For the filled rectangles of frames 6 to 8 the left edge is 0, 8 and 16 and the width
      // stays 20.
      c.rect = {8 * (f - 6), 2, 8 * (f - 6) + 20, 14};
      SetCell(doc.score[0], f, c);
      // The waits run from 20 to 60 and add up to 360. They count hundredths of a second, which
      // makes the 3.6 s expected of the videos.
      doc.frameWaits[std::size_t(f)] = 20 + 5 * f;
    }
    scorePath_ = Path("s.pkd");
    SaveScoreFile(scorePath_, doc);
  }
  void TearDown() override { fs::remove_all(dir_); }

  int Run(const std::string& args) {
    const testing::CliResult r = testing::RunCliLine(args, dir_.string());
    stderr_ = r.err;
    return r.status;
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Probe(const std::string& file, const std::string& what) {
    const std::string out = Path("probe.txt");
    // The format options drop section wrappers and key names, so only the values come out, one to
    // a line. Error text goes to the same file and so shows up in the failed comparison.
    const std::string line = "ffprobe -v error -show_entries " + what + " -of default=nw=1:nk=1 '" +
                             file + "' >'" + out + "' 2>&1";
    EXPECT_EQ(std::system(line.c_str()), 0);
    std::string text = testing::SlurpText(out);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }

  fs::path dir_;
  std::string scorePath_;
  std::string stderr_;
};

TEST_F(VideoCli, VideosHoldTheirCodecsSizesAndLength) {
  struct Case {
    std::string options;
    std::string file;
    std::string streams;  // codec, width, height of the video stream
  };
  // The picture is 63 x 45. The h264 and vp9 files get even sizes: 64 x 46, and at scale 3 190 x
  // 136 in place of 189 x 135. With --largest 32 the height would be about 22.9 and comes out as
  // 22. The lossless ffv1 file keeps the odd size.
  const Case cases[] = {
      {"", "a.mp4", "h264\n64\n46"},
      {"--scale 3 --crf 30", "b.webm", "vp9\n190\n136"},
      {"--largest 32 --fps 25", "c.mkv", "h264\n32\n22"},
      {"--lossless --exact-timing", "d.mkv", "ffv1\n63\n45"},
  };
  // The length may be off by 0.041 s, just over one frame at 25 frames a second.
  for (const Case& c : cases) {
    ASSERT_EQ(Run("video " + scorePath_ + " -o " + Path(c.file) + " " + c.options), 0)
        << c.options << ": " << stderr_;
    EXPECT_EQ(stderr_, "");
    EXPECT_EQ(Probe(Path(c.file), "stream=codec_name,width,height"), c.streams) << c.options;
    // The waits add up to 3.6 s.
    EXPECT_NEAR(std::stod(Probe(Path(c.file), "format=duration")), 3.6, 0.041) << c.options;
  }
}

// A 16-bit stereo WAV file made here: clicks in the left channel at leftAt and in the right
// at rightAt seconds.
std::vector<std::uint8_t> ClickWav(int rate, double seconds, double leftAt, double rightAt) {
  const auto frames = std::uint32_t(seconds * rate);
  std::vector<std::uint8_t> wav;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) wav.push_back(std::uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    wav.push_back(std::uint8_t(v));
    wav.push_back(std::uint8_t(v >> 8));
  };
  for (char c : std::string("RIFF")) wav.push_back(std::uint8_t(c));
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36. Each frame adds 4 bytes, two channels of two bytes.
  u32(36 + frames * 4);
  for (char c : std::string("WAVEfmt ")) wav.push_back(std::uint8_t(c));
  u32(16);
  u16(1);
  u16(2);
  u32(std::uint32_t(rate));
  u32(std::uint32_t(rate) * 4);
  u16(4);
  u16(16);
  for (char c : std::string("data")) wav.push_back(std::uint8_t(c));
  u32(frames * 4);
  for (std::uint32_t n = 0; n < frames; ++n) {
    const double t = double(n) / rate;
    // Left comes before right in each frame. At 44100 Hz a click covers the 8 samples on either
    // side of its middle one, 17 in all.
    u16(std::abs(t - leftAt) < 0.0002 ? 26000 : 0);
    u16(std::abs(t - rightAt) < 0.0002 ? 26000 : 0);
  }
  return wav;
}

TEST_F(VideoCli, TheSongIsDecodedAndPlacedAtItsOffset) {
  WriteFileAtomically(Path("clicks.wav"), ClickWav(44100, 5.0, 1.0, 1.5));
  // Frame 0 at 0.4 s of the song: the clicks at 0.6 s and 1.1 s of the video, which lasts
  // until the song ends, 4.6 s in.
  ASSERT_EQ(Run("video " + scorePath_ + " -o " + Path("s.mp4") + " --song " + Path("clicks.wav") +
                " --offset 400"),
            0)
      << stderr_;
  // ffprobe lists the fields stream by stream, and a video stream has no channel count, so the 2
  // belongs to the aac sound.
  EXPECT_EQ(Probe(Path("s.mp4"), "stream=codec_name,channels"), "h264\naac\n2");
  EXPECT_NEAR(std::stod(Probe(Path("s.mp4"), "format=duration")), 4.6, 0.034);
  const std::string raw = Path("s.f32");
  ASSERT_EQ(
      std::system(("ffmpeg -v error -i '" + Path("s.mp4") + "' -f f32le '" + raw + "'").c_str()),
      0);
  const std::string bytes = testing::SlurpText(raw);
  std::vector<float> sound(bytes.size() / sizeof(float));
  std::memcpy(sound.data(), bytes.data(), sound.size() * sizeof(float));
  // The samples of the two channels alternate, so each channel is searched in steps of two from
  // its own first sample. The clicks lie at different times, so swapped or mixed channels would be
  // noticed.
  for (int channel : {0, 1}) {
    std::size_t best = std::size_t(channel);
    for (std::size_t i = std::size_t(channel); i < sound.size(); i += 2) {
      if (std::abs(sound[i]) > std::abs(sound[best])) best = i;
    }
    // Halving the index gives the frame number for both channels: the right click at 1.1 s is
    // frame 48510, index 97021, and 97021 / 2 is 48510 again.
    EXPECT_NEAR(double(best / 2) / 44100, channel == 0 ? 0.6 : 1.1, 0.001) << channel;
  }
  // A song that is no sound at all: one sentence, nothing written.
  WriteFileAtomically(Path("noise.mp3"), std::vector<std::uint8_t>(2000, 0x55));
  EXPECT_EQ(Run("video " + scorePath_ + " -o " + Path("n.mp4") + " --song " + Path("noise.mp3")),
            2);
  EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
  EXPECT_FALSE(fs::exists(Path("n.mp4")));
}

TEST_F(VideoCli, BadArgumentsSayWhyInOneLineAndWriteNothing) {
  const std::pair<std::string, std::string> cases[] = {
      {"--fps 0", "--fps"},
      {"--fps 25 --exact-timing", "cannot be given together"},
      {"--crf 20 --lossless", "cannot be given together"},
      {"--codec mpeg2", "none of h264, vp9, av1"},
      {"--end never", "neither song nor drawing"},
      {"--frames 5-2", "ends before it starts"},
      {"--offset 100", "need --song"},
  };
  // Score and output name are good in each case, so the refusal can only come from the options.
  for (const auto& [options, says] : cases) {
    EXPECT_EQ(Run("video " + scorePath_ + " -o " + Path("x.mp4") + " " + options), 2) << options;
    EXPECT_NE(stderr_.find(says), std::string::npos) << options << ": " << stderr_;
    EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
  }
  EXPECT_NE(Run("video " + scorePath_ + " -o " + Path("x.avi")), 0);
  EXPECT_NE(stderr_.find(".mp4, .webm or .mkv"), std::string::npos) << stderr_;
  // Checked once after all the runs, as any of them could have left the file.
  EXPECT_FALSE(fs::exists(Path("x.mp4")));
  EXPECT_FALSE(fs::exists(Path("x.avi")));
}

TEST_F(VideoCli, PageShowsTheDrawingAtTheTimeAskedInChromiumAndFirefox) {
  ASSERT_EQ(Run("frames " + scorePath_ + " -o " + Path("frames")), 0) << stderr_;
  // The page keeps the song's own bytes; a short click song does for where the drawing shows.
  WriteFileAtomically(Path("song.wav"), test::ClickWav(8000, 1, 2.0, {0.5}));
  // The page with the song is written last, over the one without, so it is the one the browsers
  // open below.
  for (const std::string& options : {std::string(""), " --song " + Path("song.wav")}) {
    ASSERT_EQ(Run("page " + scorePath_ + " -o " + Path("a.html") + options), 0) << stderr_;
    // If "http:" occurs at all, its first place must be a W3C namespace name, which identifies a
    // format and is not fetched.
    const std::string text = testing::SlurpText(Path("a.html"));
    // Nothing comes from the network.
    EXPECT_EQ(text.find("http:"), text.find("http://www.w3.org"));
    EXPECT_EQ(text.find("https:"), std::string::npos);
    // The WAV's own bytes, from its header on.
    EXPECT_EQ(text.find("data:audio/wav;base64,UklGR") != std::string::npos, !options.empty());
  }
  const std::string script = std::string(PIRUKADO_SOURCE_DIR) + "/tests/cli/check_page.py";
  const std::string out = Path("check.txt");
  const std::string line = "/usr/bin/python3 '" + script + "' '" + Path("a.html") + "' '" +
                           Path("frames") + "' '" + scorePath_ + "' --times 3 >'" + out + "' 2>&1";
  // The script's output went to check.txt, so a failure can show what the browsers reported.
  EXPECT_EQ(std::system(line.c_str()), 0) << testing::SlurpText(out);
}

}  // namespace
}  // namespace pirukado
