#include "core/drawing/stroke_recorder.h"

#include <algorithm>

namespace pirukado {

namespace {

bool IsPointTool(std::uint8_t tool) {
  return tool == ModeCode(DrawMode::Pen) || tool == ModeCode(DrawMode::Bezire) ||
         tool == ModeCode(DrawMode::Dot);
}

// The grid keeps its cursor inside the frames; a stray context must still not index outside.
int FrameOf(int col) {
  return std::clamp(col - 1, 0, kLastFrame);
}
int TrackOf(int row) {
  return std::clamp(row, 0, kTrackCount - 1);
}

int NextFrame(int frame) {
  return frame + 1 > kLastFrame ? 0 : frame + 1;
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
  return Point{X / zoom - PictureMargin, Y / zoom - PictureMargin};
}

ToolOutcome StrokeRecorder::MouseDown(Score& score, MouseButton b, int X, int Y,
                                      const ToolContext& ctx,
                                      const std::function<Color(int, int)>& shownPixel) {
  ToolOutcome out;
  // A second button pressed during a stroke must not restart it.
  if (StrokeActive_) return out;

  if (b == MouseButton::Left) {
    StrokePenColor_ = ctx.drawColor;
    StrokeBrushColor_ = ctx.backColor;
  } else {
    StrokePenColor_ = ctx.backColor;
    StrokeBrushColor_ = ctx.drawColor;
  }
  StrokePenSize_ = static_cast<std::uint8_t>(ctx.penSize);
  penPos_ = Point{X, Y};
  RecordFrame_ = FrameOf(ctx.grid.Col);

  const std::uint8_t tool = ctx.tool;
  if (IsPointTool(tool)) {
    MoveCount_ = 0;
    Sensitivity_ = static_cast<std::uint8_t>(ctx.sensitivity);
    StrokeActive_ = true;
  } else if (tool == ModeCode(DrawMode::Picker)) {
    if (shownPixel) {
      out.pickedColor = shownPixel(X, Y);
      out.pickToShape1 = b == MouseButton::Left;
    }
    return out;
  } else if (IsRectangleLike(tool)) {
    RubberRect_ = Rect{X, Y, X, Y};
    out.feedback.push_back(FocusRectOp(RubberRect_));
    StrokeActive_ = true;
    RubberStart_ = Point{X, Y};
  } else if (tool == ModeCode(DrawMode::PointEdit)) {
    return out;
  }

  Track& track = score[TrackOf(ctx.grid.Row)];
  const int f = RecordFrame_;
  track.PenSizes[f] = StrokePenSize_;
  track.Used[f] = 1;
  track.Points[f] = PicturePoint(X, Y, ctx.zoom);
  // A fill keeps the pressed button's colour as its fill colour, in BrushColors.
  if (tool == ModeCode(DrawMode::Fill)) {
    track.PenColors[f] = StrokeBrushColor_;
    track.BrushColors[f] = StrokePenColor_;
  } else {
    track.PenColors[f] = StrokePenColor_;
    track.BrushColors[f] = StrokeBrushColor_;
  }
  track.Modes[f] = tool;
  out.scoreChanged = true;
  return out;
}

ToolOutcome StrokeRecorder::MouseMove(Score& score, int X, int Y, const ToolContext& ctx) {
  ToolOutcome out;
  out.picturePoint = PicturePoint(X, Y, ctx.zoom);
  if (!StrokeActive_) return out;

  const std::uint8_t tool = ctx.tool;
  if (IsPointTool(tool)) {
    if (MoveCount_ == Sensitivity_) {
      FeedbackOp line;
      line.kind = FeedbackOp::Kind::Line;
      line.from = penPos_;
      line.to = Point{X, Y};
      line.color = StrokePenColor_;
      line.width = StrokePenSize_ * ctx.zoom;
      out.feedback.push_back(line);
      penPos_ = Point{X, Y};

      RecordFrame_ = NextFrame(RecordFrame_);
      Track& track = score[TrackOf(ctx.grid.Row)];
      const int f = RecordFrame_;
      track.Used[f] = 1;
      track.Points[f] = *out.picturePoint;
      track.PenColors[f] = StrokePenColor_;
      track.BrushColors[f] = StrokeBrushColor_;
      track.PenSizes[f] = StrokePenSize_;
      track.Modes[f] = tool;
      out.scoreChanged = true;
    }
    ++MoveCount_;
    if (MoveCount_ > Sensitivity_) MoveCount_ = 0;
  } else if (IsRectangleLike(tool)) {
    out.feedback.push_back(FocusRectOp(RubberRect_));
    RubberRect_ = NormalisedRect(RubberStart_, Point{X, Y});
    out.feedback.push_back(FocusRectOp(RubberRect_));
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
      g.Row = run->track;
      g.Col = run->lastFrame + 1;
      g.selection = GridSelection{run->firstFrame + 1, run->track, run->lastFrame + 1, run->track};
      out.newGrid = g;
      out.found = run;
      out.refresh = true;
      return out;
    }
    Track& track = score[TrackOf(ctx.grid.Row)];
    const int current = FrameOf(ctx.grid.Col);
    if (!track.Used[current]) return out;
    const Point p = track.Points[current];
    const int dx = X / zoom - p.x - PictureMargin;
    const int dy = Y / zoom - p.y - PictureMargin;
    const int last = FrameOf(ctx.grid.selection.Right);
    for (int f = FrameOf(ctx.grid.selection.Left); f <= last; ++f) {
      if (!track.Used[f]) continue;
      track.Points[f].x += dx;
      track.Points[f].y += dy;
      if (IsRectangleLike(track.Modes[f])) {
        Rect& r = track.Rects[f];
        r.Left += dx;
        r.Right += dx;
        r.Top += dy;
        r.Bottom += dy;
      }
    }
    StrokeActive_ = false;
    out.refresh = true;
    out.scoreChanged = true;
    return out;
  }

  if (IsRectangleLike(tool)) {
    out.feedback.push_back(FocusRectOp(RubberRect_));
    // Only a rubber band this stroke started may be stored: a stray release (a second
    // button let go after the stroke ended) would write a stale rectangle into the next cell.
    if (StrokeActive_) {
      const Rect r = RubberRect_;
      Track& track = score[TrackOf(ctx.grid.Row)];
      const Point topLeft = PicturePoint(r.Left, r.Top, zoom);
      const Point bottomRight = PicturePoint(r.Right, r.Bottom, zoom);
      track.Rects[RecordFrame_] = Rect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
      track.Points[RecordFrame_] = topLeft;
      out.scoreChanged = true;
    }
  } else if (!IsPointTool(tool) && tool != ModeCode(DrawMode::Fill)) {
    return out;  // codes without a tool record nothing
  }

  StrokeActive_ = false;
  RecordFrame_ = NextFrame(RecordFrame_);
  out.newCol = RecordFrame_ + 1;
  out.refresh = true;
  return out;
}

std::optional<FoundRun> FindPointAt(const Score& score, Point p) {
  for (int t = 0; t < kTrackCount; ++t) {
    const Track& track = score[t];
    for (int f = 0; f < kFrameCount; ++f) {
      if (!track.Used[f]) continue;
      const Point q = track.Points[f];
      if (!(p.x - 3 < q.x && q.x < p.x + 3 && p.y - 3 < q.y && q.y < p.y + 3)) continue;
      const std::uint8_t mode = track.Modes[f];
      auto sameRun = [&](int g) { return track.Used[g] && track.Modes[g] == mode; };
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
