/*
 * Checks an undo history that is handed the document after a change and keeps successive states,
 * which share their unchanged parts. A history is built on the document before the first edit,
 * because that state is where undo ends; from then on an edit is followed by Record, and Undo and
 * Redo write a kept state back into the document. The tests also cover the limits on bytes and
 * steps, which drop the oldest states, the merging of repeated edits, and the saved state that
 * IsModified compares with.
 */
#include "core/score/history.h"

#include <gtest/gtest.h>

#include <string>

#include "core/common/error.h"
#include "core/score/song_edit.h"

namespace pirukado {
namespace {

void DrawCell(Document& doc, int track, int frame, int x) {
  doc.score[track].used[frame] = 1;
  doc.score[track].points[frame] = {x, x + 1};
}

Document PictureDocument() {
  Document doc;
  // Large enough for a copied picture to show: 640 * 480 = 307200 pixels exceed the 100 * 1024 =
  // 102400 bytes allowed for a stroke step even at one byte each.
  doc.background = Image(640, 480, kWhite);
  return doc;
}

TEST(DocumentHistory, StrokeStepCostsAScoreAndUndoRedoGiveBackEveryByte) {
  Document doc = PictureDocument();
  DocumentHistory history(doc);
  const std::size_t base = history.Bytes();
  const Score before = doc.score;

  DrawCell(doc, 2, 7, 30);
  ASSERT_TRUE(history.Record("stroke", doc, kScorePart));
  const Score after = doc.score;
  EXPECT_EQ(history.Bytes() - base, sizeof(Score));
  EXPECT_LE(history.Bytes() - base, 100u * 1024u);

  history.Undo(doc);
  EXPECT_EQ(doc.score, before);
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(history.RedoName(), "stroke");
  history.Redo(doc);
  EXPECT_EQ(doc.score, after);
  EXPECT_EQ(history.UndoName(), "stroke");
}

TEST(DocumentHistory, PicturesComeBackAndMissingOnesGoAgain) {
  Document doc = PictureDocument();
  DocumentHistory history(doc);

  doc.background = Image(30, 20, 0x123456);
  doc.mask = Image(30, 20, 0x00FF00);
  doc.penPicture = Image(4, 4, 0x0000FF);
  ASSERT_TRUE(history.Record("pictures", doc));
  doc.maskUndo = doc.mask;
  doc.mask->SetPixel(1, 1, 0);
  // kMaskPart covers maskUndo as well as the mask: undoing this step empties maskUndo again, and
  // redoing it brings it back.
  ASSERT_TRUE(history.Record("contours", doc, kMaskPart));

  history.Undo(doc);
  EXPECT_EQ(*doc.mask, Image(30, 20, 0x00FF00));
  EXPECT_FALSE(doc.maskUndo.has_value());
  history.Undo(doc);
  EXPECT_EQ(doc.background, Image(640, 480, kWhite));
  EXPECT_FALSE(doc.mask.has_value());
  EXPECT_FALSE(doc.penPicture.has_value());
  history.Redo(doc);
  history.Redo(doc);
  EXPECT_EQ(doc.mask->Pixel(1, 1), 0u);
  EXPECT_EQ(*doc.maskUndo, Image(30, 20, 0x00FF00));
  EXPECT_EQ(*doc.penPicture, Image(4, 4, 0x0000FF));
}

TEST(DocumentHistory, AStepThatChangesNothingIsNotRecorded) {
  Document doc = PictureDocument();
  DocumentHistory history(doc);
  EXPECT_FALSE(history.Record("copy", doc));
  doc.background = Image(640, 480, kWhite);  // the same picture, made anew
  // Parts are compared by content, so an equal picture in a new Image makes no step and Record
  // returns false.
  EXPECT_FALSE(history.Record("new background", doc, kBackgroundPart));
  EXPECT_EQ(history.StepCount(), 0u);
  EXPECT_FALSE(history.CanUndo());
}

TEST(DocumentHistory, ANewStepAfterUndosDiscardsTheRedoBranch) {
  Document doc;
  DocumentHistory history(doc);
  for (int i = 0; i < 3; ++i) {
    DrawCell(doc, 0, i, i);
    history.Record("step " + std::to_string(i), doc, kScorePart);
  }
  history.Undo(doc);
  history.Undo(doc);
  DrawCell(doc, 4, 400, 9);
  // The document stands after step 0 here, so steps 1 and 2 are dropped, and step 0 and this one
  // remain.
  history.Record("other", doc, kScorePart);
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(history.StepCount(), 2u);
  history.Undo(doc);
  EXPECT_EQ(history.UndoName(), "step 0");
  EXPECT_EQ(history.RedoName(), "other");
}

TEST(DocumentHistory, TheOldestStepsAreForgottenPastTheStepLimit) {
  Document doc;
  // The byte limit is far out of reach so that only the step limit acts: of steps 0 to 4, the last
  // three stay.
  DocumentHistory history(doc, {.maxBytes = std::size_t(1) << 30, .maxSteps = 3});
  for (int i = 0; i < 5; ++i) {
    DrawCell(doc, 0, i, i);
    history.Record("step " + std::to_string(i), doc, kScorePart);
  }
  EXPECT_EQ(history.StepCount(), 3u);
  while (history.CanUndo()) history.Undo(doc);
  // Back at the state after steps 0 and 1, which became the oldest one kept.
  EXPECT_EQ(doc.score[0].used[1], 1);
  EXPECT_EQ(doc.score[0].used[2], 0);
}

TEST(DocumentHistory, MemoryStaysWithinItsBoundAndSharedPartsCountOnce) {
  const std::size_t picture = 100 * 100 * sizeof(Color);
  Document doc;
  doc.background = Image(100, 100, kWhite);
  // Room for three pictures, which means three states and so two steps, since a step lies between
  // two states.
  const std::size_t bound = 3 * picture + sizeof(Score) + sizeof(FrameWaits);
  DocumentHistory history(doc, {.maxBytes = bound, .maxSteps = 1000});
  for (int i = 0; i < 10; ++i) {
    doc.background.SetPixel(i, 0, 0);
    history.Record("picture", doc, kBackgroundPart);
    EXPECT_LE(history.Bytes(), bound);
  }
  EXPECT_EQ(history.StepCount(), 2u);
  // Score and waits are shared by every state and counted once.
  EXPECT_EQ(history.Bytes(), bound);
  history.Undo(doc);
  history.Undo(doc);
  // The kept states are those after i = 7, 8 and 9. Two undos lead to the first, where pixel 7 is
  // black and pixel 8 still white.
  EXPECT_EQ(doc.background.Pixel(7, 0), 0u);
  EXPECT_EQ(doc.background.Pixel(8, 0), kWhite);
}

TEST(DocumentHistory, ModifiedFollowsTheSavedState) {
  Document doc;
  DocumentHistory history(doc, {.maxBytes = std::size_t(1) << 30, .maxSteps = 2});
  EXPECT_FALSE(history.IsModified());
  DrawCell(doc, 0, 0, 1);
  history.Record("a", doc, kScorePart);
  EXPECT_TRUE(history.IsModified());
  history.Undo(doc);
  EXPECT_FALSE(history.IsModified());
  history.Redo(doc);
  history.MarkSaved();
  EXPECT_FALSE(history.IsModified());
  history.Undo(doc);
  EXPECT_TRUE(history.IsModified());
  history.Redo(doc);
  EXPECT_FALSE(history.IsModified());

  // Once the saved state is forgotten, no position is the saved one.
  for (int i = 1; i < 4; ++i) {
    // With two steps kept, three states remain. The third of these records pushes out state "a",
    // the saved one, and leaves only the three "b" states.
    DrawCell(doc, 0, i, i);
    history.Record("b", doc, kScorePart);
  }
  while (history.CanUndo()) {
    history.Undo(doc);
    EXPECT_TRUE(history.IsModified());
  }
  // Reset drops the steps and takes the document as it stands as the new saved state.
  history.Reset(doc);
  EXPECT_FALSE(history.IsModified());
  EXPECT_EQ(history.StepCount(), 0u);
}

TEST(DocumentHistory, MergedStepsOfOneNameAreOneStep) {
  Document doc;
  DocumentHistory history(doc);
  for (int wait : {1, 12, 120}) {
    doc.frameWaits[3] = wait;
    // The last argument lets a record join the previous step of the same name, so 1, 12 and 120
    // typed in turn give one step from 0 to 120.
    history.Record("wait", doc, kWaitsPart, true);
  }
  EXPECT_EQ(history.StepCount(), 1u);

  // Typed back to where it was: the step goes away.
  doc.frameWaits[3] = 0;
  // The merged step now begins and ends at 0, so it is removed instead of being kept as an undo
  // that does nothing.
  history.Record("wait", doc, kWaitsPart, true);
  EXPECT_EQ(history.StepCount(), 0u);

  doc.frameWaits[3] = 120;
  history.Record("wait", doc, kWaitsPart, true);
  history.Undo(doc);
  EXPECT_EQ(doc.frameWaits[3], 0);
  history.Redo(doc);
  EXPECT_EQ(doc.frameWaits[3], 120);

  // After an undo or a redo the same command is a step of its own.
  doc.frameWaits[3] = 7;
  // Joining would overwrite the redone state 120, which the undo below has to find.
  history.Record("wait", doc, kWaitsPart, true);
  EXPECT_EQ(history.StepCount(), 2u);
  history.Undo(doc);
  EXPECT_EQ(doc.frameWaits[3], 120);
}

StepPlace At(int frame, bool maskShown = false) {
  StepPlace place;
  place.grid.frame = frame;
  place.grid.selection = GridSelection{frame, 0, frame, 0};
  place.maskShown = maskShown;
  return place;
}

TEST(DocumentHistory, UndoGoesBackToWhereTheStepBeganAndRedoToWhereItEnded) {
  Document doc;
  DocumentHistory history(doc);
  EXPECT_EQ(history.Undo(doc), std::nullopt);
  DrawCell(doc, 0, 4, 1);
  history.Record("stroke", doc, kScorePart, false, {At(5), At(9)});
  doc.mask = Image(2, 2, kWhite);
  // This step begins and ends at frame 12 but shows the mask only at its end, so undo and redo
  // results differ by maskShown.
  history.Record("mask", doc, kMaskPart, false, {At(12), At(12, true)});

  EXPECT_EQ(history.Undo(doc), At(12));
  EXPECT_EQ(history.Undo(doc), At(5));
  EXPECT_EQ(history.Undo(doc), std::nullopt);
  EXPECT_EQ(history.Redo(doc), At(9));
  EXPECT_EQ(history.Redo(doc), At(12, true));
  EXPECT_EQ(history.Redo(doc), std::nullopt);
}

// Digits typed at one place are one step, from where the first began to where the last
// ended; typing at another place, or after an undo, starts a step of its own.
TEST(DocumentHistory, MergingGoesOnOnlyWhereTheLastStepEnded) {
  Document doc;
  DocumentHistory history(doc);
  for (int wait : {1, 12}) {
    doc.frameWaits[3] = wait;
    history.Record("wait", doc, kWaitsPart, true, {At(4), At(4)});
  }
  doc.frameWaits[8] = 5;
  // This begins at 9 while the last step ended at 4, so it is not merged in spite of the same name
  // and flag.
  history.Record("wait", doc, kWaitsPart, true, {At(9), At(9)});
  EXPECT_EQ(history.StepCount(), 2u);
  EXPECT_EQ(history.Undo(doc), At(9));
  doc.frameWaits[8] = 7;
  // The undone step is replaced, not added to, so the count stays at 2.
  history.Record("wait", doc, kWaitsPart, true, {At(9), At(9)});
  EXPECT_EQ(history.StepCount(), 2u);
  EXPECT_EQ(history.Undo(doc), At(9));
  EXPECT_EQ(doc.frameWaits[8], 0);
  EXPECT_EQ(history.Undo(doc), At(4));
  EXPECT_EQ(doc.frameWaits[3], 0);
}

// A score file holds the score, the waits and the picture's size: a step on the mask alone
// leaves it saved, and a change undone by the next step leaves nothing to save.
TEST(DocumentHistory, ModifiedLooksOnlyAtTheNamedPartsAndAtTheirContent) {
  const unsigned saved = kScorePart | kWaitsPart | kBackgroundPart;
  Document doc;
  DocumentHistory history(doc);
  doc.mask = Image(3, 3, kWhite);
  history.Record("mask", doc);
  EXPECT_FALSE(history.IsModified(saved));
  EXPECT_TRUE(history.IsModified());

  DrawCell(doc, 1, 1, 1);
  history.Record("draw", doc);
  EXPECT_TRUE(history.IsModified(saved));
  // A newly built score equals the saved one by content, so the saved parts count as unmodified
  // although three steps lie in between.
  doc.score = Score{};
  history.Record("delete", doc);
  EXPECT_FALSE(history.IsModified(saved));
  doc.background.SetPixel(0, 0, 0);
  history.Record("picture", doc);
  EXPECT_TRUE(history.IsModified(saved));
}

// Each song command is one step; the song file's bytes are held once however many steps
// share them, and undo gives back the very bytes.
TEST(DocumentHistory, SongStepsShareTheSongBytesAndUndoEachInTurn) {
  Document doc;
  DocumentHistory history(doc);
  const std::size_t base = history.Bytes();
  Song song;
  song.name = "song.mp3";
  song.bytes = std::vector<std::uint8_t>(1 << 20, 7);
  SetSong(doc.song, song);
  ASSERT_TRUE(history.Record("set song", doc, kSongPart));
  EXPECT_TRUE(doc.song.bytes.SharesWith(song.bytes));
  SetSongOffset(doc.song, -500);
  ASSERT_TRUE(history.Record("offset", doc, kSongPart));
  SetSongVolume(doc.song, 150);
  ASSERT_TRUE(history.Record("volume", doc, kSongPart));
  // Three states hold the song, yet its bytes are counted once; name, offset and volume add
  // nothing to the total.
  EXPECT_EQ(history.Bytes() - base, std::size_t(1) << 20);
  EXPECT_TRUE(history.IsModified(kSongPart));
  RemoveSong(doc.song);
  ASSERT_TRUE(history.Record("remove song", doc, kSongPart));
  // Without its song the document is as it was saved.
  EXPECT_FALSE(history.IsModified());

  // Undo yields a place even for steps recorded without one, so an empty result would mean that no
  // step was left.
  ASSERT_TRUE(history.Undo(doc));
  EXPECT_EQ(doc.song.volumePercent, 150);
  EXPECT_TRUE(doc.song.bytes.SharesWith(song.bytes));
  ASSERT_TRUE(history.Undo(doc));
  EXPECT_EQ(doc.song.volumePercent, 100);
  EXPECT_EQ(doc.song.offsetMs, -500);
  ASSERT_TRUE(history.Undo(doc));
  EXPECT_EQ(doc.song.offsetMs, 0);
  ASSERT_TRUE(history.Undo(doc));
  EXPECT_FALSE(doc.song.Present());
  EXPECT_FALSE(history.IsModified());
  EXPECT_THROW(SetSongVolume(doc.song, 201), Error);
  EXPECT_THROW(SetSongOffset(doc.song, kMaxSongOffsetMs + 1), Error);
}

}  // namespace
}  // namespace pirukado
