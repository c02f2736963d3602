/*
 * Exercises copying, cutting, deleting, pasting and clearing of score cells. The fixtures give
 * cells values derived from their track and frame, so a cell that lands in the wrong place fails
 * the comparison. Copy and cut read the selected frames of the current track into a
 * ScoreClipboard, which holds them from index 0 with a count; paste writes them from the current
 * frame on. Emptying a cell clears its used flag and leaves its other fields, which the expected
 * values rely on.
 */
#include "core/edit/score_clipboard.h"

#include <gtest/gtest.h>

#include "core/common/error.h"
#include "support/score_fixtures.h"

namespace pirukado {
namespace {

using testing::At;
using testing::MarkedCell;
using testing::MarkedScore;

// A range over rows 1..3 and frames 10..14, made three ways; the commands follow the row
// of the grid's current cell, never the selection's rows.
struct TrackCase {
  const char* how;
  GridPosition pos;
  // The track the commands must act on, equal to the row of the current cell in pos.
  int touchedTrack;
};

// The last row also puts the current frame at 14 instead of 10, so frames 10..14 can be found from
// the selection but not by counting on from the current cell.
const TrackCase kTrackCases[] = {
    {"mouse dragged from row 3 up to row 1", At(3, 10, 10, 14, 1, 3), 3},
    {"mouse dragged from row 1 down to row 3", At(1, 10, 10, 14, 1, 3), 1},
    {"shift+down twice from row 1", At(3, 14, 10, 14, 1, 3), 3},
};

TEST(ScoreClipboard, CopyCutAndDeleteWorkOnTheCurrentTrackOnly) {
  for (const TrackCase& c : kTrackCases) {
    SCOPED_TRACE(c.how);
    const Score original = MarkedScore();

    Score copied = original;
    ScoreClipboard clipboard;
    CopyCells(copied, c.pos, clipboard);
    EXPECT_EQ(copied, original);
    ASSERT_EQ(clipboard.count, 5);
    // Index k holds frame 10 + k: the run's starting frame is not kept in the cell positions.
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(GetCell(clipboard.cells, k), MarkedCell(c.touchedTrack, 10 + k));
    }

    for (bool cut : {false, true}) {
      Score s = original;
      ScoreClipboard cb;
      EXPECT_TRUE(cut ? CutCells(s, c.pos, cb) : DeleteCells(s, c.pos));
      for (int t = 0; t < kTrackCount; ++t) {
        for (int f = 0; f < kFrameCount; ++f) {
          Cell expected = MarkedCell(t, f);
          // An emptied cell differs from the marked one in used alone; its other fields must
          // survive.
          if (t == c.touchedTrack && f >= 10 && f <= 14) expected.used = 0;
          ASSERT_EQ(GetCell(s[t], f), expected) << "track " << t << " frame " << f;
        }
      }
      // The cut copy holds the cells as they were before they were emptied.
      if (cut) {
        EXPECT_EQ(GetCell(cb.cells, 4), MarkedCell(c.touchedTrack, 14));
      }
    }
  }
}

TEST(ScoreClipboard, PasteGoesToTheCurrentTrackFromTheCurrentFrame) {
  Score s = MarkedScore();
  ScoreClipboard clipboard;
  CopyCells(s, At(0, 0, 0, 2, 0, 0), clipboard);
  // Selection over rows 2..4 and other frames: only the current cell counts.
  EXPECT_TRUE(PasteCells(s, At(4, 100, 50, 60, 2, 4), clipboard));
  // The 11 selected frames neither move nor stretch the 3 copied cells, which land in 100..102.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(GetCell(s[4], 100 + k), MarkedCell(0, k));
  EXPECT_EQ(GetCell(s[4], 103), MarkedCell(4, 103));
  EXPECT_EQ(GetCell(s[2], 100), MarkedCell(2, 100));
}

TEST(ScoreClipboard, PasteWrapsAfterTheLastFrame) {
  Score s = MarkedScore();
  ScoreClipboard clipboard;
  CopyCells(s, At(1, 20, 20, 24, 1, 1), clipboard);
  ASSERT_EQ(clipboard.count, 5);
  ASSERT_TRUE(PasteCells(s, At(2, 497), clipboard));
  // Targets are (497 + k) modulo 500, so k = 3 goes to frame 0.
  const int targets[] = {497, 498, 499, 0, 1};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(GetCell(s[2], targets[k]), MarkedCell(1, 20 + k));
  EXPECT_EQ(GetCell(s[2], 2), MarkedCell(2, 2));
  EXPECT_EQ(GetCell(s[2], 496), MarkedCell(2, 496));
}

TEST(ScoreClipboard, PasteBeforeAnyCopyDoesNothing) {
  Score s = MarkedScore();
  const ScoreClipboard fresh;
  EXPECT_FALSE(PasteCells(s, At(0, 0), fresh));
  EXPECT_EQ(s, MarkedScore());
}

TEST(ScoreClipboard, CutThenPasteOnTheFirstCutFrameRestoresExactly) {
  Score s = MarkedScore();
  // Empty cells with old values inside the run must come back as they were, too.
  s[2].used[42] = 0;
  const Score before = s;
  ScoreClipboard clipboard;
  const GridPosition pos = At(2, 45, 40, 49, 0, 4);
  CutCells(s, pos, clipboard);
  // Shows that the cut changed the score; otherwise the last comparison would pass even if neither
  // command did anything.
  EXPECT_NE(s, before);
  PasteCells(s, At(2, 40), clipboard);
  EXPECT_EQ(s, before);
}

TEST(ScoreClipboard, PastedEmptyCellsEmptyTheirTargets) {
  Score s = MarkedScore();
  DeleteCells(s, At(0, 5, 5, 6, 0, 0));
  ScoreClipboard clipboard;
  CopyCells(s, At(0, 4, 4, 7, 0, 0), clipboard);
  // Emptied cells are copied with Used 0 and their old fields.
  EXPECT_EQ(GetCell(clipboard.cells, 1), MarkedCell(0, 5, DrawMode::Pen, 0));
  PasteCells(s, At(3, 300), clipboard);
  // Frames 5 and 6 were emptied before copying 4..7. The targets were in use, so the two zeros
  // prove that empty cells are written and not skipped.
  const std::uint8_t used[] = {1, 0, 0, 1};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(s[3].used[300 + k], used[k]) << k;
}

TEST(ScoreClipboard, WholeTrackCopyPastedAtColumnOneIsUnchanged) {
  Score s = MarkedScore();
  ScoreClipboard clipboard;
  CopyCells(s, At(1, 0, 0, kLastFrame, 1, 1), clipboard);
  EXPECT_EQ(clipboard.count, kFrameCount);
  PasteCells(s, At(1, 0), clipboard);
  EXPECT_EQ(s, MarkedScore());
}

TEST(ScoreClipboard, ClearEmptiesEveryCellZeroesWaitsAndKeepsTheClipboard) {
  Score s = MarkedScore();
  FrameWaits waits{};
  waits.fill(25);
  ScoreClipboard clipboard;
  CopyCells(s, At(1, 7, 7, 9, 1, 1), clipboard);
  const ScoreClipboard kept = clipboard;

  ClearScore(s, waits);
  for (int t = 0; t < kTrackCount; ++t) {
    for (int f = 0; f < kFrameCount; ++f) {
      ASSERT_EQ(GetCell(s[t], f), MarkedCell(t, f, DrawMode::Pen, 0));
    }
  }
  for (std::int32_t w : waits) ASSERT_EQ(w, 0);
  ASSERT_EQ(clipboard.count, kept.count);
  EXPECT_EQ(clipboard.cells, kept.cells);

  PasteCells(s, At(0, 0), clipboard);
  EXPECT_EQ(GetCell(s[0], 2), MarkedCell(1, 9));
}

TEST(ScoreClipboard, PositionsOutsideTheGridAreRefusedBeforeAnyChange) {
  const GridPosition bad[] = {
      At(5, 0),                // no track 5
      At(0, 500),              // column 501
      At(0, 3, 3, 500, 0, 0),  // selection past the last column
      At(0, 3, -1, 3, 0, 0),   // selection in the fixed column
      At(0, 3, 6, 3, 0, 0),    // not normalised
  };
  for (const GridPosition& pos : bad) {
    Score s = MarkedScore();
    ScoreClipboard clipboard;
    // A count above zero keeps paste from stopping early at an empty clipboard, and would reveal a
    // cut that fills the clipboard before checking the position.
    clipboard.count = 2;
    EXPECT_THROW(DeleteCells(s, pos), Error);
    EXPECT_THROW(CutCells(s, pos, clipboard), Error);
    EXPECT_THROW(PasteCells(s, pos, clipboard), Error);
    EXPECT_EQ(s, MarkedScore());
    EXPECT_EQ(clipboard.count, 2);
  }
}

}  // namespace
}  // namespace pirukado
