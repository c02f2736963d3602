/*
 * Drives a StrokeRecorder with mouse presses, moves and releases and checks the cells written to
 * the Score and the ToolOutcome each call returns. A press starts a stroke for most tools, moves
 * add cells or stretch a rubber band, and the release ends it, so the calls must come in that
 * order on one recorder. The fixture shares a score, a tool context and a recorder, and its Up
 * copies the next frame or new grid back into the context for the next event. Mouse positions are
 * display pixels; cells hold picture points, which are the display pixels divided by the zoom,
 * less a margin of 10.
 */
#include "core/drawing/stroke_recorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pirukado {
namespace {

// The two colours differ so that a mix-up of pen and brush, or of left and right button, shows in
// the cells.
constexpr Color kRed = RGB(255, 0, 0);
constexpr Color kBlue = RGB(0, 0, 255);

// Googletest builds a new fixture for each test, but within one test the recorder, grid and score
// carry over from case to case unless the test resets them.
class StrokeRecorderTest : public ::testing::Test {
 protected:
  StrokeRecorderTest() : scorePtr(std::make_unique<Score>()), score(*scorePtr) {
    ctx.drawColor = kRed;
    ctx.backColor = kBlue;
  }

  // Also shrinks the selection to this one cell, so that no earlier selection reaches a tool that
  // works on it.
  void SetCurrent(int frame, int track) {
    ctx.grid.frame = frame;
    ctx.grid.track = track;
    ctx.grid.selection = GridSelection{frame, track, frame, track};
  }

  // Passes no function for reading shown pixels. The picker needs one, so its test calls the
  // recorder directly.
  ToolOutcome Down(int x, int y, MouseButton b = MouseButton::Left) {
    return recorder.MouseDown(score, b, x, y, ctx, nullptr);
  }
  ToolOutcome Move(int x, int y) { return recorder.MouseMove(score, x, y, ctx); }
  // Releases like the window does: the grid follows the outcome before the next event.
  ToolOutcome Up(int x, int y, MouseButton b = MouseButton::Left) {
    // A next frame keeps the track and selects one cell, while a new grid replaces position and
    // selection together. Tests that call Up repeatedly rely on this: the next press starts in the
    // frame the last release gave.
    ToolOutcome out = recorder.MouseUp(score, b, x, y, ctx);
    if (out.nextFrame) SetCurrent(*out.nextFrame, ctx.grid.track);
    if (out.newGrid) ctx.grid = *out.newGrid;
    return out;
  }

  // Goes by the used flag alone, so a point left in an empty cell does not count.
  std::vector<int> UsedFrames(int track) const {
    std::vector<int> frames;
    for (int f = 0; f < kFrameCount; ++f) {
      if (score[track].used[f]) frames.push_back(f);
    }
    return frames;
  }

  // Writes a cell straight into the score, past the recorder. Colours and pen size stay as they
  // were.
  void Put(int track, int frame, DrawMode mode, Point p, Rect r = {}) {
    score[track].used[frame] = 1;
    score[track].modes[frame] = ModeCode(mode);
    score[track].points[frame] = p;
    score[track].rects[frame] = r;
  }

