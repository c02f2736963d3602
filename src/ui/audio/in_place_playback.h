#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/picture/image.h"
#include "core/score/document.h"

class QTimer;

namespace pirukado {

class FramePictures;
class SongPlayer;

// Playback in the main window itself: the song plays from a frame's time and its clock
// chooses the frame shown, the frame whose span holds what is heard; frames are skipped when
// drawing falls behind, the sound never is. Without a song the wall clock keeps the time.
//
// While it plays, taps can be taken: for tap timing each tap begins the next frame, for tap
// tempo the taps are only kept. A tap is the song time heard when the key went down.
//
// The document must not change while it plays: the window stops it before any change.
class InPlacePlayback : public QObject {
  Q_OBJECT
 public:
  enum class Taps { None, Frames, Tempo };

  explicit InPlacePlayback(QObject* parent = nullptr);
  ~InPlacePlayback() override;

  // Plays frames first .. last of `doc`, each for its wait (a step without one for
  // `zeroWaitPace` hundredths), with the document's song.
  void Start(const Document& doc, int first, int last, int zeroWaitPace, Taps taps);
  // What a stopped playback leaves: the taps taken and where in the song the first frame
  // began.
  struct Result {
    Taps taps = Taps::None;
    int first = 0;
    std::int64_t startSongMs = 0;
    std::vector<std::int64_t> tapsMs;
  };
  Result Stop();
  bool Playing() const { return playing_; }
  Taps Tapping() const { return taps_; }

  // A tap now. For tap timing the next frame goes on screen at once.
  void Tap();
  std::size_t TapCount() const { return tapsMs_.size(); }

  // Plays the stretch of the song under one frame, from its start for its wait (at most a
  // few seconds), and stops by itself: hearing the song while moving through the frames.
  void PlayFrameSlice(const Document& doc, int frame, int zeroWaitPace);

  // The frame on screen and the picture of it: every track up to that frame.
  int ShownFrame() const { return shownFrame_; }
  const Image& Picture() const;

  const SongPlayer& Player() const { return *player_; }

 signals:
  // A new frame is to be shown (Picture() holds it), or the playing position moved within
  // it: `fraction` is how far through its span the song is, 0 to 1.
  void frameReached(int frame, double fraction);
  // The last frame's span is over (or, for tap timing, the last frame was tapped past).
  void reachedEnd();
  // Sent once per player when playback has to go on without sound.
  void soundUnavailable(const QString& reason);

 private:
  void Follow();
  void ShowFrame(int frame, double fraction);

  SongPlayer* player_ = nullptr;
  QTimer* clock_ = nullptr;
  QTimer* sliceEnd_ = nullptr;
  std::unique_ptr<FramePictures> pictures_;
  const Document* doc_ = nullptr;
  std::vector<std::int64_t> starts_;  // hundredths, from frame 0's start
  std::int64_t songOffsetMs_ = 0;
  int first_ = 0;
  int last_ = 0;
  int shownFrame_ = -1;
  bool playing_ = false;
  Taps taps_ = Taps::None;
  std::int64_t startSongMs_ = 0;
  std::vector<std::int64_t> tapsMs_;
};

}  // namespace pirukado
