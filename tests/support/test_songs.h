#pragma once

// Songs made for the tests: short tone bursts ("clicks") at known times, written as a WAV
// here and turned into the other formats by the ffmpeg program, an encoder independent of
// the decoder under test. Onsets are found again by a plain threshold.

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pirukado::test {

// A click: 10 ms of 1 kHz at 80 % of full scale, starting at its time.
constexpr double kClickSeconds = 0.010;
constexpr double kClickLevel = 0.8;

inline void PutLe(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

// A 16-bit PCM WAV of the given length with a click at each time on every channel.
inline std::vector<std::uint8_t> ClickWav(int rate, int channels, double seconds,
                                          const std::vector<double>& clicks) {
  const std::uint64_t frames = std::uint64_t(std::llround(seconds * rate));
  std::vector<std::int16_t> samples(frames * std::uint64_t(channels), 0);
  for (double t : clicks) {
    const std::int64_t first = std::llround(t * rate);
    const std::int64_t count = std::llround(kClickSeconds * rate);
    for (std::int64_t i = 0; i < count; ++i) {
      const std::int64_t f = first + i;
      if (f < 0 || std::uint64_t(f) >= frames) continue;
      // A sine starting at its peak, so the onset is the first sample.
      const double v = kClickLevel * std::cos(2.0 * M_PI * 1000.0 * double(i) / rate);
      for (int c = 0; c < channels; ++c) {
        samples[std::uint64_t(f) * std::uint64_t(channels) + std::uint64_t(c)] =
            std::int16_t(std::lround(v * 32767.0));
      }
    }
  }
  const std::uint64_t dataBytes = samples.size() * 2;
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  PutLe(out, 36 + dataBytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);
  PutLe(out, std::uint64_t(channels), 2);
  PutLe(out, std::uint64_t(rate), 4);
  PutLe(out, std::uint64_t(rate) * std::uint64_t(channels) * 2, 4);
  PutLe(out, std::uint64_t(channels) * 2, 2);
  PutLe(out, 16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLe(out, dataBytes, 4);
  for (std::int16_t s : samples) PutLe(out, std::uint16_t(s), 2);
  return out;
}

inline std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A temporary folder that goes away with its files.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pirukado-song-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The WAV encoded by ffmpeg with the given output options (such as "-c:a libopus"); an
// empty result when ffmpeg failed.
inline std::vector<std::uint8_t> Encoded(const TempFolder& folder,
                                         const std::vector<std::uint8_t>& wav,
                                         const std::string& options, const std::string& extension) {
  const auto in = folder.Path() / "in.wav";
  const auto out = folder.Path() / ("out." + extension);
  WriteAll(in, wav);
  std::filesystem::remove(out);
  const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y -i '" + in.string() +
                              "' " + options + " '" + out.string() + "'";
  if (std::system(command.c_str()) != 0) return {};
  return ReadAll(out);
}

// The times, in seconds, where the signal (interleaved, any channel) rises past half the
// click level after at least 100 ms below it.
inline std::vector<double> Onsets(const std::vector<float>& interleaved, int rate, int channels) {
  std::vector<double> found;
  const double threshold = kClickLevel / 2;
  std::int64_t quietSince = -rate;  // quiet before the start
  bool inside = false;
  const std::size_t frames = interleaved.size() / std::size_t(channels);
  for (std::size_t f = 0; f < frames; ++f) {
    float peak = 0;
    for (int c = 0; c < channels; ++c) {
      peak = std::max(peak, std::fabs(interleaved[f * std::size_t(channels) + std::size_t(c)]));
    }
    if (peak >= threshold) {
      if (!inside && std::int64_t(f) - quietSince >= rate / 10) {
        found.push_back(double(f) / rate);
      }
      inside = true;
      quietSince = std::int64_t(f);
    } else {
      inside = false;
    }
  }
  return found;
}

}  // namespace pirukado::test