  // Must stay declared before the reference, which is bound to the object it owns. Assigning a new
  // Score through the pointer clears the contents and keeps the reference valid.
  std::unique_ptr<Score> scorePtr;
  Score& score;
  ToolContext ctx;
  StrokeRecorder recorder;
};

// The order matters: 41 at zoom 2 gives 41 / 2 - 10 = 10, whereas taking the margin off first
// would give 15.
TEST(PicturePointTest, DividesTowardZeroThenTakesTheMarginOff) {
  struct Case {
    int X, Y, zoom;
    Point expected;
  };
  const Case cases[] = {
      {41, 61, 2, {10, 20}},  {10, 10, 1, {0, 0}},
      {0, 0, 3, {-10, -10}},  {-1, -5, 2, {-10, -12}},  // -1/2 is 0 and -5/2 is -2, not -1 and -3
      {-7, 5, 6, {-11, -10}}, {659, 659, 3, {209, 209}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PicturePoint(c.X, c.Y, c.zoom), c.expected)
        << c.X << "," << c.Y << " zoom " << c.zoom;
  }
}

// A fill is complete on the press: no stroke stays active, and the release only advances the
// frame. The pressed colour becomes the brush colour and the other one the pen colour, with the
// middle button acting like the right.
TEST_F(StrokeRecorderTest, FillClickRecordsPointAndPressedColourThenAdvances) {
  ctx.zoom = 2;
  ctx.tool = ModeCode(DrawMode::Fill);
  ctx.penSize = 4;
  struct Case {
    MouseButton button;
    Color pressed, other;
  };
  const Case cases[] = {{MouseButton::Left, kRed, kBlue},
                        {MouseButton::Right, kBlue, kRed},
                        {MouseButton::Middle, kBlue, kRed}};
  int frame = 6;
  for (const Case& c : cases) {
    SetCurrent(frame, 3);
    Down(41, 61, c.button);
    EXPECT_FALSE(recorder.StrokeActive());
    const ToolOutcome up = Up(41, 61, c.button);
    const Cell cell = GetCell(score[3], frame);
    EXPECT_EQ(cell.used, 1);
    EXPECT_EQ(cell.mode, ModeCode(DrawMode::Fill));
    EXPECT_EQ(cell.point, (Point{10, 20}));
    EXPECT_EQ(cell.brushColor, c.pressed);
    EXPECT_EQ(cell.penColor, c.other);
    EXPECT_EQ(cell.penSize, 4);
    EXPECT_EQ(up.nextFrame, frame + 1);
    EXPECT_TRUE(up.refresh);
    ++frame;
  }
  EXPECT_EQ(UsedFrames(3), (std::vector<int>{6, 7, 8}));
}

// The reverse of a fill: here the pressed colour goes to the pen. The press makes frame 0 and the
// move frame 1, both with the colours of the right button.
TEST_F(StrokeRecorderTest, PointToolsKeepThePressedColourAsPenColour) {
  ctx.tool = ModeCode(DrawMode::Dot);
  Down(20, 20, MouseButton::Right);
  Move(25, 26);
  Up(25, 26, MouseButton::Right);
  for (int f : {0, 1}) {
    EXPECT_EQ(score[0].penColors[f], kBlue);
    EXPECT_EQ(score[0].brushColors[f], kRed);
    EXPECT_EQ(score[0].modes[f], ModeCode(DrawMode::Dot));
  }
  EXPECT_EQ(score[0].points[1], (Point{15, 16}));
}

// Sensitivity n skips n moves between recorded ones, so with 2 the moves 3 and 6 are kept. The
// press is recorded in each case, and the release adds no cell: with 5 moves the last two are
// lost.
TEST_F(StrokeRecorderTest, SensitivityRecordsEveryFewMoves) {
  struct Case {
    int sensitivity;
    int moves;
    std::vector<int> recordedMoves;  // 0 is the press, n the n-th move
  };
  const Case cases[] = {
      {0, 5, {0, 1, 2, 3, 4, 5}},
      {2, 5, {0, 3}},
      {2, 6, {0, 3, 6}},
      {1, 5, {0, 2, 4}},
  };
  for (const Case& c : cases) {
    *scorePtr = Score{};
    SetCurrent(0, 0);
    ctx.tool = ModeCode(DrawMode::Pen);
    ctx.sensitivity = c.sensitivity;
    // Move i goes to picture x = i, so each recorded point tells which event made it.
    Down(10, 50);
    for (int i = 1; i <= c.moves; ++i) Move(10 + i, 50);
    const ToolOutcome up = Up(10 + c.moves, 50);
    std::vector<int> recorded;
    for (int f : UsedFrames(0)) recorded.push_back(score[0].points[f].x);
    EXPECT_EQ(recorded, c.recordedMoves) << "sensitivity " << c.sensitivity;
    // Recorded cells fill consecutive frames from 0, without gaps for the skipped moves.
    EXPECT_EQ(UsedFrames(0).back(), int(c.recordedMoves.size()) - 1);
    EXPECT_EQ(up.nextFrame, int(c.recordedMoves.size()));
  }
}

// A stroke that runs past the track's end stops at its last frame and says so; the start of
// the track keeps what it held.
TEST_F(StrokeRecorderTest, StrokePastTheLastFrameStopsThere) {
  ctx.tool = ModeCode(DrawMode::Bezier);
  // Marks the start of the track, so that a stroke wrapping round from frame 499 to 0 would be
  // noticed.
  Put(4, 0, DrawMode::Pen, {77, 7});
  SetCurrent(498, 4);
  Down(10, 10);
  EXPECT_FALSE(Move(11, 10).trackFull);
  // The press took frame 498 and the first move 499, so this move has no frame left: it stores
  // nothing and draws no line.
  const ToolOutcome past = Move(12, 10);
  EXPECT_TRUE(past.trackFull);
  EXPECT_TRUE(past.feedback.empty());
  EXPECT_FALSE(past.scoreChanged);
  Move(13, 10);
  const ToolOutcome up = Up(13, 10);
  EXPECT_EQ(UsedFrames(4), (std::vector<int>{0, 498, 499}));
  EXPECT_EQ(score[4].points[0], (Point{77, 7}));
  EXPECT_EQ(score[4].modes[0], ModeCode(DrawMode::Pen));
  EXPECT_EQ(score[4].points[498].x, 0);
  EXPECT_EQ(score[4].points[499].x, 1);
  EXPECT_EQ(up.nextFrame, kLastFrame);
  EXPECT_TRUE(up.trackFull);
  EXPECT_FALSE(recorder.StrokeActive());
}

// The track counts as full when no frame follows the last one recorded. A press in 499 leaves the
// cursor there and reports it; a press in 498 still has 499 to go to and reports nothing.
TEST_F(StrokeRecorderTest, StrokeEndingOnTheLastFrameLeavesTheCursorThere) {
  struct Case {
    DrawMode tool;
    int frame;
    int next;
    bool full;
  };
  for (const Case& c :
       {Case{DrawMode::Pen, 499, 499, true}, Case{DrawMode::Rect, 499, 499, true},
        Case{DrawMode::Fill, 499, 499, true}, Case{DrawMode::Pen, 498, 499, false}}) {
    ctx.tool = ModeCode(c.tool);
    SetCurrent(c.frame, 0);
    Down(10, 10);
    const ToolOutcome up = Up(10, 10);
    EXPECT_EQ(up.nextFrame, c.next) << c.frame;
    EXPECT_EQ(up.trackFull, c.full) << c.frame;
  }
}

TEST_F(StrokeRecorderTest, LineFeedbackFollowsRecordedMovesInDisplayPixels) {
  ctx.tool = ModeCode(DrawMode::Pen);
  ctx.zoom = 3;
  ctx.penSize = 2;
  ctx.sensitivity = 1;
  EXPECT_TRUE(Down(30, 40).feedback.empty());
  EXPECT_TRUE(Move(33, 41).feedback.empty());  // sampled out
  // The line starts at the last recorded position (30, 40), not at the skipped move (33, 41), so
  // the feedback shows the stroke as stored. Its width is the pen size times the zoom, 2 * 3 = 6.
  const ToolOutcome out = Move(36, 44);
  ASSERT_EQ(out.feedback.size(), 1u);
  const FeedbackOp& line = out.feedback[0];
  EXPECT_EQ(line.kind, FeedbackOp::Kind::Line);
  EXPECT_EQ(line.from, (Point{30, 40}));
  EXPECT_EQ(line.to, (Point{36, 44}));
  EXPECT_EQ(line.color, kRed);
  EXPECT_EQ(line.width, 6);
  EXPECT_EQ(out.picturePoint, (Point{2, 4}));
}

// The picture point is reported even outside the picture: at zoom 1, x = -3 gives -13.
TEST_F(StrokeRecorderTest, MoveWithoutStrokeOnlyReportsThePicturePoint) {
  ctx.tool = ModeCode(DrawMode::Pen);
  const ToolOutcome out = Move(-3, 25);
  EXPECT_EQ(out.picturePoint, (Point{-13, 15}));
  EXPECT_TRUE(out.feedback.empty());
  EXPECT_TRUE(UsedFrames(0).empty());
}

// The stroke keeps its own frame and colour: after the grid jumps to 39 and the right button is
// pressed, the next move still writes frame 5 in the left button's colour.
TEST_F(StrokeRecorderTest, SecondPressDuringAStrokeIsIgnored) {
  ctx.tool = ModeCode(DrawMode::Pen);
  SetCurrent(4, 1);
  Down(10, 10, MouseButton::Left);
  SetCurrent(39, 1);  // even if the grid moved meanwhile
  const ToolOutcome second = Down(50, 50, MouseButton::Right);
  EXPECT_FALSE(second.scoreChanged);
  Move(11, 10);
  EXPECT_EQ(UsedFrames(1), (std::vector<int>{4, 5}));
  EXPECT_EQ(score[1].penColors[5], kRed);
}

// The corners are sorted before they are stored. The press at 100 gives 100 / 2 - 10 = 40 for
// right and bottom, and the release at (61, 41) gives 20 and 10 for left and top.
TEST_F(StrokeRecorderTest, RubberBandDraggedUpLeftStoresANormalisedRectangle) {
  ctx.zoom = 2;
  ctx.tool = ModeCode(DrawMode::FillEllipse);
  SetCurrent(2, 2);
  const ToolOutcome down = Down(100, 100);
  EXPECT_TRUE(recorder.StrokeActive());
  const ToolOutcome move1 = Move(80, 70);
  const ToolOutcome move2 = Move(61, 41);
  const ToolOutcome up = Up(61, 41);

  const Cell cell = GetCell(score[2], 2);
  EXPECT_EQ(cell.mode, ModeCode(DrawMode::FillEllipse));
  EXPECT_EQ(cell.rect, (Rect{20, 10, 40, 40}));
  EXPECT_EQ(cell.point, (Point{20, 10}));  // top-left corner, not the press point
  EXPECT_EQ(up.nextFrame, 3);

  // Every rubber band drawn is drawn a second time, which erases it.
  std::vector<Rect> toggles;
  // Joins the feedback of all four calls, because a band drawn by one call is erased by a later
  // one: the press draws, each move erases the old band and draws the new one, and the release
  // erases the last. A missing step would leave a band on screen.
  for (const ToolOutcome* o : {&down, &move1, &move2, &up}) {
    for (const FeedbackOp& op : o->feedback) {
      EXPECT_EQ(op.kind, FeedbackOp::Kind::FocusRect);
      toggles.push_back(op.rect);
    }
  }
  const std::vector<Rect> expected = {{100, 100, 100, 100}, {100, 100, 100, 100},
                                      {80, 70, 100, 100},   {80, 70, 100, 100},
                                      {61, 41, 100, 100},   {61, 41, 100, 100}};
  EXPECT_EQ(toggles, expected);
}

// -4 / 3 is -1 and -2 / 3 is 0, which gives -11 and -10 after the margin. Rounding down would give
// -12 and -11.
TEST_F(StrokeRecorderTest, RubberBandOutsideTheControlTruncatesTowardZero) {
  ctx.zoom = 3;
  ctx.tool = ModeCode(DrawMode::Rect);
  Down(31, 31);
  Move(-4, -2);
  Up(-4, -2);
  EXPECT_EQ(score[0].rects[0], (Rect{-11, -10, 0, 0}));
}

// Right equals left and bottom equals top, and the cell is recorded all the same.
TEST_F(StrokeRecorderTest, ClickWithoutDragStoresAZeroSizeRectangle) {
  ctx.tool = ModeCode(DrawMode::RoundRect);
  ctx.penSize = 3;
  Down(45, 47);
  Up(45, 47);
  const Cell cell = GetCell(score[0], 0);
  EXPECT_EQ(cell.rect, (Rect{35, 37, 35, 37}));
  EXPECT_EQ(cell.point, (Point{35, 37}));
  EXPECT_EQ(cell.penSize, 3);
  EXPECT_EQ(cell.mode, ModeCode(DrawMode::RoundRect));
}

// The first release has moved the grid to frame 1, so the stray one meets the cell put there. The
// rectangle of the finished stroke must not be written into it, yet the frame still goes on to 2.
TEST_F(StrokeRecorderTest, StrayReleaseAdvancesButStoresNoStaleRectangle) {
  ctx.tool = ModeCode(DrawMode::Rect);
  Down(20, 20);
  Move(30, 30);
  Up(30, 30);  // first button let go: the stroke ends in frame 0
  Put(0, 1, DrawMode::Pen, {5, 6});
  const ToolOutcome stray = Up(30, 30, MouseButton::Right);
  EXPECT_EQ(score[0].points[1], (Point{5, 6}));
  EXPECT_EQ(score[0].rects[1], Rect{});
  EXPECT_EQ(stray.nextFrame, 2);
}

// The picker reads the display position as it is, so it can also take a colour from the margin.
// The left button picks the draw colour and the right one the other; neither starts a stroke, and
// the release does not advance.
TEST_F(StrokeRecorderTest, PickerGivesTheShownPixelToTheShapeOfTheButton) {
  ctx.tool = ModeCode(DrawMode::Picker);
  ctx.zoom = 2;
  // The shown picture: white margin outside (20..419), black picture inside.
  auto shown = [](int x, int y) {
    const bool inPicture = x >= 20 && x < 420 && y >= 20 && y < 420;
    return inPicture ? kBlack : kWhite;
  };
  ToolOutcome left = recorder.MouseDown(score, MouseButton::Left, 5, 100, ctx, shown);
  EXPECT_EQ(left.pickedColor, kWhite);
  EXPECT_TRUE(left.pickedForDrawColor);
  ToolOutcome right = recorder.MouseDown(score, MouseButton::Right, 100, 100, ctx, shown);
  EXPECT_EQ(right.pickedColor, kBlack);
  EXPECT_FALSE(right.pickedForDrawColor);
  const ToolOutcome up = Up(100, 100, MouseButton::Right);
  EXPECT_FALSE(up.nextFrame);
  EXPECT_FALSE(up.refresh);
  EXPECT_FALSE(recorder.StrokeActive());
  EXPECT_TRUE(UsedFrames(0).empty());
}

TEST_F(StrokeRecorderTest, PointEditRightClickFindsWithinTwoPixels) {
  ctx.tool = ModeCode(DrawMode::PointEdit);
  // Track 1: frame 2 empty, a Pen run 3..6 with points 10 pixels apart, a Bezier cell at 7.
  for (int f = 3; f <= 6; ++f) Put(1, f, DrawMode::Pen, {10 * f, 40});
  Put(1, 7, DrawMode::Bezier, {100, 100});
  struct Case {
    int dx, dy;
    bool found;
  };
  // The reach is a square, not a circle: (-2, 2) is found although it is farther than 2 along the
  // diagonal, while (-3, 1) is missed because one axis alone is past 2.
  const Case cases[] = {{2, 0, true},  {0, -2, true}, {-2, 2, true},   {2, -2, true},
                        {3, 0, false}, {0, 3, false}, {-3, -3, false}, {-3, 1, false}};
  for (const Case& c : cases) {
    SetCurrent(0, 0);
    // The press alone changes nothing; the search is made on release.
    const ToolOutcome down = Down(0, 0, MouseButton::Right);
    EXPECT_FALSE(down.scoreChanged);
    // Frame 5's point (50, 40) shifted by the offset, as display pixels at zoom 1.
    const ToolOutcome out = Up(50 + c.dx + 10, 40 + c.dy + 10, MouseButton::Right);
    SCOPED_TRACE(testing::Message() << "offset " << c.dx << "," << c.dy);
    if (c.found) {
      // The hit is on frame 5, but the result is the whole run of the same mode, 3 to 6, bounded
      // by the empty frame 2 and the Bezier cell at 7. The current cell goes to the run's last
      // frame.
      EXPECT_EQ(out.found, (FoundRun{1, 3, 6}));
      ASSERT_TRUE(out.newGrid);
      EXPECT_EQ(out.newGrid->selection, (GridSelection{3, 1, 6, 1}));
      EXPECT_EQ(out.newGrid->frame, 6);
      EXPECT_EQ(out.newGrid->track, 1);
      EXPECT_TRUE(out.refresh);
    } else {
      EXPECT_FALSE(out.found);
      EXPECT_FALSE(out.newGrid);
      EXPECT_FALSE(out.refresh);
    }
    EXPECT_FALSE(out.nextFrame);
  }
  EXPECT_EQ(UsedFrames(1), (std::vector<int>{3, 4, 5, 6, 7}));
}

// The first match wins, not the nearest: for (5, 5) the cell at (6, 6) in track 0 comes before the
// exact one in track 2. For (4, 3) it is 3 pixels off in y, so the search goes on to track 2.
TEST_F(StrokeRecorderTest, FindPointAtTakesTheFirstCellInTrackThenFrameOrder) {
  Put(2, 0, DrawMode::Pen, {5, 5});
  Put(0, 300, DrawMode::Dot, {6, 6});
  Put(0, 200, DrawMode::Dot, {90, 90});
  score[0].points[100] = {5, 5};  // empty cells are never found
  EXPECT_EQ(FindPointAt(score, {5, 5}), (FoundRun{0, 300, 300}));
  EXPECT_EQ(FindPointAt(score, {4, 3}), (FoundRun{2, 0, 0}));
  EXPECT_EQ(FindPointAt(score, {50, 50}), std::nullopt);
}

// Runs that touch frame 0 or 499 must end there, without reading past the track.
TEST_F(StrokeRecorderTest, FoundRunsStopAtTheEndsOfTheTrack) {
  for (int f = 0; f <= 2; ++f) Put(3, f, DrawMode::Fill, {f, 0});
  for (int f = 495; f <= 499; ++f) Put(3, f, DrawMode::Rect, {200, f});
  EXPECT_EQ(FindPointAt(score, {1, 0}), (FoundRun{3, 0, 2}));
  EXPECT_EQ(FindPointAt(score, {200, 497}), (FoundRun{3, 495, 499}));
}

// The current cell's move sets one offset for all selected cells of its track: (8, 10) - (5, 6) =
// (3, 4), so (1, 2) in frame 10 becomes (4, 6). The selection spans all five tracks, but only
// track 1 changes.
TEST_F(StrokeRecorderTest, PointEditMovesTheSelectedCellsOfTheCurrentTrack) {
  ctx.tool = ModeCode(DrawMode::PointEdit);
  ctx.zoom = 2;
  Put(1, 9, DrawMode::Pen, {0, 0});  // left of the selection
  Put(1, 10, DrawMode::Pen, {1, 2});
  Put(1, 12, DrawMode::Pen, {3, 4});  // frame 11 is empty
  Put(1, 13, DrawMode::FillRect, {5, 6}, {5, 6, 15, 16});
  Put(2, 12, DrawMode::Pen, {3, 4});  // another track, inside the selection's rows
  score[1].rects[10] = {1, 1, 1, 1};  // rects of non-rectangle modes stay
  ctx.grid.track = 1;
  ctx.grid.frame = 13;
  ctx.grid.selection = GridSelection{10, 0, 13, 4};

  Down(0, 0);
  // The current cell's point (5, 6) goes to the mouse: (36 / 2 - 10, 40 / 2 - 10) = (8, 10).
  const ToolOutcome out = Up(36, 41);
  EXPECT_TRUE(out.refresh);
  EXPECT_FALSE(out.nextFrame);
  EXPECT_EQ(score[1].points[13], (Point{8, 10}));
  EXPECT_EQ(score[1].rects[13], (Rect{8, 10, 18, 20}));
  EXPECT_EQ(score[1].points[10], (Point{4, 6}));
  EXPECT_EQ(score[1].points[12], (Point{6, 8}));
  EXPECT_EQ(score[1].rects[10], (Rect{1, 1, 1, 1}));
  // The empty frame 11 lies inside the selection and must not be shifted to (3, 4).
  EXPECT_EQ(score[1].points[11], Point{});
  EXPECT_EQ(score[1].points[9], Point{});
  EXPECT_EQ(score[2].points[12], (Point{3, 4}));
  EXPECT_FALSE(recorder.StrokeActive());
}

// A stroke belongs to the tool and the track it was pressed in: choosing another tool or
// moving the grid to another track while the button is held changes neither.
TEST_F(StrokeRecorderTest, StrokeKeepsTheToolAndTrackItWasPressedWith) {
  struct Case {
    DrawMode pressedWith;
    DrawMode chosenMeanwhile;
  };
  const Case cases[] = {{DrawMode::Pen, DrawMode::Rect},
                        {DrawMode::Rect, DrawMode::Pen},
                        {DrawMode::Ellipse, DrawMode::PointEdit},
                        {DrawMode::Dot, DrawMode::Picker}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(ModeCode(c.pressedWith)));
    *scorePtr = Score{};
    ctx.tool = ModeCode(c.pressedWith);
    SetCurrent(3, 1);
    Down(20, 30);
    ctx.tool = ModeCode(c.chosenMeanwhile);
    SetCurrent(3, 2);
    Move(40, 50);
    const ToolOutcome up = Up(40, 50);
    EXPECT_FALSE(recorder.StrokeActive());
    EXPECT_TRUE(UsedFrames(2).empty());
    // Checked first, because the loop over modes would pass without testing anything if no frame
    // were used.
    ASSERT_FALSE(UsedFrames(1).empty());
    for (int f : UsedFrames(1)) EXPECT_EQ(score[1].modes[f], ModeCode(c.pressedWith));
    // A rectangle tool stores one cell on release, so the next frame is 4. A point tool stores the
    // press in 3 and the move in 4, so it is 5.
    if (IsRectangleLike(ModeCode(c.pressedWith))) {
      EXPECT_EQ(UsedFrames(1), (std::vector<int>{3}));
      EXPECT_EQ(score[1].rects[3], (Rect{10, 20, 30, 40}));
      EXPECT_EQ(up.nextFrame, 4);
    } else {
      EXPECT_EQ(UsedFrames(1), (std::vector<int>{3, 4}));
      EXPECT_EQ(score[1].points[4], (Point{30, 40}));
      EXPECT_EQ(up.nextFrame, 5);
    }
  }
}

