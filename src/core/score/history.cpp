/*
 * Keeps a row of document states for undo and redo, in which neighbouring states share the parts
 * that did not change. Record captures the document against the state at position_ and appends the
 * result; Undo and Redo move position_ by one and copy back the parts whose pointers differ. This
 * needs the document to match states_[position_] whenever a step is undone or redone. bytes_ stays
 * the sum of the states' ownBytes, which Trim holds against the limits.
 */
#include "core/score/history.h"

#include <utility>

namespace pirukado {
namespace {

std::size_t PictureBytes(const std::shared_ptr<const Image>& picture) {
  return picture ? picture->Pixels().size() * sizeof(Color) : 0;
}

// The part as the document holds it now, sharing the previous state's copy when equal.
template <typename T>
std::shared_ptr<const T> Keep(const T& now, const std::shared_ptr<const T>& before) {
  // Compares by value, so that afterwards different pointers in neighbouring states mean a changed
  // part.
  if (before && *before == now) return before;
  return std::make_shared<const T>(now);
}

std::shared_ptr<const Image> KeepPicture(const std::optional<Image>& now,
                                         const std::shared_ptr<const Image>& before,
                                         bool hadState) {
  // No picture is kept as a null pointer, so adding or removing one also shows as a pointer
  // change.
  if (!now) return nullptr;
  if (hadState && before && *before == *now) return before;
  return std::make_shared<const Image>(*now);
}

void PutPicture(const std::shared_ptr<const Image>& picture, std::optional<Image>& into) {
  if (picture) {
    into = *picture;
  } else {
    into.reset();
  }
}

}  // namespace

DocumentHistory::DocumentHistory(const Document& doc, Limits limits) : limits_(limits) {
  Reset(doc);
}

void DocumentHistory::Reset(const Document& doc) {
  states_.clear();
  State first = Capture(doc, nullptr, kAllParts);
  first.ownBytes = OwnBytes(first, nullptr);
  bytes_ = first.ownBytes;
  states_.push_back(std::move(first));
  position_ = 0;
  // The document as given counts as saved, so IsModified is false until a step is recorded.
  saved_ = 0;
  savedGone_ = false;
  mergeable_ = false;
}

// A part whose bit is missing from `changed` is taken from `previous` without looking at the
// document, so a change there would go unrecorded. With no previous state every part is looked at,
// which keeps the null pointer from being read.
DocumentHistory::State DocumentHistory::Capture(const Document& doc, const State* previous,
                                                unsigned changed) {
  State s;
  const bool all = previous == nullptr;
  auto look = [&](unsigned part) { return all || (changed & part) != 0; };
  s.score =
      look(kScorePart) ? Keep(doc.score, previous ? previous->score : nullptr) : previous->score;
  s.waits = look(kWaitsPart) ? Keep(doc.frameWaits, previous ? previous->waits : nullptr)
                             : previous->waits;
  s.background = look(kBackgroundPart)
                     ? Keep(doc.background, previous ? previous->background : nullptr)
                     : previous->background;
  s.penPicture = look(kPenPicturePart)
                     ? KeepPicture(doc.penPicture, previous ? previous->penPicture : nullptr, !all)
                     : previous->penPicture;
  if (look(kMaskPart)) {
    s.mask = KeepPicture(doc.mask, previous ? previous->mask : nullptr, !all);
    s.maskUndo = KeepPicture(doc.maskUndo, previous ? previous->maskUndo : nullptr, !all);
  } else {
    s.mask = previous->mask;
    s.maskUndo = previous->maskUndo;
  }
  s.song = look(kSongPart) ? Keep(doc.song, previous ? previous->song : nullptr) : previous->song;
  return s;
}

// Counts only what this state adds to the one before it, telling shared parts by pointer.
std::size_t DocumentHistory::OwnBytes(const State& s, const State* previous) {
  std::size_t bytes = 0;
  if (!previous || s.score != previous->score) bytes += sizeof(Score);
  if (!previous || s.waits != previous->waits) bytes += sizeof(FrameWaits);
  if (!previous || s.background != previous->background) bytes += PictureBytes(s.background);
  if (!previous || s.penPicture != previous->penPicture) bytes += PictureBytes(s.penPicture);
  if (!previous || s.mask != previous->mask) bytes += PictureBytes(s.mask);
  if (!previous || s.maskUndo != previous->maskUndo) bytes += PictureBytes(s.maskUndo);
  // The bytes of a song are counted where they first appear; a new offset or volume
  // shares them.
  if (!previous || !s.song->bytes.SharesWith(previous->song->bytes)) bytes += s.song->bytes.size();
  return bytes;
}

namespace {

bool SameParts(const auto& a, const auto& b) {
  return a.score == b.score && a.waits == b.waits && a.background == b.background &&
         a.penPicture == b.penPicture && a.mask == b.mask && a.maskUndo == b.maskUndo &&
         a.song == b.song;
}

}  // namespace

bool DocumentHistory::Record(const std::string& name, const Document& doc, unsigned changed,
                             bool merge, const StepPlaces& places) {
  State next = Capture(doc, &states_[position_], changed);
  // Tested before the redo steps are dropped, so recording an unchanged document leaves them in
  // place.
  if (SameParts(next, states_[position_])) return false;

  // A new step after some undos discards the steps that were undone.
  while (CanRedo()) DropNewest();

  // A step joins the last one only if it has the same name and begins where that one ended. The
  // saved state is never replaced, as IsModified still compares with it.
  const bool replace = merge && mergeable_ && position_ > 0 && states_[position_].name == name &&
                       states_[position_].places.ended == places.began &&
                       (savedGone_ || saved_ != position_);
  StepPlaces kept = places;
  if (replace) {
    kept.began = states_[position_].places.began;
    bytes_ -= states_[position_].ownBytes;
    states_.pop_back();
    --position_;
    // Captured again, now against the state before the merged step, so that sharing and byte
    // counts refer to the new neighbour. Steps from A to B and from B to C become one from A to C.
    next = Capture(doc, &states_[position_], changed);
    if (SameParts(next, states_[position_])) {
      mergeable_ = false;
      return true;  // typed back to where it was
    }
  }
  mergeable_ = true;
  next.name = name;
  next.places = kept;
  next.ownBytes = OwnBytes(next, &states_[position_]);
  bytes_ += next.ownBytes;
  states_.push_back(std::move(next));
  ++position_;
  Trim();
  return true;
}

std::string DocumentHistory::UndoName() const {
  return CanUndo() ? states_[position_].name : std::string();
}

std::string DocumentHistory::RedoName() const {
  // A step's name and places are stored in the state it leads to, so the next redo is described
  // one past position_.
  return CanRedo() ? states_[position_ + 1].name : std::string();
}

void DocumentHistory::Apply(const State& from, const State& to, Document& doc) {
  if (from.score != to.score) doc.score = *to.score;
  if (from.waits != to.waits) doc.frameWaits = *to.waits;
  if (from.background != to.background) doc.background = *to.background;
  if (from.penPicture != to.penPicture) PutPicture(to.penPicture, doc.penPicture);
  if (from.mask != to.mask) PutPicture(to.mask, doc.mask);
  if (from.maskUndo != to.maskUndo) PutPicture(to.maskUndo, doc.maskUndo);
  if (from.song != to.song) doc.song = *to.song;
}

std::optional<StepPlace> DocumentHistory::Undo(Document& doc) {
  if (!CanUndo()) return std::nullopt;
  mergeable_ = false;
  Apply(states_[position_], states_[position_ - 1], doc);
  --position_;
  // position_ has already moved back, so the undone step is the state after it.
  return states_[position_ + 1].places.began;
}

std::optional<StepPlace> DocumentHistory::Redo(Document& doc) {
  if (!CanRedo()) return std::nullopt;
  mergeable_ = false;
  Apply(states_[position_], states_[position_ + 1], doc);
  ++position_;
  return states_[position_].places.ended;
}

void DocumentHistory::MarkSaved() {
  saved_ = position_;
  savedGone_ = false;
}

namespace {

// Two states' copies of a part differ when they are not the same copy and not equal.
template <typename T>
bool Differs(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b) {
  if (a == b) return false;
  if (!a || !b) return true;
  return !(*a == *b);
}

}  // namespace

// The saved state may be several steps away, where equal parts can be separate copies: changing a
// part and changing it back gives two. Hence values are compared when the pointers differ.
bool DocumentHistory::IsModified(unsigned parts) const {
  // Must come first: once the saved state is dropped, saved_ no longer names it and may lie past
  // the end.
  if (savedGone_) return true;
  if (saved_ == position_) return false;
  const State& saved = states_[saved_];
  const State& now = states_[position_];
  return ((parts & kScorePart) && Differs(saved.score, now.score)) ||
         ((parts & kWaitsPart) && Differs(saved.waits, now.waits)) ||
         ((parts & kBackgroundPart) && Differs(saved.background, now.background)) ||
         ((parts & kPenPicturePart) && Differs(saved.penPicture, now.penPicture)) ||
         ((parts & kMaskPart) &&
          (Differs(saved.mask, now.mask) || Differs(saved.maskUndo, now.maskUndo))) ||
         ((parts & kSongPart) && Differs(saved.song, now.song));
}

void DocumentHistory::DropOldest() {
  // The second state becomes the first: the parts it shared with the first are now its own.
  bytes_ -= states_[0].ownBytes + states_[1].ownBytes;
  states_[1].ownBytes = OwnBytes(states_[1], nullptr);
  bytes_ += states_[1].ownBytes;
  // The step that led to this state can no longer be undone, so its name goes.
  states_[1].name.clear();
  states_.erase(states_.begin());
  --position_;
  if (saved_ == 0) {
    savedGone_ = true;
  } else {
    --saved_;
  }
}

void DocumentHistory::DropNewest() {
  if (saved_ == states_.size() - 1) savedGone_ = true;
  bytes_ -= states_.back().ownBytes;
  states_.pop_back();
}

// Drops the oldest states first and undone steps only once position_ is 0. The current state
// always stays, even if it alone exceeds maxBytes.
void DocumentHistory::Trim() {
  while (StepCount() > limits_.maxSteps || bytes_ > limits_.maxBytes) {
    if (position_ > 0) {
      DropOldest();
    } else if (CanRedo()) {
      DropNewest();
    } else {
      break;
    }
  }
}

}  // namespace pirukado
