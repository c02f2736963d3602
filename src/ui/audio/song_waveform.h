#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include "core/audio/song_decoder.h"
#include "core/score/song.h"

class QTimer;

namespace pirukado {

// The song as the score grid draws it: for each pixel column along the frames, the lowest
// and highest sample of the stretch of song that pixel plays for. A frame's column shows
// the song from its start to the next frame's start, so a frame with a long wait shows
// more song squeezed into its column.
struct SongWaveShape {
  int pixelsPerFrame = 0;
  // One entry per pixel, frame after frame. `present` is false where the song has not yet
  // begun or has already ended.
  std::vector<std::int16_t> low;
  std::vector<std::int16_t> high;
  std::vector<bool> present;
  // The loudest sample of the whole song, for scaling the drawing; at least 1.
  int peak = 1;

  bool Empty() const { return present.empty(); }
  friend bool operator==(const SongWaveShape&, const SongWaveShape&) = default;
};

// Lays the summary along the frames: stepStarts are the frames' start times in hundredths
// of a second (StepStartTimes, one more than the frames for the end), and song time is
// offsetMs plus the animation's time.
SongWaveShape ShapeSongWave(const WaveformSummary& summary,
                            const std::vector<std::int64_t>& stepStarts, std::int64_t offsetMs,
                            int pixelsPerFrame);

// The song's summary, decoded on a worker thread so that the window never waits for it:
// once per song's bytes, however often the song's place or the waits change. A new song
// stops the work on the old one.
class SongWaveformSource : public QObject {
  Q_OBJECT
 public:
  explicit SongWaveformSource(QObject* parent = nullptr);
  ~SongWaveformSource() override;

  // The song whose summary is wanted; a song without bytes wants none. The same bytes as
  // the last summary made, or the one being made, make nothing new: taking a song away and
  // back (undo, redo) costs nothing.
  void Follow(const Song& song);
  // The summary of the followed song once it is made; null before, for no song, and for a
  // song that does not decode.
  std::shared_ptr<const WaveformSummary> Summary() const;
  // Whether a summary is being made.
  bool Working() const { return pending_.valid(); }

 signals:
  // The followed song's summary is there (or the song turned out not to decode).
  void summaryReady();

 private:
  void TakeSummary();
  void Abandon();

  SharedBytes followed_;
  // The last summary made, and the song it is of.
  SharedBytes madeOf_;
  std::shared_ptr<const WaveformSummary> made_;
  // The song being summarized.
  SharedBytes working_;
  std::shared_ptr<std::atomic<bool>> stop_;
  std::future<std::shared_ptr<const WaveformSummary>> pending_;
  // Work on songs no longer followed, told to stop and waited for without blocking.
  std::vector<std::future<std::shared_ptr<const WaveformSummary>>> abandoned_;
  QTimer* pollTimer_ = nullptr;
};

}  // namespace pirukado