// Codes no tool button gives (the polygon fill, unknown codes) leave the score alone.
TEST_F(StrokeRecorderTest, CodesWithoutAToolRecordNothing) {
  for (std::uint8_t code : {ModeCode(DrawMode::PolyFill), std::uint8_t(13), std::uint8_t(255)}) {
    SCOPED_TRACE(int(code));
    ctx.tool = code;
    SetCurrent(7, 0);
    const ToolOutcome down = Down(20, 20);
    Move(30, 30);
    const ToolOutcome up = Up(30, 30);
    EXPECT_FALSE(down.scoreChanged);
    EXPECT_FALSE(up.scoreChanged);
    EXPECT_FALSE(up.nextFrame);
    EXPECT_FALSE(recorder.StrokeActive());
    EXPECT_TRUE(UsedFrames(0).empty());
  }
}

// The offset comes from the current cell's point, so with that cell empty there is none, and the
// used cell in frame 0 stays although it is selected. Comparing with a full copy catches a change
// anywhere in the score.
TEST_F(StrokeRecorderTest, PointEditWithAnEmptyCurrentCellChangesNothing) {
  ctx.tool = ModeCode(DrawMode::PointEdit);
  Put(0, 0, DrawMode::Pen, {1, 2});
  ctx.grid.frame = 1;  // empty
  ctx.grid.selection = GridSelection{0, 0, 1, 0};
  const Score before = score;
  Down(50, 50, MouseButton::Middle);
  const ToolOutcome out = Up(50, 50, MouseButton::Middle);
  EXPECT_EQ(score, before);
  EXPECT_FALSE(out.refresh);
  EXPECT_FALSE(out.scoreChanged);
}

}  // namespace
}  // namespace pirukado
