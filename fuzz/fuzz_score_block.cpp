// The reader of the block after the score on any bytes: it never throws for damage, never
// restores a part it also names as left out, and what it restores is written back to a
// block that reads the same again.
#include <cstring>
#include <vector>

#include "core/common/picture_limits.h"
#include "core/io/score_extension.h"
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pirukado;
  std::vector<std::uint8_t> block(data, data + size);
  // Most inputs would stop at the magic or the header's CRC; seeds from a real block get
  // past them, and half the inputs get the magic fixed.
  static const std::uint8_t kMagic[] = {'P', 'K', 'D', 'X', '\r', '\n', 0x1A, '\n'};
  if (block.size() >= 8 && (block[0] & 1) == 0) std::memcpy(block.data(), kMagic, 8);
  ScoreFileNote note;
  ScoreExtras extras;
  try {
    extras = DecodeScoreExtension(block, 37, 23, note);
  } catch (const Error& e) {
    PIRUKADO_FUZZ_CHECK(e.Kind() == ErrorKind::OutOfMemory);
    return 0;
  }
  PIRUKADO_FUZZ_CHECK((extras.Parts() & note.leftOut) == 0);
  PIRUKADO_FUZZ_CHECK(note.Any() == (note.reason != LeftOutReason::None));
  PIRUKADO_FUZZ_CHECK(!note.unknownParts || extras.Parts() == 0);
  for (const auto* picture : {&extras.background, &extras.penPicture, &extras.mask}) {
    if (*picture) {
      PIRUKADO_FUZZ_CHECK(PictureSizeAllowed((*picture)->Width(), (*picture)->Height()));
    }
  }
  if (extras.background) {
    PIRUKADO_FUZZ_CHECK(extras.background->Width() == 37 && extras.background->Height() == 23);
  }
  if (extras.song.Present()) {
    PIRUKADO_FUZZ_CHECK(extras.song.volumePercent >= 0 &&
                        extras.song.volumePercent <= kMaxSongVolumePercent);
  }
  const std::vector<std::uint8_t> again = EncodeScoreExtension(extras);
  ScoreFileNote againNote;
  const ScoreExtras reread = DecodeScoreExtension(again, 37, 23, againNote);
  PIRUKADO_FUZZ_CHECK(!againNote.Any());
  PIRUKADO_FUZZ_CHECK(reread.background == extras.background);
  PIRUKADO_FUZZ_CHECK(reread.penPicture == extras.penPicture);
  PIRUKADO_FUZZ_CHECK(reread.mask == extras.mask);
  PIRUKADO_FUZZ_CHECK(reread.song == extras.song);
  return 0;
}
