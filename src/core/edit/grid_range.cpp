#include "core/edit/grid_range.h"

#include <string>

#include "core/common/error.h"

namespace pirukado {

namespace {

bool ValidTrack(int track) {
  return track >= 0 && track < kTrackCount;
}
bool ValidFrame(int frame) {
  return frame >= 0 && frame < kFrameCount;
}

}  // namespace

void CheckGridPosition(const GridPosition& pos) {
  const GridSelection& s = pos.selection;
  if (!ValidTrack(pos.track) || !ValidFrame(pos.frame)) {
    throw Error::Internal("The current cell (track " + std::to_string(pos.track) + ", frame " +
                          std::to_string(pos.frame) + ") lies outside the score.");
  }
  if (!ValidTrack(s.firstTrack) || !ValidTrack(s.lastTrack) || !ValidFrame(s.firstFrame) ||
      !ValidFrame(s.lastFrame) || s.firstFrame > s.lastFrame || s.firstTrack > s.lastTrack) {
    throw Error::Internal("The selection (frames " + std::to_string(s.firstFrame) + ".." +
                          std::to_string(s.lastFrame) + ", tracks " + std::to_string(s.firstTrack) +
                          ".." + std::to_string(s.lastTrack) + ") lies outside the score.");
  }
}

}  // namespace pirukado
