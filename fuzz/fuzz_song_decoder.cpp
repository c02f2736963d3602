// The song decoder on any bytes: it refuses with an Error or gives a song that reads to its
// end, seeks and resamples without reading outside what it was given.
#include <cmath>
#include <vector>

#include "core/audio/song_decoder.h"
#include "core/common/error.h"
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pirukado;
  // An exact copy, so the sanitizer sees any read past the end.
  std::vector<std::uint8_t> bytes(data, data + size);
  try {
    SongDecoder decoder(bytes.data(), bytes.size(), "fuzz");
    PIRUKADO_FUZZ_CHECK(decoder.Format().sampleRate > 0);
    PIRUKADO_FUZZ_CHECK(decoder.Format().channels > 0);
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 1) decoder.SetOutput(48000, 2);
      std::vector<float> buffer(std::size_t(1024) * std::size_t(decoder.OutputChannels()));
      // A few seconds at most: a long song is no more interesting than a short one.
      std::int64_t left = std::int64_t(decoder.OutputRate()) * 4;
      while (left > 0) {
        const std::int64_t before = decoder.Position();
        const std::size_t got = decoder.Read(buffer.data(), 1024);
        if (got == 0) break;
        PIRUKADO_FUZZ_CHECK(got <= 1024);
        PIRUKADO_FUZZ_CHECK(decoder.Position() == before + std::int64_t(got));
        left -= std::int64_t(got);
      }
      // 250 ms is the nearest sample to a quarter of the rate, halves rounded up.
      decoder.SeekMilliseconds(250);
      PIRUKADO_FUZZ_CHECK(decoder.Position() ==
                          (std::int64_t(decoder.OutputRate()) * 250 + 500) / 1000);
      decoder.Read(buffer.data(), 1024);
    }
  } catch (const Error& e) {
    PIRUKADO_FUZZ_CHECK(e.Kind() == ErrorKind::NotAudio || e.Kind() == ErrorKind::SongCutShort ||
                        e.Kind() == ErrorKind::SongWithoutSamples);
  }
  return 0;
}
