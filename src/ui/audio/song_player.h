#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAudioSink;

namespace pirukado {

struct Song;
class SongStream;

// Plays a score's song through Qt Multimedia and is the clock that playback follows: the
// time the listener hears now. The song is decoded ahead in a worker thread; the window's
// thread only copies samples. Without a sound output it runs silent on the wall clock and
// says so once.
class SongPlayer : public QObject {
  Q_OBJECT
 public:
  explicit SongPlayer(QObject* parent = nullptr);
  ~SongPlayer() override;

  // The song to play (its bytes are copied); a song without bytes plays silence, timed by
  // the wall clock. Stops any playing.
  void SetSong(const Song& song);
  bool HasSong() const { return bytes_ != nullptr; }

  // Starts at the given song time in milliseconds; before 0 the song's start is waited for
  // in silence.
  void Play(std::int64_t songMs);
  void Stop();
  bool Playing() const { return playing_; }

  // The song time being heard now, in milliseconds: the audio output's own clock while sound
  // plays, the wall clock otherwise.
  std::int64_t PositionMs() const;

  // True once playback has had to go without sound.
  bool Silent() const { return silent_; }

 signals:
  // No sound could be played; playback goes on silent. Sent once per player.
  void soundUnavailable(const QString& reason);

 private:
  void GoSilent(const QString& reason);

  std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
  std::string name_;
  int volumePercent_ = 100;
  QAudioSink* sink_ = nullptr;
  std::unique_ptr<SongStream> stream_;
  bool playing_ = false;
  bool silent_ = false;
  bool toldSilent_ = false;
  std::int64_t startMs_ = 0;
  QElapsedTimer wallClock_;
  // The output counts what it has played in steps of its period; between steps the wall
  // clock runs on. Each reading pairs the wall clock with how far the sound lags it; the
  // smallest lag of the last moments is the true one, and the clock never runs back.
  mutable std::deque<std::pair<std::int64_t, std::int64_t>> lags_;
  mutable std::int64_t lastPositionUs_ = 0;
};

}  // namespace pirukado
