#include "core/drawing/grid_cursor.h"

#include <algorithm>

namespace pirukado {

namespace {

int ClampFrame(int frame) {
  return std::clamp(frame, 0, kLastFrame);
}
int ClampTrack(int track) {
  return std::clamp(track, 0, kTrackCount - 1);
}

}  // namespace

GridPosition GridCursor::Position() const {
  GridPosition p;
  p.track = track_;
  p.frame = frame_;
  p.selection.firstFrame = std::min(frame_, anchorFrame_);
  p.selection.lastFrame = std::max(frame_, anchorFrame_);
  p.selection.firstTrack = std::min(track_, anchorTrack_);
  p.selection.lastTrack = std::max(track_, anchorTrack_);
  return p;
}

void GridCursor::Click(int frame, int track) {
  frame_ = anchorFrame_ = ClampFrame(frame);
  track_ = anchorTrack_ = ClampTrack(track);
}

void GridCursor::DragTo(int frame, int track) {
  anchorFrame_ = ClampFrame(frame);
  anchorTrack_ = ClampTrack(track);
}

void GridCursor::Arrow(int dFrame, int dTrack, bool shift) {
  frame_ = ClampFrame(frame_ + dFrame);
  track_ = ClampTrack(track_ + dTrack);
  if (!shift) {
    anchorFrame_ = frame_;
    anchorTrack_ = track_;
  }
}

void GridCursor::Select(const GridSelection& s) {
  anchorFrame_ = ClampFrame(std::min(s.firstFrame, s.lastFrame));
  anchorTrack_ = ClampTrack(std::min(s.firstTrack, s.lastTrack));
  frame_ = ClampFrame(std::max(s.firstFrame, s.lastFrame));
  track_ = ClampTrack(std::max(s.firstTrack, s.lastTrack));
}

void GridCursor::SetPosition(const GridPosition& position) {
  const GridSelection& s = position.selection;
  Click(position.frame, position.track);
  DragTo(position.frame == s.firstFrame ? s.lastFrame : s.firstFrame,
         position.track == s.firstTrack ? s.lastTrack : s.firstTrack);
}

SelectionFigures FiguresOf(const GridSelection& s) {
  return {s.firstFrame + 1, s.lastFrame + 1, s.FrameCount()};
}

std::string SelectionText(const GridSelection& s) {
  const SelectionFigures f = FiguresOf(s);
  return "L=" + std::to_string(f.first) + " R=" + std::to_string(f.last) +
         " W=" + std::to_string(f.width);
}

std::string PositionText(int column) {
  return "P=" + std::to_string(column);
}

}  // namespace pirukado
