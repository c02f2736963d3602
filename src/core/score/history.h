#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/picture/image.h"
#include "core/score/document.h"
#include "core/score/score.h"

namespace pirukado {

// The parts of a document that a step can change. The view, the zoom, the chosen tool and
// the score clipboard are not part of the document's history.
enum DocumentPart : unsigned {
  kScorePart = 1u << 0,
  kWaitsPart = 1u << 1,
  kBackgroundPart = 1u << 2,
  kPenPicturePart = 1u << 3,
  kMaskPart = 1u << 4,  // the mask picture and its one-level undo copy
  kSongPart = 1u << 5,  // the song, its offset, volume and beat
  kAllParts = (1u << 6) - 1,
};

// Where the user was working when a step was taken: the grid's cursor and selection, and
// whether the mask was shown. Undo goes back to where its step began and redo to where it
// ended, so the user sees the picture exactly as it was there.
struct StepPlace {
  GridPosition grid;
  bool maskShown = false;
  friend bool operator==(const StepPlace&, const StepPlace&) = default;
};

struct StepPlaces {
  StepPlace began;
  StepPlace ended;
};

// The undo history of a document: a list of its states, each named after the command that
// made it, with a current position. A state keeps only what its step changed: the parts
// it shares with the state before it are shared, not copied, so a stroke costs about one
// score (90 KB) and never a picture. A song's bytes are shared with the document itself,
// so setting its offset or volume costs nothing of the song file. The history is bounded by a
// number of steps and by the memory its states hold; past either bound the oldest steps are
// forgotten.
class DocumentHistory {
 public:
  struct Limits {
    std::size_t maxBytes = std::size_t(512) << 20;
    std::size_t maxSteps = 1000;
  };

  explicit DocumentHistory(const Document& doc) : DocumentHistory(doc, Limits{}) {}
  DocumentHistory(const Document& doc, Limits limits);

  // Forgets every step: the document as it is now becomes the only state, and it counts
  // as saved.
  void Reset(const Document& doc);

  // Records that the command `name` has just changed the document. Only the parts named in
  // `changed` are looked at; the others must be as the current state has them. A step that
  // changed nothing is not recorded and false is returned. Any steps that were undone are
  // discarded. With `merge`, a step of the same name that goes on where the step just
  // recorded ended (no undo, redo or other place between them) replaces it, so that typing
  // a value digit by digit is one step.
  bool Record(const std::string& name, const Document& doc, unsigned changed = kAllParts,
              bool merge = false, const StepPlaces& places = {});

  bool CanUndo() const { return position_ > 0; }
  bool CanRedo() const { return position_ + 1 < states_.size(); }
  // The name of the step that Undo would take back, or that Redo would carry out again;
  // empty when there is none.
  std::string UndoName() const;
  std::string RedoName() const;

  // Puts the document back as it was before the last step (or after the next undone
  // one); only the parts that differ are copied. Undo gives the place where the step
  // began, Redo the place where it ended; nothing happens and nullopt comes back when
  // there is no step.
  std::optional<StepPlace> Undo(Document& doc);
  std::optional<StepPlace> Redo(Document& doc);

  // The document as last saved or loaded is marked. It is modified while the named parts
  // of the current state differ from the marked one's; coming back to it, by undo, redo or
  // a step that changes the parts back, makes it unmodified again. Once the marked state
  // has been forgotten the document stays modified.
  void MarkSaved();
  bool IsModified(unsigned parts = kAllParts) const;

  std::size_t StepCount() const { return states_.size() - 1; }
  std::size_t Position() const { return position_; }
  // Bytes of score, waits, pictures and songs the states hold, each shared part counted
  // once.
  std::size_t Bytes() const { return bytes_; }

 private:
  struct State {
    std::string name;   // the step that led to this state; empty for the first
    StepPlaces places;  // where that step began and ended
    std::shared_ptr<const Score> score;
    std::shared_ptr<const FrameWaits> waits;
    std::shared_ptr<const Image> background;
    std::shared_ptr<const Image> penPicture;  // null: none
    std::shared_ptr<const Image> mask;
    std::shared_ptr<const Image> maskUndo;
    std::shared_ptr<const Song> song;
    std::size_t ownBytes = 0;  // bytes of the parts not shared with the state before
  };

  static State Capture(const Document& doc, const State* previous, unsigned changed);
  static std::size_t OwnBytes(const State& state, const State* previous);
  static void Apply(const State& from, const State& to, Document& doc);
  void DropOldest();
  void DropNewest();
  void Trim();

  Limits limits_;
  std::vector<State> states_;
  std::size_t position_ = 0;
  std::size_t bytes_ = 0;
  // Index of the saved state; states_.size() or more when it is gone.
  std::size_t saved_ = 0;
  bool savedGone_ = false;
  // Whether the last thing done was a Record, which a merged step may replace.
  bool mergeable_ = false;
};

}  // namespace pirukado
