#include "core/video/song_samples.h"

#include "core/common/error.h"

namespace pirukado {

std::unique_ptr<SongSamples> OpenSongSamples(const Song&) {
  throw Error::Internal("this build cannot decode songs yet");
}

}  // namespace pirukado
