#include "core/drawing/stroke_recorder.h"

#include <algorithm>

namespace pirukado {

namespace {

bool IsPointTool(std::uint8_t tool) {
  return tool == ModeCode(DrawMode::Pen) || tool == ModeCode(DrawMode::Bezier) ||
         tool == ModeCode(DrawMode::Dot);
}

// The grid keeps its cursor inside the score; a stray context must still not index outside.
int FrameOf(int frame) {
  return std::clamp(frame, 0, kLastFrame);
}
int TrackOf(int track) {
  return std::clamp(track, 0, kTrackCount - 1);
}

// The rubber band keeps display pixels; the stored rectangle is in picture pixels.
Rect NormalisedRect(Point a, Point b) {
  return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

FeedbackOp FocusRectOp(const Rect& r) {
  FeedbackOp op;
  op.kind = FeedbackOp::Kind::FocusRect;
  op.rect = r;
  return op;
}

}  // namespace

Point PicturePoint(int X, int Y, int zoom) {
  // C++ integer division truncates toward zero, as the stored coordinates expect.
  return Point{X / zoom - kPictureMargin, Y / zoom - kPictureMargin};
}

ToolOutcome StrokeRecorder::MouseDown(Score& score, MouseButton b, int X, int Y,
                                      const ToolContext& ctx,
                                      const std::function<Color(int, int)>& shownPixel) {
  ToolOutcome out;
  // A second button pressed during a stroke must not restart it.
  if (strokeActive_) return out;

  if (b == MouseButton::Left) {
    strokePenColor_ = ctx.drawColor;
    strokeBrushColor_ = ctx.backColor;
  } else {
    strokePenColor_ = ctx.backColor;
    strokeBrushColor_ = ctx.drawColor;
  }
  strokePenSize_ = static_cast<std::uint8_t>(ctx.penSize);
  penPos_ = Point{X, Y};
  recordFrame_ = FrameOf(ctx.grid.frame);

  const std::uint8_t tool = ctx.tool;
  if (IsPointTool(tool)) {
    moveCount_ = 0;
    sensitivity_ = static_cast<std::uint8_t>(ctx.sensitivity);
    strokeActive_ = true;
  } else if (tool == ModeCode(DrawMode::Picker)) {
    if (shownPixel) {
      out.pickedColor = shownPixel(X, Y);
      out.pickedForDrawColor = b == MouseButton::Left;
    }
    return out;
  } else if (IsRectangleLike(tool)) {
    rubberRect_ = Rect{X, Y, X, Y};
    out.feedback.push_back(FocusRectOp(rubberRect_));
    strokeActive_ = true;
    rubberStart_ = Point{X, Y};
  } else if (tool == ModeCode(DrawMode::PointEdit)) {
    return out;
  }

  Track& track = score[TrackOf(ctx.grid.track)];
  const int f = recordFrame_;
  track.penSizes[f] = strokePenSize_;
  track.used[f] = 1;
  track.points[f] = PicturePoint(X, Y, ctx.zoom);
  // A fill keeps the pressed button's colour as its fill colour, in BrushColors.
  if (tool == ModeCode(DrawMode::Fill)) {
    track.penColors[f] = strokeBrushColor_;
    track.brushColors[f] = strokePenColor_;
  } else {
    track.penColors[f] = strokePenColor_;
    track.brushColors[f] = strokeBrushColor_;
  }
  track.modes[f] = tool;
  out.scoreChanged = true;
  return out;
}

ToolOutcome StrokeRecorder::MouseMove(Score& score, int X, int Y, const ToolContext& ctx) {
  ToolOutcome out;
  out.picturePoint = PicturePoint(X, Y, ctx.zoom);
  if (!strokeActive_) return out;

  const std::uint8_t tool = ctx.tool;
  if (IsPointTool(tool)) {
    if (moveCount_ == sensitivity_ && recordFrame_ == kLastFrame) {
      // The track ends here: the rest of the stroke is not recorded, and no cell before
      // the stroke is touched.
      out.trackFull = true;
    } else if (moveCount_ == sensitivity_) {
      FeedbackOp line;
      line.kind = FeedbackOp::Kind::Line;
      line.from = penPos_;
      line.to = Point{X, Y};
      line.color = strokePenColor_;
      line.width = strokePenSize_ * ctx.zoom;
      out.feedback.push_back(line);
      penPos_ = Point{X, Y};

      ++recordFrame_;
      Track& track = score[TrackOf(ctx.grid.track)];
      const int f = recordFrame_;
      track.used[f] = 1;
      track.points[f] = *out.picturePoint;
      track.penColors[f] = strokePenColor_;
      track.brushColors[f] = strokeBrushColor_;
      track.penSizes[f] = strokePenSize_;
      track.modes[f] = tool;
      out.scoreChanged = true;
    }
    ++moveCount_;
    if (moveCount_ > sensitivity_) moveCount_ = 0;
  } else if (IsRectangleLike(tool)) {
    out.feedback.push_back(FocusRectOp(rubberRect_));
    rubberRect_ = NormalisedRect(rubberStart_, Point{X, Y});
    out.feedback.push_back(FocusRectOp(rubberRect_));
  }
  return out;
}

ToolOutcome StrokeRecorder::MouseUp(Score& score, MouseButton b, int X, int Y,
                                    const ToolContext& ctx) {
  ToolOutcome out;
  const std::uint8_t tool = ctx.tool;
  const int zoom = ctx.zoom;

  if (tool == ModeCode(DrawMode::Picker)) return out;

  if (tool == ModeCode(DrawMode::PointEdit)) {
    if (b == MouseButton::Right) {
      const std::optional<FoundRun> run = FindPointAt(score, PicturePoint(X, Y, zoom));
      if (!run) return out;
      GridPosition g;
      g.track = run->track;
      g.frame = run->lastFrame;
      g.selection = GridSelection{run->firstFrame, run->track, run->lastFrame, run->track};
      out.newGrid = g;
      out.found = run;
      out.refresh = true;
      return out;
    }
    Track& track = score[TrackOf(ctx.grid.track)];
    const int current = FrameOf(ctx.grid.frame);
    if (!track.used[current]) return out;
    const Point p = track.points[current];
    const int dx = X / zoom - p.x - kPictureMargin;
    const int dy = Y / zoom - p.y - kPictureMargin;
    const int last = FrameOf(ctx.grid.selection.lastFrame);
    for (int f = FrameOf(ctx.grid.selection.firstFrame); f <= last; ++f) {
      if (!track.used[f]) continue;
      track.points[f].x += dx;
      track.points[f].y += dy;
      if (IsRectangleLike(track.modes[f])) {
        Rect& r = track.rects[f];
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
      }
    }
    strokeActive_ = false;
    out.refresh = true;
    out.scoreChanged = true;
    return out;
  }

  if (IsRectangleLike(tool)) {
    out.feedback.push_back(FocusRectOp(rubberRect_));
    // Only a rubber band this stroke started may be stored: a stray release (a second
    // button let go after the stroke ended) would write a stale rectangle into the next cell.
    if (strokeActive_) {
      const Rect r = rubberRect_;
      Track& track = score[TrackOf(ctx.grid.track)];
      const Point topLeft = PicturePoint(r.left, r.top, zoom);
      const Point bottomRight = PicturePoint(r.right, r.bottom, zoom);
      track.rects[recordFrame_] = Rect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
      track.points[recordFrame_] = topLeft;
      out.scoreChanged = true;
    }
  } else if (!IsPointTool(tool) && tool != ModeCode(DrawMode::Fill)) {
    return out;  // codes without a tool record nothing
  }

  strokeActive_ = false;
  // The next stroke goes on in the next frame; after the last one the cursor stays there.
  if (recordFrame_ < kLastFrame) {
    ++recordFrame_;
  } else {
    out.trackFull = true;
  }
  out.nextFrame = recordFrame_;
  out.refresh = true;
  return out;
}

std::optional<FoundRun> FindPointAt(const Score& score, Point p) {
  for (int t = 0; t < kTrackCount; ++t) {
    const Track& track = score[t];
    for (int f = 0; f < kFrameCount; ++f) {
      if (!track.used[f]) continue;
      const Point q = track.points[f];
      if (!(p.x - 3 < q.x && q.x < p.x + 3 && p.y - 3 < q.y && q.y < p.y + 3)) continue;
      const std::uint8_t mode = track.modes[f];
      auto sameRun = [&](int g) { return track.used[g] && track.modes[g] == mode; };
      int last = f;
      while (last < kLastFrame && sameRun(last + 1)) ++last;
      int first = f;
      while (first > 0 && sameRun(first - 1)) --first;
      return FoundRun{t, first, last};
    }
  }
  return std::nullopt;
}

}  // namespace pirukado
