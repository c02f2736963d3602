// The score file reader on any bytes: it refuses with an Error or gives a score whose file
// holds every byte it was read from.
#include <cstring>
#include <vector>

#include "core/io/score_file.h"
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pirukado;
  std::vector<std::uint8_t> bytes(data, data + size);
  // Most inputs would stop at the magic; fix it half the time so the rest gets explored.
  if (bytes.size() >= 10 && (bytes[0] & 1) == 0) std::memcpy(bytes.data(), "pirukado11", 10);
  ScoreFileContent content;
  try {
    content = DecodeScoreFile(bytes, "fuzz.pkd");
  } catch (const Error&) {
    return 0;
  }
  const auto again =
      EncodeScoreFile(content.score, content.frameWaits, content.width, content.height);
  PIRUKADO_FUZZ_CHECK(again.size() == kScoreFileSize);
  PIRUKADO_FUZZ_CHECK(std::memcmp(again.data(), bytes.data(), kScoreFileSize) == 0);
  PIRUKADO_FUZZ_CHECK(PictureSizeAllowed(content.width, content.height));
  return 0;
}
